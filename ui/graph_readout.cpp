/*
 * graph_readout.cpp - the nearest-sample search behind the graph's readout.
 * Start at SampleFinder::nearest; walkOutward is the whole idea.
 *
 * Cost per search: the samples whose x lies within the best distance found
 * so far of the cursor's x, on every visible trace; the reach (a few tens of
 * pixels) bounds it from the start and every closer sample narrows it.
 */
#include "graph_readout.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "graph_trace.h"

namespace graph {

namespace {

/* One search across traces: the cursor, the best so far, the trace walked. */
struct Search {
    QPointF cursor;
    double bestSquared = 0;
    NearestSample best;
    const TracePlottable *trace = nullptr;
    int traceIndex = -1;
    QRectF area;
    double cursorKeyPixel = 0;
};

/* Whether a sample at this key could still beat the best: its distance
 * along the key axis alone is a lower bound of its screen distance. */
bool withinReach(const Search &s, double key)
{
    const double along = s.trace->keyAxis()->coordToPixel(key) - s.cursorKeyPixel;
    return along * along < s.bestSquared;
}

void consider(Search &s, int row, double key)
{
    const double value = s.trace->value(row);
    if (!std::isfinite(value)) return;
    const QPointF pixel = s.trace->coordsToPixels(key, value);
    if (!s.area.contains(pixel)) return;  /* clipped away: the user cannot see it */
    const QPointF d = pixel - s.cursor;
    const double squared = d.x() * d.x() + d.y() * d.y();
    if (squared >= s.bestSquared) return;
    s.bestSquared = squared;
    s.best = NearestSample{s.traceIndex, row, key, value, pixel};
}

/* Walks positions of a key-sorted sequence away from start on both sides
 * while a sample there could still be the nearest. */
template <class KeyAt, class RowAt>
void walkOutward(Search &s, int size, int start, KeyAt keyAt, RowAt rowAt)
{
    for (int p = start; p < size && withinReach(s, keyAt(p)); ++p) consider(s, rowAt(p), keyAt(p));
    for (int p = start - 1; p >= 0 && withinReach(s, keyAt(p)); --p) consider(s, rowAt(p), keyAt(p));
}

/* The first row at or after key, for a trace whose x is its row. */
int firstRowFrom(double key, int count)
{
    if (key <= 0) return 0;
    if (key >= count) return count;
    return int(std::ceil(key));
}

}  // namespace

QString readoutText(const NearestSample &sample)
{
    return QStringLiteral("trace %1  row %2\nx = %3\ny = %4")
        .arg(sample.trace + 1)
        .arg(sample.row)
        .arg(QString::number(sample.key, 'g', 7), QString::number(sample.value, 'g', 7));
}

NearestSample SampleFinder::nearest(const QList<const TracePlottable *> &traces, QPointF pixel, double reach)
{
    Search s;
    s.cursor = pixel;
    s.bestSquared = reach * reach;
    for (int i = 0; i < traces.size(); ++i) {
        const TracePlottable *trace = traces[i];
        if (!trace || !trace->realVisibility() || !trace->keyAxis() || !trace->valueAxis()) continue;
        const QCPAxis *keyAxis = trace->keyAxis();
        s.trace = trace;
        s.traceIndex = i;
        s.area = QRectF(keyAxis->axisRect()->rect());
        s.cursorKeyPixel = keyAxis->orientation() == Qt::Horizontal ? pixel.x() : pixel.y();
        const double cursorKey = keyAxis->pixelToCoord(s.cursorKeyPixel);
        if (!std::isfinite(cursorKey)) continue;
        if (!trace->hasX()) {
            walkOutward(s, trace->count(), firstRowFrom(cursorKey, trace->count()),
                        [](int p) { return double(p); }, [](int p) { return p; });
            continue;
        }
        const KeyOrder &order = keyOrderOf(trace);
        const auto from = std::lower_bound(order.keys.begin(), order.keys.end(), cursorKey,
                                           [](float k, double v) { return double(k) < v; });
        walkOutward(s, int(order.keys.size()), int(from - order.keys.begin()),
                    [&order](int p) { return double(order.keys[size_t(p)]); },
                    [&order](int p) { return order.rows[size_t(p)]; });
    }
    return s.best;
}

const SampleFinder::KeyOrder &SampleFinder::keyOrderOf(const TracePlottable *trace)
{
    const auto kept = m_orders.find(trace);
    if (kept != m_orders.end()) return kept->second;
    std::vector<std::pair<float, int>> byKey;
    byKey.reserve(size_t(trace->count()));
    const float *x = trace->xData();
    const float *y = trace->yData();
    for (int row = 0; row < trace->count(); ++row)
        if (std::isfinite(x[row]) && std::isfinite(y[row])) byKey.emplace_back(x[row], row);
    std::sort(byKey.begin(), byKey.end());
    KeyOrder &order = m_orders[trace];
    order.keys.reserve(byKey.size());
    order.rows.reserve(byKey.size());
    for (const auto &[key, row] : byKey) {
        order.keys.push_back(key);
        order.rows.push_back(row);
    }
    return order;
}

void SampleFinder::forget(const TracePlottable *trace) { m_orders.erase(trace); }

}  // namespace graph
