// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_render.h - draws traces into a canvas the size of the plot area,
 * as drawing every sample would, at a cost that depends on the pixels more
 * than on the samples:
 *   - lines: consecutive samples in the same pixel column merge into one
 *     group (first, lowest, highest, last); a group is one vertical span, and
 *     a segment joins each group to the next;
 *   - markers: one stamp of the mark's sprite per distinct pixel per trace;
 *   - bars: per pixel column (or row) the union of the bars that fall in it.
 * A line with few samples in view (few groups, of few samples each) goes
 * through QPainter with antialiasing, where its cost is small and its look
 * better; a dense dashed line goes through QPainter too, for its dashes,
 * but without antialiasing.  A trace whose colour would not stand out from
 * the background has its marks outlined (graph_outline.h); the others cost
 * nothing more.
 */
#ifndef LUMETRA2_GRAPH_RENDER_H
#define LUMETRA2_GRAPH_RENDER_H

#include <QList>
#include <QRect>

#include <cmath>
#include <limits>

#include "graph_outline.h"
#include "graph_raster.h"
#include "graph_scale.h"
#include "graph_trace.h"

namespace graph {

/* Where samples land on the canvas: canvas x = (c(key) - key0) * kx + ox,
 * canvas y = (c(value) - value0) * vy + oy, where c is the axis'
 * coordinate of graph_scale.h (value * 2^-exponent on a linear axis, log10 on
 * a logarithmic one: NaN, a gap, at or below zero).  key0 and value0 are the
 * coordinates of the lower ends of the view: measured from there, samples
 * far from zero (time stamps, a large offset) keep all the precision of a
 * double however deep the zoom.  A sample too far for a double's pixels maps
 * to an infinite one, on the side where it lies. */
struct PixelMapping {
    double key0 = 0, kx = 1, ox = 0, value0 = 0, vy = 1, oy = 0;
    int width = 0, height = 0;
    AxisScale keyScale, valueScale;
    /* Linear axes of ordinary magnitudes (exponent 0, pixels per unit that a
     * float holds): the sample pass may take its fast float path. */
    bool plain = true;
    const QCPAxis *keyAxis = nullptr, *valueAxis = nullptr;

    static PixelMapping of(const QCPAxis *keyAxis, const QCPAxis *valueAxis, const QRect &plotArea);
    double x(double key) const { return (keyScale.coord(key) - key0) * kx + ox; }
    double y(double value) const { return (valueScale.coord(value) - value0) * vy + oy; }
};

/* Draws the traces, in order, onto a fresh canvas of the mapping's size,
 * outlined where the backdrop asks for it.  Frames of twoThreadsFrom samples
 * or more are scanned on two threads; the picture is the same either way. */
extern qsizetype twoThreadsFrom;
void renderTraces(RasterCanvas &canvas, const QList<const TracePlottable *> &traces, const PixelMapping &mapping,
                  const TraceBackdrop &backdrop = TraceBackdrop());

/* The pen of a trace's line: width and dash pattern of its styles. */
QPen tracePen(const TraceStyle &style);

}  // namespace graph

#endif
