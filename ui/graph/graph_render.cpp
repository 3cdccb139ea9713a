// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_render.cpp - the trace drawing.  Start at renderTraces(): per trace
 * one pass over the samples (scanTrace) maps each to the canvas, feeds the
 * line decimator and the marker mask; then the line is drawn from the groups
 * and the markers are stamped.  Bars take their own pass (drawBars).
 *
 * The pass is a template so that the per-sample loop carries no branches on
 * the style: x or row numbers, step or straight, line and/or markers.
 *
 * An outlined trace (TracePlan::outline) draws its line or bars once more
 * first, a pixel wider on each side, in the outline colour, and stamps a
 * sprite with a rim of it; a line that QPainter draws is outlined round the
 * pixels it drew (drawLine).
 */
#include "graph_render.h"

#include "graph_colour.h"
#include "graph_scan.h"
#include "thread_on_idle_core.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <thread>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

namespace graph {

namespace {

/* Where the axis' coordinates start, pixels per unit of them and where that
 * start lands, from the axis itself, so the traces sit exactly where
 * QCustomPlot puts ticks, grid and other plottables. */
void mapAxis(const QCPAxis *axis, int start, AxisScale &scale, double &c0, double &perCoord, double &offset)
{
    const QCPRange r = axis->range();
    scale = AxisScale::of(axis);
    const double p0 = axis->coordToPixel(r.lower), p1 = axis->coordToPixel(r.upper);
    c0 = r.lower;
    perCoord = (p1 - p0) / (r.upper - r.lower);
    offset = p0 - start;
}

/* Pixels per coordinate that floats carry without loss or overflow. */
bool floatSafe(double perCoord) { return std::abs(perCoord) > 1e-30 && std::abs(perCoord) < 1e30; }

}  // namespace

PixelMapping PixelMapping::of(const QCPAxis *keyAxis, const QCPAxis *valueAxis, const QRect &plotArea)
{
    PixelMapping m;
    m.width = plotArea.width();
    m.height = plotArea.height();
    m.keyAxis = keyAxis;
    m.valueAxis = valueAxis;
    mapAxis(keyAxis, plotArea.left(), m.keyScale, m.key0, m.kx, m.ox);
    mapAxis(valueAxis, plotArea.top(), m.valueScale, m.value0, m.vy, m.oy);
    m.plain = !m.keyScale.log && !m.valueScale.log && m.keyScale.exponent == 0 && m.valueScale.exponent == 0
              && floatSafe(m.kx) && floatSafe(m.vy);
    return m;
}

QPen tracePen(const TraceStyle &style)
{
    const bool thick = style.plot == PLOT_THICK_LINE || style.plot == PLOT_THICK_STEP;
    QPen pen(QColor(opaque(style.rgb)), thick ? 3 : 1);
    static const QList<qreal> dashes[LINE_STYLE_COUNT] = {
        {}, {6, 3}, {1, 2}, {6, 3, 1, 3}, {6, 3, 1, 3, 1, 3}};
    if (style.line > 0 && style.line < LINE_STYLE_COUNT) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern(dashes[style.line]);
    }
    return pen;
}

