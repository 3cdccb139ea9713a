// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_interaction.h - what the mouse and the keyboard do on a graph
 * control, for every trace it draws:
 *
 *   wheel                  zoom around the cursor (over an axis: that axis only)
 *   left drag              pan; on the legend, move the legend
 *   right drag, Ctrl+left  zoom into the box dragged
 *   double-click, Home     back to the full view of all traces
 *   hover                  readout of the nearest sample: trace name, row, x, y;
 *                          away from the samples, the cursor's x and y for the
 *                          window's status line (GraphControl::cursorText)
 *
 * The graph control attaches it once, in its constructor.
 */
#ifndef LUMETRA2_GRAPH_INTERACTION_H
#define LUMETRA2_GRAPH_INTERACTION_H

#include <QString>

class GraphControl;

void attachGraphInteraction(GraphControl *graph);

/* The readout as the user sees it now; empty while it is hidden. */
QString graphReadoutText(const GraphControl *graph);

#endif
