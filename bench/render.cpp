// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * render.cpp - a bench-only program: starts the viewer offscreen as main
 * does, opens the data file it is given, draws the graph into a 1024 x 768 PNG
 * and exits.  bench/compare.sh times it, whole process, against other tools.
 *
 *   render FILE OUT.png
 */
#include <QApplication>
#include <QtGlobal>

#include <cstdio>

#include "graph_control.h"
#include "lumetra2.h"
#include "toolkit_qt.h"

int main(int argc, char *argv[])
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s FILE OUT.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    char *toolkit_argv[] = { argv[0], nullptr };
    if (InitToolkit(&lumetra2_program, toolkit_argv, lumetra2_callbacks) == 0)
        return 1;
    if (!Start_viewer(false))
        return 1;

    if (Open(argv[1]) != 1) {
        fprintf(stderr, "%s: %s: %s\n", argv[0], argv[1], Read_failure_reason(open_outcome));
        return 1;
    }
    GraphControl *graph = GraphWidget(panelHandle, MAIN_GRAPH);
    bool saved = graph->savePng(QString::fromLocal8Bit(argv[2]), 1024, 768);
    Stop_viewer();
    return saved ? 0 : 1;
}
