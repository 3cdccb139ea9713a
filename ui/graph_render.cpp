/*
 * graph_render.cpp - the trace drawing.  Start at renderTraces(): per trace
 * one pass over the samples (scanTrace) maps each to the canvas, feeds the
 * line decimator and the marker mask; then the line is drawn from the groups
 * and the markers are stamped.  Bars take their own pass (drawBars).
 *
 * The pass is a template so that the per-sample loop carries no branches on
 * the style: x or row numbers, step or straight, line and/or markers.
 */
#include "graph_render.h"

#include "graph_scan.h"

#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace graph {

PixelMapping PixelMapping::of(const QCPAxis *keyAxis, const QCPAxis *valueAxis, const QRect &plotArea)
{
    PixelMapping m;
    m.width = plotArea.width();
    m.height = plotArea.height();
    m.keyAxis = keyAxis;
    m.valueAxis = valueAxis;
    m.origin = plotArea.topLeft();
    m.linear = keyAxis->scaleType() == QCPAxis::stLinear && valueAxis->scaleType() == QCPAxis::stLinear;
    if (m.linear) {
        /* Derived from the axes themselves, so the traces sit exactly where
         * QCustomPlot puts ticks, grid and other plottables. */
        const QCPRange k = keyAxis->range(), v = valueAxis->range();
        const double k0 = keyAxis->coordToPixel(k.lower), k1 = keyAxis->coordToPixel(k.upper);
        const double v0 = valueAxis->coordToPixel(v.lower), v1 = valueAxis->coordToPixel(v.upper);
        m.kx = (k1 - k0) / k.size();
        m.ox = k0 - k.lower * m.kx - plotArea.left();
        m.vy = (v1 - v0) / v.size();
        m.oy = v0 - v.lower * m.vy - plotArea.top();
    }
    return m;
}

QPen tracePen(const TraceStyle &style)
{
    const bool thick = style.plot == ThickLine || style.plot == ThickStep;
    QPen pen(QColor(QRgb(0xff000000u | style.rgb)), thick ? 3 : 1);
    static const QList<qreal> dashes[LineStyleCount] = {
        {}, {6, 3}, {1, 2}, {6, 3, 1, 3}, {6, 3, 1, 3, 1, 3}};
    if (style.line > 0 && style.line < LineStyleCount) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes[style.line]);
    }
    return pen;
}

