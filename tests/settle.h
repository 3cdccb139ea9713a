// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * settle.h - letting what a test set off happen before it looks: posted
 * events, the actions a closed menu queued, and a graph's queued redraw, so
 * that the layout a test reads is the one drawn.
 */
#ifndef LUMETRA2_SETTLE_H
#define LUMETRA2_SETTLE_H

#include <QCoreApplication>

#include <qcustomplot.h>

/* A few rounds of the event loop: an event handled may post another (a
 * menu's queued action opens a dialog, a redraw follows a layout).  Given a
 * graph, it is drawn once more, so its layout is the one a user sees. */
inline void settle(QCustomPlot *graph = nullptr)
{
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    if (graph) graph->replot();
}

#endif
