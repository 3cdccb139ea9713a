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

/* The mappings the sample pass is instantiated with. */
struct LinearMap {
    double kx, ox, vy, oy;
    double x(double key) const { return key * kx + ox; }
    double y(double value) const { return value * vy + oy; }
};
struct AxisMap {
    const PixelMapping *m;
    double x(double key) const { return m->x(key); }
    double y(double value) const { return m->y(value); }
};

/* Consecutive samples in one pixel column: the first and last, and the
 * lowest (a) and highest (b) on screen.  Indices order a and b. */
struct Group {
    double fx, fy, lx, ly, ax, ay, bx, by;
    int column, fi, li, ai, bi;
    bool joined;  /* a segment joins the previous group's last sample to our first */
};

enum : int { LeftOfCanvas = INT_MIN / 2, RightOfCanvas = INT_MAX / 2 };

/* Everything left (or right) of the canvas is one group: a segment between
 * two such samples cannot be seen, only the ones that enter or leave. */
class Decimator {
public:
    Decimator(int width, std::vector<Group> &out) : m_width(width), m_out(out) { out.clear(); }
    void gap()
    {
        flush();
        m_join = false;
    }
    void add(double px, double py, int index)
    {
        const int column = columnOf(px);
        if (m_open && column == m_group.column) {
            m_group.lx = px, m_group.ly = py, m_group.li = index;
            if (py < m_group.ay) m_group.ax = px, m_group.ay = py, m_group.ai = index;
            else if (py > m_group.by) m_group.bx = px, m_group.by = py, m_group.bi = index;
            return;
        }
        flush();
        m_group = Group{px, py, px, py, px, py, px, py, column, index, index, index, index, m_join};
        m_open = m_join = true;
    }
    void finish() { flush(); }

private:
    int columnOf(double px) const
    {
        if (px < -2.0) return LeftOfCanvas;
        if (px >= m_width + 2.0) return RightOfCanvas;
        return int(px + 2.0) - 2;
    }
    void flush()
    {
        if (m_open) m_out.push_back(m_group);
        m_open = false;
    }

    int m_width;
    std::vector<Group> &m_out;
    Group m_group{};
    bool m_open = false, m_join = false;
};

/* One bit per pixel of the canvas grown by the sprite's reach: a marker is
 * stamped once per pixel it lands on. */
class MarkerMask {
public:
    MarkerMask(int width, int height, int reach, std::vector<uint64_t> &bits, std::vector<uint32_t> &stamps)
        : m_reach(reach), m_width(width + 2 * reach), m_height(height + 2 * reach), m_bits(bits),
          m_stamps(stamps)
    {
        bits.assign((size_t(m_width) * size_t(m_height) + 63) / 64, 0);
        stamps.clear();
    }
    void visit(double px, double py)
    {
        const double fx = px + m_reach, fy = py + m_reach;
        if (!(fx >= 0.0 && fx < m_width && fy >= 0.0 && fy < m_height)) return;
        const uint32_t mx = uint32_t(fx), my = uint32_t(fy);
        const size_t bit = size_t(my) * size_t(m_width) + mx;
        uint64_t &word = m_bits[bit >> 6];
        const uint64_t mask = uint64_t(1) << (bit & 63);
        if (word & mask) return;
        word |= mask;
        m_stamps.push_back(mx | (my << 16));
    }
    int reach() const { return m_reach; }

private:
    int m_reach, m_width, m_height;
    std::vector<uint64_t> &m_bits;
    std::vector<uint32_t> &m_stamps;
};

struct Scratch {
    std::vector<Group> groups;
    std::vector<uint64_t> maskBits;
    std::vector<uint32_t> stamps;
    std::vector<int> low, high;
};

/* The one pass over a trace's samples.  Non-finite samples are gaps.  A step
 * line goes across at the old value, then up or down to the new one. */
template <class Map, bool XData, bool Step, bool Lines, bool Markers>
void scanTrace(const float *xs, const float *ys, int n, const Map &map, Decimator &lines, MarkerMask &markers)
{
    bool joined = false;
    double previousY = 0;
    for (int i = 0; i < n; ++i) {
        const double px = map.x(XData ? double(xs[i]) : double(i));
        const double py = map.y(double(ys[i]));
        if (!(px - px == 0.0) || !(py - py == 0.0)) {
            if constexpr (Lines) lines.gap();
            joined = false;
            continue;
        }
        if constexpr (Lines) {
            if (Step && joined) lines.add(px, previousY, 2 * i);
            lines.add(px, py, 2 * i + 1);
        }
        if constexpr (Markers) markers.visit(px, py);
        previousY = py;
        joined = true;
    }
    if constexpr (Lines) lines.finish();
}

template <class Map, bool Step, bool Lines, bool Markers>
void scanEitherX(const TracePlottable &trace, const Map &map, Decimator &lines, MarkerMask &markers)
{
    if (trace.hasX())
        scanTrace<Map, true, Step, Lines, Markers>(trace.xData(), trace.yData(), trace.count(), map, lines, markers);
    else
        scanTrace<Map, false, Step, Lines, Markers>(nullptr, trace.yData(), trace.count(), map, lines, markers);
}