namespace {

struct Scratch {
    std::vector<int> low, high;
    RasterCanvas marks;  /* an outlined line drawn alone */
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
    PolylineDrawer(QPainter &painter, QSize size)
        : m_painter(painter), m_box(-8, -8, size.width() + 16, size.height() + 16) {}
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

/* Samples that went into the groups on the canvas (a step line feeds two
 * points per sample). */
size_t samplesOnCanvas(std::span<const Group> groups, int width)
{
    size_t points = 0;
    for (const Group &g : groups)
        if (!offCanvas(g, width)) points += size_t(g.last - g.first) / 2 + 1;
    return points;
}

/* Few groups, or many samples each: the spans are exact for the latter and
 * antialiased polylines are cheap and smoother for the former.  What counts
 * is the samples on the canvas: zoomed into a long trace, the few samples
 * in view are drawn as smoothly as a short trace.  An outlined line through
 * QPainter (antialiased, or dashed along a path that may turn at every
 * pixel) is drawn alone first: its outline is then one pixel round the pixels
 * it drew, wherever they are. */
void drawLine(RasterCanvas &canvas, const TracePlottable &trace, const PixelMapping &m, std::span<const Group> groups,
              QRgb outline, Scratch &s)
{
    const TraceStyle &style = trace.style();
    const QPen pen = tracePen(style);
    const bool dense = groups.size() > 4000 || samplesOnCanvas(groups, m.width) >= 4 * groups.size();
    if ((style.line != 0 || !dense) && outline) {
        s.marks.reset(canvas.image().size());
        drawPolylines(s.marks, trace, m, groups, pen, !dense);
        canvas.drawOutlined(s.marks, outline);
        return;
    }
    if (style.line != 0 || !dense) {
        drawPolylines(canvas, trace, m, groups, pen, !dense);
        return;
    }
    const int halfWidth = pen.width() >= 3 ? 1 : 0;
    if (outline) drawSpans(canvas, trace, m, groups, halfWidth + 1, outline);
    drawSpans(canvas, trace, m, groups, halfWidth, opaque(style.rgb));
}

void stampMarkers(RasterCanvas &canvas, const MarkerSprite &sprite, std::span<const uint32_t> stamps)
{
    canvas.stampAll(PlacedSprite(sprite, canvas), stamps, GridMargin);
}

/* The pixels an axis spans over an extent of samples: on a logarithmic
 * axis the part above zero; NaN when nothing of it can show. */
double pixelSpan(const Extent &e, const PixelMapping &m, bool key)
{
    const bool log = key ? m.keyScale.log : m.valueScale.log;
    const double lower = log ? e.lowestPositive : e.lower;
    return key ? std::abs(m.x(e.upper) - m.x(lower)) : std::abs(m.y(e.upper) - m.y(lower));
}

/* Bars are as wide as the mean spacing of the samples, so that neighbours
 * touch, and at most 41 pixels. */
double barWidth(const TracePlottable &trace, const PixelMapping &m, bool vertical)
{
    const Extent &e = vertical ? trace.keyExtent() : trace.valueExtent();
    if (trace.count() < 2 || !e.found) return 7;
    const double spacing = pixelSpan(e, m, vertical) / (trace.count() - 1);
    return std::isfinite(spacing) && spacing > 0 ? std::min(spacing, 41.0) : 7;
}

/* Where bars start: the plot's bottom (or left) edge, or zero; zero on a
 * logarithmic axis lies beyond that edge. */
int barBase(const PixelMapping &m, int plot, int across)
{
    const bool vertical = plot == PLOT_VERTICAL_BARS || plot == PLOT_VERTICAL_BARS_FROM_ZERO;
    const int edge = vertical ? across : -1;
    if (plot != PLOT_VERTICAL_BARS_FROM_ZERO && plot != PLOT_HORIZONTAL_BARS_FROM_ZERO) return edge;
    const double zero = vertical ? m.y(0) : m.x(0);
    return std::isfinite(zero) ? clampedFloor(zero, across) : edge;
}

/* The outline of the bars whose spans per column (row) are low..high and the
 * base: each column's span grown by a pixel each way and joined with its
 * neighbours' spans, so the bars' sides get an edge too. */
void outlineBars(RasterCanvas &canvas, const Scratch &s, int base, bool vertical, uint32_t outline)
{
    const int along = int(s.low.size());
    for (int k = 0; k < along; ++k) {
        int from = INT_MAX, to = INT_MIN;
        for (int n = std::max(k - 1, 0); n <= std::min(k + 1, along - 1); ++n) {
            if (s.low[size_t(n)] > s.high[size_t(n)]) continue;
            from = std::min({from, s.low[size_t(n)], base});
            to = std::max({to, s.high[size_t(n)], base});
        }
        if (from > to) continue;
        if (vertical) canvas.fillRect(k, from - 1, k, to + 1, outline);
        else canvas.fillRect(from - 1, k, to + 1, k, outline);
    }
}

/* Per pixel column (row, for horizontal bars) the union of the bars in it:
 * they all reach the base, so it runs from the base to the farthest end.
 * A bar covers the columns from half its width before its sample to half
 * its width after, both ends included: bars one width apart share a column
 * rather than leave one empty between them. */
void drawBars(RasterCanvas &canvas, const TracePlottable &trace, const PixelMapping &m, Scratch &s, QRgb outline)
{
    const int plot = trace.style().plot;
    const bool vertical = plot == PLOT_VERTICAL_BARS || plot == PLOT_VERTICAL_BARS_FROM_ZERO;
    const int along = vertical ? canvas.width() : canvas.height();
    const int across = vertical ? canvas.height() : canvas.width();
    const int base = barBase(m, plot, across);
    const double half = barWidth(trace, m, vertical) / 2;
    s.low.assign(size_t(along), INT_MAX);
    s.high.assign(size_t(along), INT_MIN);
    for (int i = 0; i < trace.count(); ++i) {
        const double px = m.x(trace.key(i)), py = m.y(trace.value(i));
        if (!(px - px == 0.0) || !(py - py == 0.0)) {  /* a gap, unless a finite sample lies too far for pixels */
            if (std::isnan(px) || std::isnan(py) || !std::isfinite(trace.key(i)) || !std::isfinite(trace.value(i)))
                continue;
        }
        const double a = vertical ? px : py;
        if (!(a >= -half - 1.0 && a < along + half + 1.0)) continue;
        const int end = clampedFloor(vertical ? py : px, across);
        const int from = std::max(clampedFloor(a - half, along), 0);
        const int to = std::min(clampedFloor(a + half, along), along - 1);
        for (int k = from; k <= to; ++k) {
            s.low[size_t(k)] = std::min(s.low[size_t(k)], end);
            s.high[size_t(k)] = std::max(s.high[size_t(k)], end);
        }
    }
    if (outline) outlineBars(canvas, s, base, vertical, outline);
    const uint32_t colour = opaque(trace.style().rgb);
    for (int k = 0; k < along; ++k) {
        if (s.low[size_t(k)] > s.high[size_t(k)]) continue;
        const int from = std::min(s.low[size_t(k)], base), to = std::max(s.high[size_t(k)], base);
        if (vertical) canvas.fillRect(k, from, k, to, colour);
        else canvas.fillRect(from, k, to, k, colour);
    }
}

/* Marks crowd into a band where more samples than pixel columns share the
 * trace's stretch of the x axis; there they are drawn a size smaller. */
MarkSize markSizeFor(const TracePlottable &trace, const PixelMapping &m)
{
    const Extent &e = trace.keyExtent();
    if (trace.count() < 2 || !e.found) return MarkSize::Normal;
    const double span = pixelSpan(e, m, true);
    return std::isfinite(span) && trace.count() > std::max(span, 1.0) ? MarkSize::Crowded : MarkSize::Normal;
}

/* What one trace needs from the sample pass, decided on the GUI thread
 * (the sprite cache is not shared with the scanning thread). */
struct TracePlan {
    const MarkerSprite *sprite = nullptr;
    ScanRequest request;
    QRgb outline = 0;  /* none */
    bool bars = false, scanned = false;
};

TracePlan planTrace(const TracePlottable &trace, const PixelMapping &m, const TraceBackdrop &backdrop)
{
    const TraceStyle &style = trace.style();
    TracePlan plan;
    plan.outline = backdrop.outlineFor(style.rgb);
    plan.bars = !style.drawsLine() && !style.drawsMarkers();
    plan.sprite = style.drawsMarkers() ? &markerSprite(style.point, style.rgb, markSizeFor(trace, m), plan.outline)
                                       : nullptr;
    if (plan.sprite && plan.sprite->empty()) plan.sprite = nullptr;
    plan.request.line = style.drawsLine();
    plan.request.step = style.plot == PLOT_THICK_STEP || style.plot == PLOT_THIN_STEP;
    plan.request.markerReach = plan.sprite ? plan.sprite->reach : -1;
    plan.scanned = plan.request.line || plan.sprite;
    return plan;
}

void drawScanned(RasterCanvas &canvas, const TracePlottable &trace, const PixelMapping &m, const TracePlan &plan,
                 const ScanResult &scan, Scratch &s)
{
    if (plan.request.line) drawLine(canvas, trace, m, scan.groups(), plan.outline, s);
    if (plan.sprite) stampMarkers(canvas, *plan.sprite, scan.stamps());
}

/* The sample passes of all traces on two threads while the GUI thread draws
 * each trace, in order, as soon as its pass is done.  The passes take longer
 * than the drawing, so rather than wait for a pass the GUI thread does the
 * next one not yet taken: a frame takes about half its work's time on two
 * cores.  Small frames are not worth a thread. */
class ScanPipeline {
public:
    ScanPipeline(const QList<const TracePlottable *> &traces, const std::vector<TracePlan> &plans,
                 const PixelMapping &m, std::vector<ScanResult> &results, MarkerMask (&masks)[2])
        : m_traces(traces), m_plans(plans), m_mapping(m), m_results(results), m_masks(masks),
          m_done(new std::atomic<bool>[size_t(traces.size())]())
    {
        qsizetype samples = 0;
        for (const TracePlottable *trace : traces) samples += trace->count();
        if (samples >= twoThreadsFrom) m_thread = threadOnIdleCore([this] { while (scanNext(m_masks[1])) {} });
    }
    ~ScanPipeline()
    {
        if (m_thread.joinable()) m_thread.join();
    }
    const ScanResult &waitFor(int index)
    {
        std::atomic<bool> &done = m_done[size_t(index)];
        while (!done.load(std::memory_order_acquire))
            if (!scanNext(m_masks[0])) done.wait(false, std::memory_order_acquire);
        return m_results[size_t(index)];
    }

private:
    /* Takes the next pass not yet taken and does it; false when none is left. */
    bool scanNext(MarkerMask &mask)
    {
        const int k = m_next.fetch_add(1, std::memory_order_relaxed);
        if (k >= int(m_traces.size())) return false;
        if (m_plans[size_t(k)].scanned)
            scanTrace(*m_traces[k], m_mapping, m_plans[size_t(k)].request, m_results[size_t(k)], mask);
        m_done[size_t(k)].store(true, std::memory_order_release);
        m_done[size_t(k)].notify_one();
        return true;
    }

