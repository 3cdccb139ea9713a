// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_trace.cpp - the trace plottable: its samples (a copy, or borrowed), the ranges
 * QCustomPlot asks for, hit testing, the legend icon, and the draw() that
 * hands the whole layer's traces to the renderer and blits the result.
 */
#include "graph_trace.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "graph_colour.h"
#include "graph_marker.h"
#include "graph_outline.h"
#include "graph_palette.h"
#include "graph_render.h"
#include "graph_scale.h"

namespace graph {

// Styles missing from this list count as having no line, so drawLegendIcon gives them a marker or,
// failing that, a bar.
bool TraceStyle::drawsLine() const
{
    switch (plot) {
    case PLOT_THIN_LINE: case PLOT_CONNECTED_POINTS: case PLOT_THICK_LINE: case PLOT_THICK_STEP: case PLOT_THIN_STEP:
        return true;
    default: return false;
    }
}

// Callers must pass finite values: a NaN taken first would stay in both bounds, since every later
// comparison with it is false.
void Extent::include(double v)
{
    // Tested apart from the bounds, so the very first value counts here too; zero and negative
    // values never do.
    if (v > 0 && v < lowestPositive) lowestPositive = v;
    if (!found) {
        lower = upper = v;
        found = true;
    } else if (v < lower) {
        lower = v;
    } else if (v > upper) {
        upper = v;
    }
}

void Extent::include(const Extent &other)
{
    // An empty extent's bounds are not data and must not widen this one.
    if (!other.found) return;
    include(other.lower);
    include(other.upper);
    // The two bounds alone can miss this: merging -5 to 10 with a lowest positive of 0.1 would
    // otherwise offer only 10.
    lowestPositive = std::min(lowestPositive, other.lowestPositive);
}

// Unless use is Copy, the pointers are kept as given, so the caller's arrays must outlive the
// plottable. A null x is allowed; a null y or a count below 1 takes no samples at all.
TracePlottable::TracePlottable(QCPAxis *keyAxis, QCPAxis *valueAxis, const double *x, const double *y,
                               int count, const TraceStyle &style, SampleUse use)
    : QCPAbstractPlottable(keyAxis, valueAxis), m_style(style)
{
    if (y && count > 0) {
        m_count = count;
        m_x = x;
        m_y = y;
        if (use == SampleUse::Copy) {
            m_ownY.assign(y, y + count);
            m_y = m_ownY.data();
            if (x) m_ownX.assign(x, x + count);
            if (x) m_x = m_ownX.data();
        }
    }
    // Must follow the pointer setup above, since it reads the samples through m_x and m_y.
    m_summary = summarizeSamples(m_x, m_y, m_count);
    const QColor colour(opaque(m_style.rgb));
    setPen(QPen(colour));
    setBrush(colour);
}

// A sample counts only when both coordinates are finite; without an x array, y alone decides.
bool TracePlottable::finiteAt(int i) const
{
    return std::isfinite(m_y[i]) && (!m_x || std::isfinite(m_x[i]));
}

namespace {

// Zero belongs to neither the positive nor the negative domain.
bool inDomain(double v, QCP::SignDomain domain)
{
    return domain == QCP::sdBoth || (domain == QCP::sdPositive ? v > 0 : v < 0);
}

QCPRange rangeOf(const Extent &extent, bool &found)
{
    found = extent.found;
    return found ? QCPRange(extent.lower, extent.upper) : QCPRange();
}

}  // namespace

// Without a sign restriction the stored extent answers at once; a restricted domain needs a pass
// over the samples.
QCPRange TracePlottable::getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain) const
{
    if (inSignDomain == QCP::sdBoth) return rangeOf(keyExtent(), foundRange);
    Extent extent;
    for (int i = 0; i < count(); ++i)
        if (finiteAt(i) && inDomain(key(i), inSignDomain)) extent.include(key(i));
    return rangeOf(extent, foundRange);
}

QCPRange TracePlottable::getValueRange(bool &foundRange, QCP::SignDomain inSignDomain,
                                       const QCPRange &inKeyRange) const
{
    // A default range, 0 to 0, stands for no limit on the keys.
    const bool allKeys = inKeyRange == QCPRange();
    if (inSignDomain == QCP::sdBoth && allKeys) return rangeOf(valueExtent(), foundRange);
    Extent extent;
    for (int i = 0; i < count(); ++i) {
        if (!finiteAt(i) || !inDomain(value(i), inSignDomain)) continue;
        if (allKeys || inKeyRange.contains(key(i))) extent.include(value(i));
    }
    return rangeOf(extent, foundRange);
}

