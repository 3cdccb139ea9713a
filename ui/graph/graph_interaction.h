// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_interaction.h - what the mouse and the keyboard do on a graph
 * control, for every trace it draws:
 *
 *   wheel                  zoom around the cursor (over an axis: that axis only)
 *   + and -                zoom around the centre
 *   arrows                 pan by a tenth of the view
 *   left drag              pan; on the legend, move the legend
 *   right drag, Ctrl+left  zoom into the box dragged
 *   double-click, Home     back to the full view of all traces
 *   L, G                   legend, grid on or off
 *   Ctrl+C                 the graph as an image onto the clipboard
 *   right click, menu key, Shift+F10
 *                          the context menu (graph_menu.h)
 *   hover                  readout of the nearest sample: trace name, row, x, y;
 *                          away from the samples, the cursor's x and y for the
 *                          window's status line (GraphControl::cursorText)
 *
 * Zooming in stops where neighbouring pixels would stand for the same double.
 * The graph control attaches it once, in its constructor.
 */
#ifndef LUMETRA2_GRAPH_INTERACTION_H
#define LUMETRA2_GRAPH_INTERACTION_H

#include <QString>

class GraphControl;

void attachGraphInteraction(GraphControl *graph);

/* The readout as the user sees it now; empty while it is hidden. */
QString graphReadoutText(const GraphControl *graph);

/* The graph as shown, without the readout or a box being dragged, at the
 * pixel ratio of its screen, onto the clipboard. */
void copyGraphImage(GraphControl *graph);

#endif