    const QList<const TracePlottable *> &m_traces;
    const std::vector<TracePlan> &m_plans;
    const PixelMapping &m_mapping;
    std::vector<ScanResult> &m_results;
    MarkerMask (&m_masks)[2];  /* the GUI thread's, the helper's */
    std::unique_ptr<std::atomic<bool>[]> m_done;
    std::atomic<int> m_next{0};
    std::thread m_thread;
};

}  // namespace

qsizetype twoThreadsFrom = 50000;

void renderTraces(RasterCanvas &canvas, const QList<const TracePlottable *> &traces, const PixelMapping &mapping,
                  const TraceBackdrop &backdrop)
{
    /* Grown once, reused: frames are drawn on the GUI thread only. */
    static std::vector<ScanResult> results;
    static MarkerMask masks[2];
    static Scratch scratch;
    canvas.reset(QSize(mapping.width, mapping.height));
    if (results.size() < size_t(traces.size())) results.resize(size_t(traces.size()));
    std::vector<TracePlan> plans;
    for (const TracePlottable *trace : traces) plans.push_back(planTrace(*trace, mapping, backdrop));
    ScanPipeline pipeline(traces, plans, mapping, results, masks);
    for (int k = 0; k < int(traces.size()); ++k) {
        const ScanResult &scan = pipeline.waitFor(k);
        if (plans[size_t(k)].bars) drawBars(canvas, *traces[k], mapping, scratch, plans[size_t(k)].outline);
        else if (plans[size_t(k)].scanned) drawScanned(canvas, *traces[k], mapping, plans[size_t(k)], scan, scratch);
    }
}

}  // namespace graph