// Returns the distance in pixels to the nearest finite sample, or -1 for no hit. The line between
// samples is not tested, so a click midway between two distant points reports a large distance.
double TracePlottable::selectTest(const QPointF &pos, bool onlySelectable, QVariant *details) const
{
    Q_UNUSED(details)
    if ((onlySelectable && mSelectable == QCP::stNone) || !mKeyAxis || !mValueAxis) return -1;
    if (!mKeyAxis->axisRect()->rect().contains(pos.toPoint())) return -1;
    const AxisScale keys = AxisScale::of(mKeyAxis), values = AxisScale::of(mValueAxis);
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < count(); ++i) {
        if (!finiteAt(i)) continue;
        const QPointF p = coordsToPixels(keys.coord(key(i)), values.coord(value(i)));
        // The argument order matters: std::min keeps best when the new distance is NaN, so a
        // sample without a usable pixel position cannot spoil the result.
        best = std::min(best, QLineF(p, pos).length());
    }
    return best == std::numeric_limits<double>::max() ? -1 : best;
}

QList<const TracePlottable *> TracePlottable::visibleTracesOnLayer() const
{
    QList<const TracePlottable *> traces;
    if (!layer()) return traces;
    for (QCPLayerable *layerable : layer()->children()) {
        const auto *trace = dynamic_cast<const TracePlottable *>(layerable);
        if (trace && trace->realVisibility() && trace->keyAxis() && trace->valueAxis())
            traces.append(trace);
    }
    return traces;
}

void TracePlottable::draw(QCPPainter *painter)
{
    const QList<const TracePlottable *> traces = visibleTracesOnLayer();
    // The first visible trace draws for the whole layer and the others return here. If it is
    // hidden, the next visible one takes over the job.
    if (traces.isEmpty() || traces.first() != this) return;
    const QRect area = clipRect();
    if (area.isEmpty()) return;
    static RasterCanvas canvas;  /* reused: drawing happens on the GUI thread only */
    renderTraces(canvas, traces, PixelMapping::of(keyAxis(), valueAxis(), area), traceBackdrop(parentPlot()));
    blitOnPixelGrid(painter, area.topLeft(), canvas.image());
}

/* QCustomPlot shifts its painter by half a pixel for aliased drawing; the
 * canvas already is pixels, so it goes on whole pixels. */
void TracePlottable::blitOnPixelGrid(QCPPainter *painter, QPoint topLeft, const QImage &image)
{
    // Only a pure shift is snapped; under scaling or rotation the image has to follow the
    // painter's full transform.
    const QTransform transform = painter->transform();
    if (transform.type() != QTransform::TxTranslate) {
        painter->drawImage(topLeft, image);
        return;
    }
    painter->save();
    // Rounds the shift down, so 10.5 becomes 10.
    painter->setTransform(QTransform::fromTranslate(std::floor(transform.dx()), std::floor(transform.dy())));
    painter->drawImage(topLeft, image);
    painter->restore();
}

/* Outlined as the trace's marks are (graph_outline.h): the legend stands on
 * the plot's background. */
void TracePlottable::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    const QColor colour(opaque(m_style.rgb));
    const QRgb rgbOutline = traceBackdrop(parentPlot()).outlineFor(m_style.rgb);
    const QColor outline = rgbOutline ? QColor(rgbOutline) : QColor();
    // The middle of a pixel: 20.3 becomes 20.5.
    const QPointF centre(std::floor(rect.center().x()) + 0.5, std::floor(rect.center().y()) + 0.5);
    if (!visible()) painter->setOpacity(0.3);  /* hidden: a faded entry, restored by the legend item */
    if (m_style.drawsLine()) {
        /* The icon is clipped to rect (whose right edge lies past its last
         * pixel): the line's caps stop a pixel short of it, for the outline's ends. */
        const double inset = outline.isValid() ? 1 + tracePen(m_style).widthF() / 2 : 0;
        // With an outline and a pen 1 wide, inset is 1.5: the line starts 1.5 after the left edge
        // and ends 2.5 before the right one.
        const QLineF line(rect.left() + inset, centre.y(), rect.right() - (inset ? inset + 1 : 0), centre.y());
        if (outline.isValid()) {
            // The outline goes down first, so that the trace's own pen covers its middle and
            // leaves just the rim showing.
            painter->setPen(outlinePen(tracePen(m_style), outline));
            painter->drawLine(line);
        }
        painter->setPen(tracePen(m_style));
        painter->drawLine(line);
    } else if (!m_style.drawsMarkers()) {
        // The middle third of the icon: 10 pixels of a width of 30.
        const QRectF bar = rect.adjusted(rect.width() / 3, 2, -rect.width() / 3, -2);
        if (outline.isValid()) painter->fillRect(bar.adjusted(-1, -1, 1, 1), outline);
        painter->fillRect(bar, colour);
    }
    // Drawn last, so that a style with both line and markers shows its marker on top.
    if (m_style.drawsMarkers()) paintMarker(*painter, m_style.point, centre, colour, MarkSize::Normal, outline);
}

}  // namespace graph
