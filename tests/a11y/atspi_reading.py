# SPDX-License-Identifier: GPL-3.0-or-later
"""
atspi_reading.py - reading a running program through AT-SPI as a screen
reader does, for tests/a11y/check.py: waiting with the event loop running,
the events heard meanwhile, walking and printing the accessible tree, and
keys and window focus through xdotool.

Every wait goes through run_events_until, which runs pyatspi's event loop
(so that events are heard while the program is asked about) and always ends
by a deadline.  EventLog keeps every event of the kinds asked for from one
process; a check marks the log before its keys and asks for what came after.
"""
import re
import subprocess
import time

import pyatspi
from gi.repository import GLib

# Roles a user operates; an object of one of these, or one that takes the
# focus or offers actions, must have a name.
OPERABLE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM,
    pyatspi.ROLE_RADIO_MENU_ITEM, pyatspi.ROLE_LINK, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_SLIDER, pyatspi.ROLE_PAGE_TAB,
}


# --- Waiting, and the events heard meanwhile ---

def run_events_until(predicate, seconds):
    """Runs the AT-SPI event loop until predicate() is true (asked every
    50 ms) or seconds have passed; returns whether it came true."""
    deadline = time.monotonic() + seconds
    outcome = {"met": False, "error": None}

    def ask():
        try:
            outcome["met"] = bool(predicate())
        except GLib.Error:
            pass  # an object went away while it was asked: ask again next time
        except Exception as error:  # a fault of the check itself: end the wait and raise it
            outcome["error"] = error
        return outcome["met"] or outcome["error"] is not None or time.monotonic() >= deadline

    def tick():
        if ask():
            pyatspi.Registry.stop()
            return False
        return True

    if not ask():
        GLib.timeout_add(50, tick)
        pyatspi.Registry.start()
    if outcome["error"] is not None:
        raise outcome["error"]
    return outcome["met"]


class Heard:
    """One event as it arrived: its kind, its source, and what the source
    said then.  Qt's bridge sends a name change with the object, not the new
    name, so the name is read from the source at once, as Orca does."""

    def __init__(self, event):
        self.kind = event.type
        self.source = event.source
        self.detail1 = event.detail1
        self._role = safe(lambda: event.source.getRole())
        given = event.any_data if isinstance(event.any_data, str) else ""
        self.text = given or safe(lambda: event.source.name, "")
        self.about = safe(lambda: event.source.description, "")

    @property
    def role(self):
        """The source's role; asked again if it could not be read when the
        event came (Qt may tell of an object before it answers for it)."""
        if self._role is None:
            self._role = safe(lambda: self.source.getRole())
        return self._role

    def __str__(self):
        return f"{self.kind} ({self.detail1}) from {role_name(self.role)}: {self.text!r}"


class EventLog:
    """Every event of the given kinds from the process pid (set once it is
    known), in order, from the moment it is made."""

    def __init__(self, *kinds):
        self.pid = None
        self.events = []
        pyatspi.Registry.registerEventListener(self._heard, *kinds)

    def _heard(self, event):
        pid = safe(lambda: event.sender.get_process_id())
        if pid is None:
            pid = safe(lambda: event.source.get_application().get_process_id())
        if pid is not None and pid == self.pid:
            self.events.append(Heard(event))

    def mark(self):
        return len(self.events)

    def since(self, mark):
        return self.events[mark:]

    def wait_for(self, mark, matches, seconds):
        """The first event after mark for which matches(heard) is true, waiting up to seconds for it."""
        found = []

        def heard():
            found.extend(e for e in self.since(mark) if matches(e))
            return found

        run_events_until(heard, seconds)
        return found[0] if found else None


# --- Reading the tree ---

def safe(read, otherwise=None):
    try:
        return read()
    except Exception:  # the object left the tree while it was being read
        return otherwise


def role_name(role):
    return pyatspi.Atspi.role_get_name(role) if role is not None else "?"


def has(acc, state):
    return safe(lambda: acc.getState().contains(state), False)


def has_now(acc, state):
    """has(), asked of the program itself rather than of what the reader
    kept: Qt does not always tell that a widget has the focus again (after a
    dialog closed), and then the kept states lag behind."""
    safe(lambda: pyatspi.Atspi.Accessible.clear_cache(acc))
    return has(acc, state)


def children(acc):
    for i in range(safe(lambda: acc.childCount, 0)):
        child = safe(lambda: acc.getChildAtIndex(i))
        if child is not None:
            yield child


def walk(acc, depth=0):
    """Every object from acc down, with its depth (the bound only guards against a loop)."""
    yield depth, acc
    if depth < 40:
        for child in children(acc):
            yield from walk(child, depth + 1)


