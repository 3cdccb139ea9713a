#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""
check.py - the running viewer as a screen reader reads it: through AT-SPI
(pyatspi, the interface Orca uses), driven by keys alone (xdotool).

tests/a11y/run.sh starts the buses, the X server and the viewer, then this.
It walks every window a keyboard user opens (the main window, the File and
Help menus, the settings window, the About box, the graph's context menu)
and lists each object a user can reach and operate that has no name; checks
the names the settings rows give their controls; opens a file by keys and
checks what the graph and the status line tell about it.  The checks of the
traces as the graph's children and of the data cursor's readout run once
the graph has such children.  The reading machinery is atspi_reading.py.
Start at main().
"""
import argparse
import re
import subprocess
import sys

import pyatspi

from atspi_reading import (EventLog, activate_window, children, dump, find, find_named, focus_window, has, has_now, keys,
                           label, nameless_operables, role_name, run_events_until, safe, wait_find, xdotool)

# What the settings window's rows call their controls (ui/accessible_names.cpp).
SETTINGS_NAMES = [
    (pyatspi.ROLE_COMBO_BOX, "Trace 2 plot style"),
    (pyatspi.ROLE_COMBO_BOX, "Trace 2 marker"),
    (pyatspi.ROLE_COMBO_BOX, "Trace 2 line style"),
    (pyatspi.ROLE_PUSH_BUTTON, "Trace 1 colour: red"),
    (pyatspi.ROLE_PUSH_BUTTON, "Trace 2 colour: blue"),
    (pyatspi.ROLE_CHECK_BOX, "X data (first column is x)"),
    (pyatspi.ROLE_PUSH_BUTTON, "OK"),
]
EVENT_KINDS = ("object:property-change:accessible-name", "object:property-change:accessible-description",
               "object:state-changed:focused", "object:state-changed:showing", "window:activate",
               "window:deactivate")


class CheckFailed(Exception):
    pass


class Check:
    """The step under way, the faults found so far, and whether to print each tree walked."""

    def __init__(self, dump_trees):
        self.step = "start"
        self.faults = []
        self.dump_trees = dump_trees

    def begin(self, step):
        self.step = step
        print(f"a11y:   {step}", flush=True)

    def fault(self, message):
        self.faults.append(f"{self.step}: {message}")

    def fail(self, message):
        raise CheckFailed(f"{self.step}: {message}")

    def names(self, root):
        """Every object under root that a user reaches and operates must have a name."""
        for nameless in nameless_operables(root):
            self.fault(f"no name: {nameless}")
        if self.dump_trees:
            dump(root)


class Viewer:
    """The viewer's application object, its windows, and the ways to them by keys."""

    def __init__(self, check, pid, events):
        self.check = check
        self.pid = pid
        self.events = events
        self.app = None
        self.main_window = None     # its title changes with the file shown
        self.main_window_id = None  # the X window, for xdotool

    def find_application(self, seconds):
        """The viewer and its main window, while no other window is open."""
        def present():
            desktop = pyatspi.Registry.getDesktop(0)
            self.app = next((a for a in children(desktop) if safe(lambda: a.get_process_id()) == self.pid
                             and a.name.lower() == "lumetra2"), None)
            self.main_window = self.window("Lumetra2") if self.app else None
            return self.main_window is not None
        if not run_events_until(present, seconds):
            return False
        found = xdotool("search", "--all", "--sync", "--onlyvisible", "--pid", str(self.pid), "--name", "^Lumetra2$")
        self.main_window_id = found[0] if found else None
        return self.main_window_id is not None

    def window(self, name):
        return next((w for w in children(self.app) if safe(lambda: w.name) == name
                     and has(w, pyatspi.STATE_VISIBLE)), None)

    def wait_window(self, name, seconds=10):
        if not run_events_until(lambda: self.window(name) is not None, seconds):
            self.check.fail(f"no window {name!r} appeared")
        return self.window(name)

    def wait_gone(self, name, seconds=10):
        if not run_events_until(lambda: self.window(name) is None, seconds):
            self.check.fail(f"the window {name!r} did not close")

    def focus_main(self):
        activate_window(self.main_window_id)
        if not run_events_until(lambda: has_now(self.main_window, pyatspi.STATE_ACTIVE), 10):
            self.check.fail("the main window does not take the keyboard")

    def graph(self):
        return wait_find(self.main_window, lambda a: a.getRole() == pyatspi.ROLE_CHART)

    def status_line(self):
        bar = wait_find(self.main_window, lambda a: a.getRole() == pyatspi.ROLE_STATUS_BAR)
        return wait_find(bar, lambda a: a.getRole() == pyatspi.ROLE_LABEL) if bar else None

    def open_menu(self, key, title):
        """Opens the menu bar's menu title by its key; returns the menu shown."""
        self.focus_main()
        mark = self.events.mark()
        keys(key)
        item = wait_find(self.main_window, lambda a: a.getRole() == pyatspi.ROLE_MENU_ITEM and a.name == title)
        if item is None:
            self.check.fail(f"the menu bar has no item {title!r}")
        menu = next(children(item), None)
        if menu is None or not run_events_until(lambda: has(menu, pyatspi.STATE_VISIBLE), 10):
            self.check.fail(f"{key} did not open the {title} menu; heard: {[str(e) for e in self.events.since(mark)]}")
        return menu

    def focus_graph(self):
        """Tab until the graph has the focus, as a keyboard user does."""
        self.focus_main()
        graph = self.graph()
        for _ in range(8):
            if run_events_until(lambda: has_now(graph, pyatspi.STATE_FOCUSED), 1):
                return graph
            keys("Tab")
        self.check.fail("Tab does not reach the graph")


# --- Every window a keyboard user opens: each operable object named ---

def check_main_window(check, viewer):
    check.begin("the main window")
    check.names(viewer.main_window)


def check_menus(check, viewer):
    for key, title in (("alt+f", "File"), ("alt+h", "Help")):
        check.begin(f"the {title} menu ({key})")
        menu = viewer.open_menu(key, title)
        check.names(menu)
        keys("Escape")
        if not run_events_until(lambda: not has(menu, pyatspi.STATE_VISIBLE), 10):
            check.fail("Escape did not close the menu")


def check_settings_window(check, viewer):
    check.begin("the settings window (File > Setting...)")
    viewer.open_menu("alt+f", "File")
    keys("s")
    settings = viewer.wait_window("Lumetra2 Settings")
    check.names(settings)
    for role, name in SETTINGS_NAMES:
        if find_named(settings, role, name) is None:
            near = find(settings, lambda a: a.name.startswith(name.split(":")[0]))
            check.fault(f"no {role_name(role)} named {name!r}" + (f" (there is {label(near)})" if near else ""))
    focus_window("Lumetra2 Settings")
    keys("Escape")
    viewer.wait_gone("Lumetra2 Settings")


def check_about_box(check, viewer):
    check.begin("the About box (Help > About Lumetra2)")
    viewer.open_menu("alt+h", "Help")
    keys("a")
    about = viewer.wait_window("About Lumetra2")
    check.names(about)
    focus_window("About Lumetra2")
    keys("Return")
    viewer.wait_gone("About Lumetra2")


def check_graph_menu(check, viewer, events):
    check.begin("the graph's context menu (Shift+F10 on the focused graph)")
    viewer.focus_graph()
    mark = events.mark()
    keys("shift+F10")
    # Qt leaves a popup menu out of the application's children: a reader
    # meets it by the event that it is showing, and so does this.
    shown = events.wait_for(mark, lambda e: e.kind.endswith("showing") and e.detail1 == 1
                            and e.role == pyatspi.ROLE_POPUP_MENU, 10)
    if shown is None:
        check.fail(f"Shift+F10 on the focused graph showed no menu; heard: {[str(e) for e in events.since(mark)]}")
    check.names(shown.source)
    keys("Escape")
    if not run_events_until(lambda: not has(shown.source, pyatspi.STATE_VISIBLE), 10):
        check.fail("Escape did not close the context menu")


def check_graph_windows(check, viewer):
    """The graph's own windows, opened by its keys: Axis ranges (the context
    menu's A), Statistics (S) and Keys and mouse (F1); every field named."""
    for opening, title, closing in ((("shift+F10", "a"), "Axis ranges", "Escape"),
                                    (("s",), "Statistics", "Escape"),
                                    (("F1",), "Keys and mouse", "Escape")):
        check.begin(f"the {title} window ({' then '.join(opening)} on the focused graph)")
        viewer.focus_graph()
        for key in opening:
            keys(key)
            run_events_until(lambda: False, 0.3)  # the menu opens before its letter is pressed
        window = viewer.wait_window(title)
        check.names(window)
        focus_window(title)
        keys(closing)
        if not run_events_until(lambda: not has_now(window, pyatspi.STATE_VISIBLE), 10):
            check.fail(f"{closing} did not close the {title} window")


# --- A file opened by keys: what the status line and the graph tell ---

def read_fixture(path):
    """The file's title and its columns of numbers."""
    title, columns = "", []
    for line in open(path, encoding="utf-8"):
        if line.startswith("GRAPH_TITLE="):
            title = line.split("=", 1)[1].strip()
        elif line.strip() and "=" not in line:
            values = [float(v) for v in line.split()]
            columns = columns or [[] for _ in values]
            for column, value in zip(columns, values):
                column.append(value)
    return title, columns


def open_by_keys(check, viewer, events, data_path):
    """Ctrl+O, the path typed into the file dialog, Return; returns the mark taken before Ctrl+O."""
    check.begin(f"Open by keys: Ctrl+O, {data_path}, Return")
    viewer.focus_main()
    mark = events.mark()
    keys("ctrl+o")
    viewer.wait_window("Open Data File")  # Qt's own dialog, not walked: its folders' empty size cells are nameless
    if not focus_window("Open Data File"):
        check.fail("the file dialog does not take the keyboard")
    xdotool("type", "--delay", "30", data_path, seconds=60)
    keys("Return")
    viewer.wait_gone("Open Data File")
    return mark


def check_status_report(check, viewer, events, mark, rows):
    check.begin("the status line tells what Open read")
    wanted = f"{rows} rows"
    heard = events.wait_for(mark, lambda e: e.kind.endswith("accessible-name") and e.role == pyatspi.ROLE_LABEL
                            and wanted in e.text, 15)
    if heard is None:
        told = [e.text for e in events.since(mark) if e.kind.endswith("accessible-name") and e.text
                and e.role == pyatspi.ROLE_LABEL]
        check.fail(f"no label's name changed to a text with {wanted!r} after the Open; the labels' last names heard: "
                   f"{told[-4:] or 'none'}; the status line is {label(viewer.status_line())}")
    print(f"a11y:     heard {heard}")
    line = viewer.status_line()
    if line is None or line.name != heard.text:
        check.fault(f"the status line is {label(line) if line else 'missing'}, not its report {heard.text!r}")
    # Orca passes over a label's name change: what it speaks unasked is a
    # notification that shows, which the status line's notice is.
    shown = events.wait_for(mark, lambda e: e.kind.endswith("showing") and e.detail1 == 1
                            and e.role == pyatspi.ROLE_NOTIFICATION and wanted in e.text, 15)
    if shown is None:
        check.fault(f"no notification showed the report with {wanted!r} after the Open: a screen reader would not "
                    f"speak it unasked; heard: {[str(e) for e in events.since(mark) if e.kind.endswith('showing')]}")
    else:
        print(f"a11y:     heard {shown}")


def trace_names(description):
    """The traces as the graph's description (and so the legend) names them:
    '5 rows, 3 traces: Trace 1 (red), Trace 2 (blue), ...' gives Trace 1, Trace 2, ..."""
    listed = re.search(r"\b\d+ traces?: ([^;]*)", description)
    if not listed:
        return []
    return [re.sub(r" \([^()]*\)$", "", item) for item in listed.group(1).split(", ")]


def check_graph_tells_file(check, viewer, events, mark, title, trace_count):
    check.begin("the graph tells the file's title, traces and ranges")
    graph = viewer.graph()
    if graph is None:
        check.fail("no object of role chart in the main window")
    if graph.name != f"Graph: {title}":
        check.fault(f"the graph is called {graph.name!r}, not 'Graph: {title}'")
    if events.wait_for(mark, lambda e: e.kind.endswith("description") and e.role == pyatspi.ROLE_CHART, 10) is None:
        check.fault("the graph sent no description change after the Open")
    description = graph.description
    print(f"a11y:     graph: {graph.name!r} - {description!r}")
    legend = [f"Trace {i}" for i in range(1, trace_count + 1)]  # the file has no heading row
    if trace_names(description) != legend:
        check.fault(f"the description does not name the traces {legend}: {description!r}")
    for axis in ("x", "y"):
        if not re.search(rf"\b{axis} from \S+ to \S+", description):
            check.fault(f"the description gives no {axis} range in view: {description!r}")
    if check.dump_trees:
        dump(viewer.main_window)


# --- The traces as the graph's children, and the data cursor: checked
# once the graph has children for its traces ---

def trace_children(graph):
    """The graph's children that stand for traces: all but the plain,
    nameless filler that draws its focus frame."""
    return [c for c in children(graph) if c.getRole() != pyatspi.ROLE_FILLER or c.name]


def check_traces_are_children(check, graph):
    check.begin("each trace is a child of the graph, named as the legend names it")
    names = trace_names(graph.description)
    found = trace_children(graph)
    if [c.name for c in found] != names:
        check.fault(f"the graph's children are {[label(c) for c in found]}, not the traces {names}")
    for child in found:
        if not re.search(r"\b\d+ samples?\b", child.description):
            check.fault(f"{label(child)} does not say how many of its samples are in view: {child.description!r}")


def readout_says(text, trace, row, x, y):
    """Whether a readout ("Trace 1   row 2 (line 4) x = 2 y = 2", as the
    mouse's readout writes it) gives the trace, its row (from 0) and the
    sample's x and y."""
    flat = " ".join(text.split())
    return (trace in flat and re.search(rf"\brow {row}\b", flat) is not None
            and f"x = {x:g}" in flat and f"y = {y:g}" in flat)


def check_data_cursor_steps(check, viewer, events, columns):
    """D puts the data cursor on a sample of the first trace; each Right
    moves it to the next row, and each step hands the focus to the sample,
    which is what a screen reader speaks (Orca passes over name changes of
    list items)."""
    check.begin("the data cursor (D, then Right three times) tells each sample it reaches")
    graph = viewer.focus_graph()
    trace = trace_names(graph.description)[0]
    y = columns[0]  # without X data the first trace is the first column, and x is the row

    def told(e):
        return e.kind.endswith("focused") and e.detail1 == 1

    def said(e):
        return " ".join(f"{e.text} {e.about}".split())

    mark = events.mark()
    keys("d")
    first = events.wait_for(mark, lambda e: told(e) and re.search(r"\brow \d+\b", said(e)), 10)
    if first is None:
        check.fail(f"D on the focused graph told no sample; heard: {[str(e) for e in events.since(mark)]}")
    start = int(re.search(r"\brow (\d+)\b", said(first)).group(1))
    for step in range(4):
        row = start + step
        if step:
            mark = events.mark()
            keys("Right")
        if row >= len(y):
            check.fail(f"the data cursor started at row {start}, too near the end of the file to step three times")
        if events.wait_for(mark, lambda e: told(e) and readout_says(said(e), trace, row, row, y[row]), 10) is None:
            check.fault(f"step {step}: nothing told {trace} row {row} x = {row} y = {y[row]:g}; heard: "
                        f"{[str(e) for e in events.since(mark)] or 'nothing'}")
    keys("Escape")


def check_traces_and_data_cursor(check, viewer, events, columns):
    graph = viewer.graph()
    if not trace_children(graph):
        print("a11y:   not yet: the graph has no child objects for its traces, so neither they nor the data "
              "cursor's readout are checked")
        return
    check_traces_are_children(check, graph)
    check_data_cursor_steps(check, viewer, events, columns)


def read_pid(path, seconds):
    """The number in the file path, once it is there."""
    found = []
    run_events_until(lambda: found.extend(re.findall(r"\d+", safe(lambda: open(path).read(), ""))) or found, seconds)
    return int(found[0]) if found else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--listening", required=True, help="a file written once the event listeners are registered")
    parser.add_argument("--pid-file", required=True, help="the file that will hold the viewer's process id")
    parser.add_argument("--data", required=True, help="the data file to open by keys")
    parser.add_argument("--dump", action="store_true", help="print each tree walked")
    args = parser.parse_args()
    check = Check(args.dump)
    events = EventLog(*EVENT_KINDS)
    with open(args.listening, "w") as listening:
        listening.write("listening\n")
    try:
        check.begin("find the viewer on the AT-SPI desktop")
        pid = read_pid(args.pid_file, 20)
        if pid is None:
            check.fail(f"no process id in {args.pid_file}")
        events.pid = pid
        viewer = Viewer(check, pid, events)
        if not viewer.find_application(20):
            check.fail("no application lumetra2 with a window 'Lumetra2' on the desktop")
        check_main_window(check, viewer)
        check_menus(check, viewer)
        check_settings_window(check, viewer)
        check_about_box(check, viewer)
        check_graph_menu(check, viewer, events)
        title, columns = read_fixture(args.data)
        mark = open_by_keys(check, viewer, events, args.data)
        check_status_report(check, viewer, events, mark, len(columns[0]))
        check_graph_tells_file(check, viewer, events, mark, title, len(columns))
        check_traces_and_data_cursor(check, viewer, events, columns)
        check_graph_windows(check, viewer)
    except CheckFailed as failed:
        check.faults.append(str(failed))
    except subprocess.TimeoutExpired as stuck:
        check.faults.append(f"{check.step}: xdotool did not return in time: {' '.join(stuck.cmd)}")
    for fault in check.faults:
        print(f"a11y: FAIL: {fault}")
    return 1 if check.faults else 0


if __name__ == "__main__":
    sys.exit(main())
