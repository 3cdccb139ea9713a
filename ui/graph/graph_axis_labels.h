// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_axis_labels.h - how an axis of the graph control draws its tick
 * labels.  QCustomPlot leaves out a label that would stick out of the widget
 * (a tick at the very end of the view: 200 of 100-200); here such a label is
 * drawn, moved in along the axis just enough to fit, unless it would then
 * run into its neighbour.  On a logarithmic axis a power of ten is written
 * 10⁶, not 1·10⁶.  Linear, logarithmic and time axes alike.
 */
#ifndef LUMETRA2_GRAPH_AXIS_LABELS_H
#define LUMETRA2_GRAPH_AXIS_LABELS_H

class QCPAxis;

namespace graph {

/* Gives the axis the painter described above; once, when it is made. */
void drawLabelsWhole(QCPAxis *axis);

}  // namespace graph

#endif
