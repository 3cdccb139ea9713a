// SPDX-License-Identifier: GPL-3.0-or-later
// What a run reached and what it cost, printed at its end: which of the
// viewer's windows took the focus and how often (so that a run shows it got
// into the settings window, the colour dialog or the status list at all),
// which stood open at the end (a Statistics window left open has followed
// every zoom since), and
// the viewer's memory at the start, at the end and at its peak (a long run
// that grows without end shows it here).  It only looks: no decision of the
// monkey depends on it, so a seed still replays the same events.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "monkey.h"

namespace monkey {

namespace {

Window lastFocus = None;
std::map<std::string, int> reached;
long startKiB = -1;

/* Rows of one kind count as one window: "Colour of Trace 3" is "Colour of Trace". */
std::string kindOf(std::string title)
{
    const size_t number = title.find_last_not_of("0123456789");
    if (number != std::string::npos && number + 1 < title.size() && title[number] == ' ') title.erase(number);
    return title.empty() ? "(untitled)" : title;
}

/* A field of /proc/PID/status in KiB, or -1 when the viewer is gone. */
long statusKiB(const char *field)
{
    std::ifstream status("/proc/" + std::to_string(options.pid) + "/status");
    std::string line;
    const std::string prefix = std::string(field) + ':';
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::stol(line.substr(prefix.size()));
    return -1;
}

/* The kinds of the viewer's windows shown now, but the main window: the
 * window manager's frames are the root's children, each holds one. */
std::string shownWindows()
{
    Window rootReturn, parent, *frames = nullptr;
    unsigned count = 0;
    std::string list;
    if (XQueryTree(display, root, &rootReturn, &parent, &frames, &count))
        for (unsigned i = 0; i < count; ++i)
            if (const Window w = findViewerWindow(frames[i]); w != None && w != mainWindow)
                list += (list.empty() ? "" : ", ") + kindOf(titleOf(w));
    if (frames) XFree(frames);
    return list.empty() ? "none" : list;
}

}  // namespace

void lookAround()
{
    if (startKiB < 0) startKiB = statusKiB("VmRSS");
    const Window focus = focusedWindow();
    if (focus == lastFocus) return;
    lastFocus = focus;
    if (focus == mainWindow) return;
    const std::string kind = kindOf(titleOf(focus));
    ++reached[kind];
    note("focus: %s", kind.c_str());
}

void printCensus()
{
    std::vector<std::pair<std::string, int>> byCount(reached.begin(), reached.end());
    std::sort(byCount.begin(), byCount.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    std::string list;
    for (const auto &[kind, times] : byCount) list += (list.empty() ? "" : ", ") + kind + " " + std::to_string(times);
    std::printf("monkey: windows that took the focus, and how often: %s\n", list.empty() ? "none" : list.c_str());
    std::printf("monkey: windows open at the end, besides the main window: %s\n", shownWindows().c_str());
    std::printf("monkey: the viewer's memory: %.1f MiB after it started, %.1f MiB at the end, %.1f MiB at its peak\n",
                startKiB / 1024.0, statusKiB("VmRSS") / 1024.0, statusKiB("VmHWM") / 1024.0);
}

}  // namespace monkey
