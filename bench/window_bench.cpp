// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * window_bench.cpp - what the user waits for, in the real window: the viewer
 * started as main starts it (panels loaded, main window shown, its event loop
 * running), on whatever display it is given (bench/window.sh runs it in Xvfb
 * with a window manager).  One run of the program is one session:
 *
 *   window_bench startup          exec to the main window on screen
 *   window_bench open FILE [N]    the same, then FILE opened once and N more
 *                                 times (default 10), each Open timed from
 *                                 the call to the end of the first paint of
 *                                 the graph that shows the new traces
 *
 * and prints one line of figures (ms, and the session's peak memory in MiB).
 * Open is called from the event loop as the Open command calls it after its
 * file dialog; the next Open waits until the loop has been idle a while, as
 * a user's next click would.  Start reading at main.
 */
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "graph_control.h"
#include "lumetra2.h"
#include "toolkit_qt.h"
#include "window_timing.h"

namespace {

using namespace window_timing;

/* Time between the end of one Open's paint and the next Open. */
const int IdleMs = 40;

struct Session {
    const char *file = nullptr;
    int repeats = 10;
    int64_t openedAt = 0;
    bool replotted = false;      /* the graph began a replot with the new traces */
    std::vector<double> paintMs;  /* Open call to the end of the graph's paint */
    std::vector<double> loopMs;   /* Open call to the event loop's next turn: settled, idle again */
};

Session session;

void openNext();

/* The end of the graph's first paint after a replot with every new trace
 * in it: the new traces are on screen.  (Removing the old traces may paint
 * the graph without any first.) */
void timeOpenToPaint(GraphControl *graph)
{
    session.replotted = false;
    new AfterEvent(graph, QEvent::Paint, [] { return session.replotted; }, [] {
        session.paintMs.push_back(msSince(session.openedAt));
        QTimer::singleShot(0, [] {
            session.loopMs.push_back(msSince(session.openedAt));
            QTimer::singleShot(IdleMs, openNext);
        });
    });
}

void openNext()
{
    if (int(session.paintMs.size()) > session.repeats) {
        QApplication::quit();
        return;
    }
    timeOpenToPaint(GraphWidget(panelHandle, MAIN_GRAPH));
    session.openedAt = nowNs();
    if (Open(session.file) != 1) {
        fprintf(stderr, "window_bench: %s: %s\n", session.file, Read_failure_reason(open_outcome));
        exit(1);
    }
}

std::string joined(const std::vector<double> &ms, size_t from)
{
    std::string text;
    for (size_t i = from; i < ms.size(); ++i) text += (i > from ? "," : "") + std::to_string(ms[i]).substr(0, 6);
    return text;
}

}  // namespace

int main(int argc, char **argv)
{
    const int64_t exec = execTime(argv);
    const bool open = argc >= 3 && strcmp(argv[1], "open") == 0;
    if (!open && !(argc == 2 && strcmp(argv[1], "startup") == 0)) {
        fprintf(stderr, "usage: %s startup | open FILE [REPEATS]\n", argv[0]);
        return 2;
    }
    if (open) {
        session.file = argv[2];
        if (argc > 3) session.repeats = atoi(argv[3]);
    }
    char *toolkitArgv[] = {argv[0], nullptr};
    if (InitToolkit(&lumetra2_program, toolkitArgv, lumetra2_callbacks) == 0) return 1;
    if (!Start_viewer(true)) return 1;
    GraphControl *graph = GraphWidget(panelHandle, MAIN_GRAPH);
    QObject::connect(graph, &QCustomPlot::beforeReplot, graph, [graph] {
        if (data.num_columns > 0 && graph->traceCount() == data.num_columns) session.replotted = true;
    });
    double startupMs = 0;
    whenOnScreen(PanelWidget(panelHandle)->windowHandle(), [&] {
        startupMs = msSince(exec);
        QTimer::singleShot(open ? 200 : 0, open ? openNext : [] { QApplication::quit(); });
    });
    RunUserInterface();
    if (open)
        printf("startup_ms=%.2f first_ms=%.2f first_loop_ms=%.2f repeat_ms=%s repeat_loop_ms=%s peak_mib=%.1f\n",
               startupMs, session.paintMs[0], session.loopMs[0], joined(session.paintMs, 1).c_str(),
               joined(session.loopMs, 1).c_str(), peakMiB());
    else
        printf("startup_ms=%.2f peak_mib=%.1f\n", startupMs, peakMiB());
    Stop_viewer();
    return 0;
}