template <class Map>
void scanStyle(const TracePlottable &trace, const Map &map, bool line, bool step, bool marks,
               Decimator &lines, MarkerMask &markers)
{
    if (step) scanEitherX<Map, true, true, false>(trace, map, lines, markers);
    else if (line && marks) scanEitherX<Map, false, true, true>(trace, map, lines, markers);
    else if (line) scanEitherX<Map, false, true, false>(trace, map, lines, markers);
    else scanEitherX<Map, false, false, true>(trace, map, lines, markers);
}

void scan(const TracePlottable &trace, const PixelMapping &m, bool line, bool step, bool marks,
          Decimator &lines, MarkerMask &markers)
{
    if (m.linear) scanStyle(trace, LinearMap{m.kx, m.ox, m.vy, m.oy}, line, step, marks, lines, markers);
    else scanStyle(trace, AxisMap{&m}, line, step, marks, lines, markers);
}

bool onCanvasColumn(int column) { return column != LeftOfCanvas && column != RightOfCanvas; }

/* Dense lines: each group is a vertical span, each join a column-span segment. */
void drawSpans(RasterCanvas &canvas, const std::vector<Group> &groups, int halfWidth, uint32_t colour)
{
    const Group *previous = nullptr;
    for (const Group &g : groups) {
        if (g.joined && previous)
            canvas.drawSegment(previous->lx, previous->ly, g.fx, g.fy, halfWidth, colour);
        if (onCanvasColumn(g.column))
            canvas.fillRect(g.column - halfWidth, clampedFloor(g.ay, canvas.height()) - halfWidth,
                            g.column + halfWidth, clampedFloor(g.by, canvas.height()) + halfWidth, colour);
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

void drawPolylines(RasterCanvas &canvas, const std::vector<Group> &groups, const QPen &pen, bool antialias)
{
    QPainter painter(&canvas.imageForPainting());
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    painter.setPen(pen);
    PolylineDrawer drawer(painter, canvas.image().size());
    for (const Group &g : groups) {
        if (!g.joined) drawer.breakLine();
        drawer.lineTo(QPointF(g.fx, g.fy));
        if (onCanvasColumn(g.column)) {
            const bool lowFirst = g.ai < g.bi;
            const int i1 = lowFirst ? g.ai : g.bi, i2 = lowFirst ? g.bi : g.ai;
            const QPointF p1 = lowFirst ? QPointF(g.ax, g.ay) : QPointF(g.bx, g.by);
            const QPointF p2 = lowFirst ? QPointF(g.bx, g.by) : QPointF(g.ax, g.ay);
            if (i1 != g.fi && i1 != g.li) drawer.lineTo(p1);
            if (i2 != g.fi && i2 != g.li && i2 != i1) drawer.lineTo(p2);
        }
        if (g.li != g.fi) drawer.lineTo(QPointF(g.lx, g.ly));
    }
}

/* Few groups, or many samples each: the spans are exact for the latter and
 * antialiased polylines are cheap and smoother for the former. */
void drawLine(RasterCanvas &canvas, const TracePlottable &trace, const std::vector<Group> &groups)
{
    const TraceStyle &style = trace.style();
    const QPen pen = tracePen(style);
    const bool dense = groups.size() > 4000 || size_t(trace.count()) >= 4 * groups.size();
    if (style.line != 0 || !dense) {
        drawPolylines(canvas, groups, pen, !dense);
        return;
    }
    drawSpans(canvas, groups, pen.width() >= 3 ? 1 : 0, 0xff000000u | style.rgb);
}

void stampMarkers(RasterCanvas &canvas, const MarkerSprite &sprite, const std::vector<uint32_t> &stamps, int reach)
{
    for (uint32_t s : stamps) canvas.stamp(sprite, int(s & 0xffffu) - reach, int(s >> 16) - reach);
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
    const bool line = style.drawsLine(), step = style.plot == ThickStep || style.plot == ThinStep;
    if (!line && !sprite) return;
    Decimator lines(m.width, s.groups);
    MarkerMask markers(m.width, m.height, sprite ? sprite->reach + 1 : 0, s.maskBits, s.stamps);
    scan(trace, m, line, step, sprite != nullptr, lines, markers);
    if (line) drawLine(canvas, trace, s.groups);
    if (sprite) stampMarkers(canvas, *sprite, s.stamps, markers.reach());
}

}  // namespace

void renderTraces(RasterCanvas &canvas, const QList<const TracePlottable *> &traces, const PixelMapping &mapping)
{
    static Scratch scratch;  /* grown once, reused: drawing happens on the GUI thread only */
    canvas.reset(QSize(mapping.width, mapping.height));
    for (const TracePlottable *trace : traces) renderTrace(canvas, *trace, mapping, scratch);
}

}  // namespace graph