def reachable(acc):
    """The objects from acc down that a user can reach now: a hidden object
    and all inside it (a closed list, a closed menu) are left out."""
    if has(acc, pyatspi.STATE_VISIBLE):
        yield acc
        for child in children(acc):
            yield from reachable(child)


def actions(acc):
    try:
        action = acc.queryAction()
    except NotImplementedError:
        return []
    return [safe(lambda: action.getName(i), "?") for i in range(action.nActions)]


def is_operable(acc):
    role = safe(lambda: acc.getRole())
    editable = role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and has(acc, pyatspi.STATE_EDITABLE)
    return role in OPERABLE_ROLES or editable or has(acc, pyatspi.STATE_FOCUSABLE) or bool(actions(acc))


def label(acc):
    """An object as a reader would say it: its role and its name."""
    role, name = role_name(safe(lambda: acc.getRole())), safe(lambda: acc.name, "")
    return f"{role} {name!r}" if name else role


def path(acc):
    """Where acc sits, from its window down: dialog 'Lumetra2 Settings' > push button."""
    steps = []
    while acc is not None and safe(lambda: acc.getRole()) not in (pyatspi.ROLE_APPLICATION, None):
        steps.append(label(acc))
        acc = safe(lambda: acc.parent)
    return " > ".join(reversed(steps))


def nameless_operables(root):
    """Each reachable object under root that a user operates and that has no
    name, told with its place, states, actions and description."""
    found = []
    for acc in reachable(root):
        if not is_operable(acc) or safe(lambda: acc.name, "").strip():
            continue
        parts = ["states " + ", ".join(pyatspi.stateToString(s) for s in acc.getState().getStates())]
        if actions(acc):
            parts.append("actions " + ", ".join(actions(acc)))
        if safe(lambda: acc.description, ""):
            parts.append(f"description {acc.description!r}")
        found.append(f"{path(acc)} ({'; '.join(parts)})")
    return found


def dump(root, depth=0):
    """Prints the tree under root, a hidden object without what is inside
    it, then the reachable objects of one role that share a name."""
    states = root.getState()
    hidden = not states.contains(pyatspi.STATE_VISIBLE)
    marks = ["hidden"] if hidden else []
    marks += [word for word, state in (("focusable", pyatspi.STATE_FOCUSABLE), ("focused", pyatspi.STATE_FOCUSED),
                                       ("checked", pyatspi.STATE_CHECKED)) if states.contains(state)]
    if actions(root):
        marks.append("actions: " + ", ".join(actions(root)))
    inside = sum(1 for _ in walk(root)) - 1
    if hidden and inside:
        marks.append(f"{inside} {'object' if inside == 1 else 'objects'} inside")
    description = safe(lambda: root.description, "")
    line = "  " * depth + label(root) + (f" - {description!r}" if description else "")
    print(f"a11y-dump: {line}{'  [' + '; '.join(marks) + ']' if marks else ''}")
    if not hidden:
        for child in children(root):
            dump(child, depth + 1)
    if depth == 0:
        alike = {}
        for acc in reachable(root):
            if safe(lambda: acc.name, ""):
                alike.setdefault((acc.getRole(), acc.name), []).append(acc)
        for (role, name), found in alike.items():
            if len(found) > 1:
                print(f"a11y-dump: named alike: {len(found)} reachable {role_name(role)} {name!r}")


def find(root, matches):
    return next((acc for _, acc in walk(root) if safe(lambda: matches(acc), False)), None)


def wait_find(root, matches, seconds=5):
    """The first object under root for which matches(acc) is true, asked
    again while none is found (a read may fail while the tree changes)."""
    found = []
    run_events_until(lambda: found.append(find(root, matches)) or found[-1] is not None, seconds)
    return found[-1] if found else None


def find_named(root, role, name):
    return find(root, lambda a: a.getRole() == role and a.name == name)


# --- Keys and windows (xdotool) ---

def xdotool(*args, seconds=15):
    """Runs xdotool, and returns what it printed, word by word."""
    done = subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=seconds)
    return done.stdout.split()


def keys(*names):
    xdotool("key", "--clearmodifiers", *names)


def activate_window(window):
    """Gives the keyboard to the X window, as clicking it would: through the
    window manager, which would otherwise take the focus back to the window
    it last activated itself (and close a menu opened meanwhile)."""
    xdotool("windowactivate", "--sync", window)


def focus_window(title):
    """Gives the keyboard to the window titled title."""
    found = xdotool("search", "--sync", "--onlyvisible", "--name", f"^{re.escape(title)}$", seconds=10)
    if found:
        activate_window(found[0])
    return bool(found)