namespace {

struct Scratch {
    ScanResult scan;
    std::vector<int> low, high;
};

/* Dense lines: each group is a vertical span, each join a column-span
 * segment between the exact positions of the points it joins. */
void drawSpans(RasterCanvas &canvas, const TracePlottable &trace, const PixelMapping &m,
               std::span<const Group> groups, int halfWidth, uint32_t colour)
{
    const Group *previous = nullptr;
    for (const Group &g : groups) {
        if (g.joined && previous) {
            const QPointF from = pointPosition(trace, m, previous->last), to = pointPosition(trace, m, g.first);
            canvas.drawSegment(from.x(), from.y(), to.x(), to.y(), halfWidth, colour);
        }
        canvas.fillRect(g.column - halfWidth, g.low - halfWidth, g.column + halfWidth, g.high + halfWidth, colour);
        previous = &g;
    }
}

/* Liang-Barsky clipping of the segment p-q to box; false if nothing is left. */
bool clipSegment(QPointF &p, QPointF &q, const QRectF &box)
{
    double t0 = 0, t1 = 1;
    const double dx = q.x() - p.x(), dy = q.y() - p.y();
    const double edges[4][2] = {{-dx, p.x() - box.left()}, {dx, box.right() - p.x()},
                                {-dy, p.y() - box.top()}, {dy, box.bottom() - p.y()}};
    for (const auto &e : edges) {
        if (e[0] == 0) {
            if (e[1] < 0) return false;
            continue;
        }
        const double t = e[1] / e[0];
        if (e[0] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const QPointF start = p;
    p = start + QPointF(dx, dy) * t0;
    q = start + QPointF(dx, dy) * t1;
    return true;
}

/* Builds polylines from the groups, clipped near the canvas (the raster
 * engine dislikes coordinates far outside it), and draws them. */
class PolylineDrawer {
public:
    PolylineDrawer(QPainter &painter, QSize size) : m_painter(painter), m_box(-8, -8, size.width() + 16, size.height() + 16) {}
    ~PolylineDrawer() { endRun(); }
    void breakLine()
    {
        endRun();
        m_haveLast = false;
    }
    /* Points sit on pixel centres, as in the dense drawing: level and
     * upright stretches stay crisp under antialiasing. */
    void lineTo(QPointF q)
    {
        q = QPointF(std::floor(q.x()) + 0.5, std::floor(q.y()) + 0.5);
        if (m_haveLast) segment(m_last, q);
        m_last = q;
        m_haveLast = true;
    }

private:
    void segment(QPointF p, QPointF q)
    {
        const QPointF end = q;
        if (!clipSegment(p, q, m_box)) {
            endRun();
            return;
        }
        if (m_run.isEmpty() || m_run.last() != p) {
            endRun();
            m_run.append(p);
        }
        m_run.append(q);
        if (q != end) endRun();
    }
    void endRun()
    {
        if (m_run.size() >= 2) m_painter.drawPolyline(m_run);
        m_run.clear();
    }

    QPainter &m_painter;
    QRectF m_box;
    QPolygonF m_run;
    QPointF m_last;
    bool m_haveLast = false;
};

void drawPolylines(RasterCanvas &canvas, const TracePlottable &trace, const PixelMapping &m,
                   std::span<const Group> groups, const QPen &pen, bool antialias)
{
    QPainter painter(&canvas.imageForPainting());
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setPen(pen);
    PolylineDrawer drawer(painter, canvas.image().size());
    auto at = [&](int point) { return pointPosition(trace, m, point); };
    for (const Group &g : groups) {
        if (!g.joined) drawer.breakLine();
        drawer.lineTo(at(g.first));
        if (!offCanvas(g, m.width)) {
            const int p1 = std::min(g.lowAt, g.highAt), p2 = std::max(g.lowAt, g.highAt);
            if (p1 != g.first && p1 != g.last) drawer.lineTo(at(p1));
            if (p2 != g.first && p2 != g.last && p2 != p1) drawer.lineTo(at(p2));
        }
        if (g.last != g.first) drawer.lineTo(at(g.last));
    }
}

/* Few groups, or many samples each: the spans are exact for the latter and
 * antialiased polylines are cheap and smoother for the former. */
void drawLine(RasterCanvas &canvas, const TracePlottable &trace, const PixelMapping &m, std::span<const Group> groups)
{
    const TraceStyle &style = trace.style();
    const QPen pen = tracePen(style);
    const bool dense = groups.size() > 4000 || size_t(trace.count()) >= 4 * groups.size();
    if (style.line != 0 || !dense) {
        drawPolylines(canvas, trace, m, groups, pen, !dense);
        return;
    }
    drawSpans(canvas, trace, m, groups, pen.width() >= 3 ? 1 : 0, 0xff000000u | style.rgb);
}

void stampMarkers(RasterCanvas &canvas, const MarkerSprite &sprite, std::span<const uint32_t> stamps)
{
    canvas.stampAll(PlacedSprite(sprite, canvas), stamps, GridMargin);
}

/* Bars are 80% of the mean spacing of the samples, 1 to 41 pixels. */
int barThickness(const TracePlottable &trace, const PixelMapping &m, bool vertical)
{
    const Extent &e = vertical ? trace.keyExtent() : trace.valueExtent();
    if (trace.count() < 2 || !e.found || e.upper == e.lower) return 7;
    const double span = vertical ? std::abs(m.x(e.upper) - m.x(e.lower)) : std::abs(m.y(e.upper) - m.y(e.lower));
    const double spacing = span / (trace.count() - 1);
    return std::clamp(int(spacing * 0.8), 1, 41);
}

/* Per pixel column (row, for horizontal bars) the union of the bars in it:
 * they all reach the base, so it runs from the base to the farthest end. */
void drawBars(RasterCanvas &canvas, const TracePlottable &trace, const PixelMapping &m, Scratch &s)
{
    const int plot = trace.style().plot;
    const bool vertical = plot == VerticalBars || plot == VerticalBarsFromZero;
    const int along = vertical ? canvas.width() : canvas.height();
    const int across = vertical ? canvas.height() : canvas.width();
    int base = vertical ? across : -1;
    if (plot == VerticalBarsFromZero) base = clampedFloor(m.y(0), across);
    if (plot == HorizontalBarsFromZero) base = clampedFloor(m.x(0), across);
    const int thickness = barThickness(trace, m, vertical);
    s.low.assign(size_t(along), INT_MAX);
    s.high.assign(size_t(along), INT_MIN);
    for (int i = 0; i < trace.count(); ++i) {
        const double px = m.x(trace.key(i)), py = m.y(trace.value(i));
        if (!(px - px == 0.0) || !(py - py == 0.0)) continue;
        const double a = vertical ? px : py;
        if (!(a >= -thickness - 1.0 && a < along + thickness + 1.0)) continue;
        const int centre = clampedFloor(a, along), end = clampedFloor(vertical ? py : px, across);
        const int from = std::max(centre - (thickness - 1) / 2, 0), to = std::min(centre + thickness / 2, along - 1);
        for (int k = from; k <= to; ++k) {
            s.low[size_t(k)] = std::min(s.low[size_t(k)], end);
            s.high[size_t(k)] = std::max(s.high[size_t(k)], end);
        }
    }
    const uint32_t colour = 0xff000000u | trace.style().rgb;
    for (int k = 0; k < along; ++k) {
        if (s.low[size_t(k)] > s.high[size_t(k)]) continue;
        const int from = std::min(s.low[size_t(k)], base), to = std::max(s.high[size_t(k)], base);
        if (vertical) canvas.fillRect(k, from, k, to, colour);
        else canvas.fillRect(from, k, to, k, colour);
    }
}

void renderTrace(RasterCanvas &canvas, const TracePlottable &trace, const PixelMapping &m, Scratch &s)
{
    const TraceStyle &style = trace.style();
    if (!style.drawsLine() && !style.drawsMarkers()) {
        drawBars(canvas, trace, m, s);
        return;
    }
    const MarkerSprite *sprite = style.drawsMarkers() ? &markerSprite(style.point, style.rgb) : nullptr;
    if (sprite && sprite->empty()) sprite = nullptr;
    ScanRequest request;
    request.line = style.drawsLine();
    request.step = style.plot == ThickStep || style.plot == ThinStep;
    request.markerReach = sprite ? sprite->reach : -1;
    if (!request.line && !sprite) return;
    scanTrace(trace, m, request, s.scan);
    if (request.line) drawLine(canvas, trace, m, s.scan.groups());
    if (sprite) stampMarkers(canvas, *sprite, s.scan.stamps());
}

}  // namespace

void renderTraces(RasterCanvas &canvas, const QList<const TracePlottable *> &traces, const PixelMapping &mapping)
{
    static Scratch scratch;  /* grown once, reused: drawing happens on the GUI thread only */
    canvas.reset(QSize(mapping.width, mapping.height));
    for (const TracePlottable *trace : traces) renderTrace(canvas, *trace, mapping, scratch);
}

}  // namespace graph
