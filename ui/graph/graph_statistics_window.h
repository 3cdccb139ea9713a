// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_statistics_window.h - the Statistics window (S, or the context
 * menu's "Statistics…"): a small window beside the graph that lists, for
 * each shown trace, over the samples whose x lies in the x range in view,
 * how many samples and gaps there are, the min and the max with the x where
 * each is, the mean and the standard deviation (graph_statistics.h), with
 * the readout's digits.  It follows every zoom, pan, hide and new file as
 * the graph is drawn again; Ctrl+C (or its Copy button) puts the table onto
 * the clipboard as tab-separated text.  It is not modal and writes nothing.
 */
#ifndef LUMETRA2_GRAPH_STATISTICS_WINDOW_H
#define LUMETRA2_GRAPH_STATISTICS_WINDOW_H

#include <QString>

class GraphControl;
class QWidget;

namespace graph {

/* Shows the graph's statistics window, made on first use, and brings it
 * to the front; returns it. */
QWidget *showStatisticsWindow(GraphControl *graph);
/* The table as the clipboard gets it: a line of headings, then one line a
 * shown trace, the cells apart by tabs. */
QString statisticsTableText(const QWidget *window);

}  // namespace graph

#endif
