// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_interaction.h - what the mouse and the keyboard do on a graph
 * control, for every trace it draws:
 *
 *   wheel                  zoom around the cursor (over an axis: that axis only)
 *   + and -                zoom around the centre
 *   arrows                 pan by a tenth of the view (the data cursor's, while it is on)
 *   left drag              pan; on the legend, move the legend
 *   click on a legend entry
 *                          hide or show its trace; 1 to 9 and 0 the traces numbered so
 *   right drag, Ctrl+left  zoom into the box dragged
 *   mouse back, forward    Back, Forward (and the keys of graph_commands.h)
 *   D, Return              the data cursor (graph_data_cursor.h)
 *   Escape                 ends a drag, then the data cursor, then the reference
 *   right click, menu key, Shift+F10
 *                          the context menu (graph_menu.h)
 *   hover                  readout of the nearest sample: trace name, row, x, y,
 *                          and the way from the reference; away from the samples,
 *                          the cursor's x and y for the window's status line
 *                          (GraphControl::cursorText)
 *
 * Every other key is a command's, from the table of graph_commands.h (Home,
 * Backspace, Y, X, R, S, L, G, Ctrl+C, F1 ...), which the menu and the Keys
 * and mouse window list too.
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
