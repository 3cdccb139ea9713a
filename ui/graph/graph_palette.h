// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_palette.h - the graph's colours, taken from the desktop's palette:
 * the background from Base, axes, ticks, labels, title and legend text from
 * Text, the greys of grid, frames and hint mixed from the two, the readout's
 * box from Base and Text, the focus frame and the zoom band from Highlight.
 * Qt's default light palette (Base white, Text black) mixes to the fixed
 * greys the graph always had.
 *
 * graphColours is the one place that decides them; the parts of the graph
 * ask it, at once and again whenever the palette or the style changes
 * (followPalette).  Trace colours stay the user's: traceBackdrop tells the
 * trace drawing what they are drawn on and what outlines the ones that would
 * not stand out from it (graph_outline.h).
 */
#ifndef LUMETRA2_GRAPH_PALETTE_H
#define LUMETRA2_GRAPH_PALETTE_H

#include <QColor>
#include <QPalette>

#include <functional>

#include "graph_outline.h"

class QWidget;

namespace graph {

struct GraphColours {
    QColor background;             /* the whole graph, plot area too */
    QColor text;                   /* axes, ticks, tick labels, axis names, title, legend text, outlines */
    QColor grid, subGrid, zeroLine;
    QColor frame;                  /* the legend's and the readout's box */
    QColor hint;                   /* the empty plot's quiet text */
    QColor legendFill;
    QColor readoutFill, readoutText;
    QColor focus;                  /* the frame while the graph's keys are in use */
    QColor bandEdge, bandFill;     /* the box being dragged for a zoom */
};

GraphColours graphColours(const QPalette &palette);

/* The graph's background and the outline colour, for its trace marks. */
TraceBackdrop traceBackdrop(const QWidget *graph);

/* Calls apply with the graph's colours now, and again, followed by a redraw,
 * whenever the graph's palette or style changes, as long as owner lives. */
void followPalette(QWidget *graph, QObject *owner, std::function<void(const GraphColours &)> apply);

}  // namespace graph

#endif
