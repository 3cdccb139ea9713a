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
 * Dashed lines, and lines with few groups, go through QPainter with
 * antialiasing, where its cost is small and its look better.
 */
#ifndef LUMETRA2_GRAPH_RENDER_H
#define LUMETRA2_GRAPH_RENDER_H

#include <QList>
#include <QRect>

#include <cmath>
#include <limits>

#include "graph_raster.h"
#include "graph_trace.h"

namespace graph {

/* Where data coordinates land on the canvas: canvas x = (t(key) - key0) * kx
 * + ox, canvas y = (t(value) - value0) * vy + oy, where t is the identity on
 * a linear axis and log10 on a logarithmic one (NaN, a gap, at or below
 * zero).  key0 and value0 are t of the lower ends of the view: measured from
 * there, samples far from zero (time stamps, a large offset) keep all the
 * precision of a double however deep the zoom. */
struct PixelMapping {
    double key0 = 0, kx = 1, ox = 0, value0 = 0, vy = 1, oy = 0;
    int width = 0, height = 0;
    bool logKey = false, logValue = false;
    bool linear = true;  /* neither axis is logarithmic */
    const QCPAxis *keyAxis = nullptr, *valueAxis = nullptr;

    static PixelMapping of(const QCPAxis *keyAxis, const QCPAxis *valueAxis, const QRect &plotArea);
    static double logOf(double v) { return v > 0 ? std::log10(v) : std::numeric_limits<double>::quiet_NaN(); }
    double x(double key) const { return ((logKey ? logOf(key) : key) - key0) * kx + ox; }
    double y(double value) const { return ((logValue ? logOf(value) : value) - value0) * vy + oy; }
};

/* Draws the traces, in order, onto a fresh canvas of the mapping's size. */
void renderTraces(RasterCanvas &canvas, const QList<const TracePlottable *> &traces, const PixelMapping &mapping);

/* The pen of a trace's line: width and dash pattern of its styles. */
QPen tracePen(const TraceStyle &style);

}  // namespace graph

#endif
