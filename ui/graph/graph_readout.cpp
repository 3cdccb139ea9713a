// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_readout.cpp - the nearest-sample search behind the graph's readout.
 * Start at SampleFinder::nearest; walkOutward is the whole idea.
 *
 * Cost per search: the blocks whose x lies within the best distance found so
 * far of the cursor's x, on every visible trace, each checked in O(1), plus
 * the samples of the few blocks that pass the check.  The reach (a few tens
 * of pixels) bounds it from the start and every closer sample narrows it.
 */
#include "graph_readout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <utility>

#include "graph_scale.h"
#include "graph_time.h"
#include "graph_trace.h"

namespace graph {

namespace {

const int BlockSize = 64;

/* One search across traces: the cursor, the best so far, the trace walked. */
struct Search {
    QPointF cursor;
    double bestSquared = 0;
    NearestSample best;
    const TracePlottable *trace = nullptr;
    const SampleFinder::Index *index = nullptr;
    int traceIndex = -1;
    QRectF area;
    double cursorKeyPixel = 0, cursorValuePixel = 0;
    AxisScale keyScale, valueScale;  /* of the trace's axes */

    double keyAt(int p) const { return index->keys.empty() ? double(p) : index->keys[size_t(p)]; }
    int rowAt(int p) const { return index->rows.empty() ? p : index->rows[size_t(p)]; }
};

/* How far a pixel interval is from a point on the same line, 0 inside. */
double gap(double a, double b, double at)
{
    return std::max({0.0, std::min(a, b) - at, at - std::max(a, b)});
}

/* Pixel distance along the key axis from the cursor to a block's keys. */
double keyGap(const Search &s, int block)
{
    const int first = block * BlockSize, last = std::min(first + BlockSize, s.index->size) - 1;
    const QCPAxis *axis = s.trace->keyAxis();
    return gap(pixelOf(axis, s.keyScale, s.keyAt(first)), pixelOf(axis, s.keyScale, s.keyAt(last)), s.cursorKeyPixel);
}

/* Whether any sample of a block could beat the best: the gaps to its key
 * and value extents together bound the distance of all its samples. */
bool mayHoldNearer(const Search &s, int block, double alongKey)
{
    const double low = s.index->blockLow[size_t(block)], high = s.index->blockHigh[size_t(block)];
    if (low > high) return false;
    const QCPAxis *axis = s.trace->valueAxis();
    const double across = gap(pixelOf(axis, s.valueScale, low), pixelOf(axis, s.valueScale, high), s.cursorValuePixel);
    return alongKey * alongKey + across * across < s.bestSquared;
}

void consider(Search &s, int row, double key)
{
    const double value = s.trace->value(row);
    if (!std::isfinite(value)) return;
    const QPointF pixel = s.trace->coordsToPixels(s.keyScale.coord(key), s.valueScale.coord(value));
    /* Not a number where a log axis leaves the sample out, which QRectF::contains
     * lets in; then it would beat every distance, near or far. */
    if (!std::isfinite(pixel.x()) || !std::isfinite(pixel.y())) return;
    if (!s.area.contains(pixel)) return;  /* clipped away: the user cannot see it */
    const QPointF d = pixel - s.cursor;
    const double squared = d.x() * d.x() + d.y() * d.y();
    if (squared >= s.bestSquared) return;
    s.bestSquared = squared;
    s.best = NearestSample{s.traceIndex, row, key, value, pixel};
}

void scanBlock(Search &s, int block)
{
    const int end = std::min((block + 1) * BlockSize, s.index->size);
    for (int p = block * BlockSize; p < end; ++p) consider(s, s.rowAt(p), s.keyAt(p));
}

/* Walks the blocks away from the one at start on both sides, until the key
 * gap alone rules out the rest of that side; keys only grow away from it. */
void walkOutward(Search &s, int start)
{
    const int blocks = int(s.index->blockLow.size());
    const int first = std::min(start / BlockSize, blocks - 1);
    for (int b = first; b < blocks; ++b) {
        const double along = keyGap(s, b);
        if (along * along >= s.bestSquared) break;
        if (mayHoldNearer(s, b, along)) scanBlock(s, b);
    }
    for (int b = first - 1; b >= 0; --b) {
        const double along = keyGap(s, b);
        if (along * along >= s.bestSquared) break;
        if (mayHoldNearer(s, b, along)) scanBlock(s, b);
    }
}

/* The first position at or after key in a trace's order. */
int firstPositionFrom(const SampleFinder::Index &index, double key)
{
    if (index.keys.empty()) {
        if (key <= 0) return 0;
        return key >= index.size ? index.size : int(std::ceil(key));
    }
    const auto from = std::lower_bound(index.keys.begin(), index.keys.end(), key,
                                       [](double k, double v) { return k < v; });
    return int(from - index.keys.begin());
}

void summariseBlocks(SampleFinder::Index &index, const TracePlottable &trace)
{
    const int blocks = (index.size + BlockSize - 1) / BlockSize;
    index.blockLow.assign(size_t(blocks), 1.0);
    index.blockHigh.assign(size_t(blocks), 0.0);
    for (int b = 0; b < blocks; ++b) {
        const int end = std::min((b + 1) * BlockSize, index.size);
        Extent values;
        for (int p = b * BlockSize; p < end; ++p) {
            const double y = trace.yData()[index.rows.empty() ? p : index.rows[size_t(p)]];
            if (std::isfinite(y)) values.include(y);
        }
        if (!values.found) continue;
        index.blockLow[size_t(b)] = values.lower;
        index.blockHigh[size_t(b)] = values.upper;
    }
}

void sortByKey(SampleFinder::Index &index, const TracePlottable &trace)
{
    std::vector<std::pair<double, int>> byKey;
    byKey.reserve(size_t(trace.count()));
    const double *x = trace.xData(), *y = trace.yData();
    for (int row = 0; row < trace.count(); ++row)
        if (std::isfinite(x[row]) && std::isfinite(y[row])) byKey.emplace_back(x[row], row);
    std::sort(byKey.begin(), byKey.end());
    index.keys.reserve(byKey.size());
    index.rows.reserve(byKey.size());
    for (const auto &[key, row] : byKey) {
        index.keys.push_back(key);
        index.rows.push_back(row);
    }
    index.size = int(byKey.size());
}

}  // namespace

QString readoutNumber(double value)
{
    /* The shortest digits that read back as the value: their count is the
     * precision for %g, which then also picks the layout. */
    char shortest[32];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, value, std::chars_format::scientific);
    const std::string_view text(shortest, size_t(written.ptr - shortest));
    const std::string_view mantissa = text.substr(0, text.find('e'));
    int digits = 0;
    for (char c : mantissa) digits += c >= '0' && c <= '9';
    return QString::number(value, 'g', std::max(digits, 7));
}

/* Rows are consecutive file lines from row 0's on. */
QString readoutText(const NearestSample &sample, const QString &name, int firstRowLine, bool timeX)
{
    const QString line = firstRowLine > 0 ? QStringLiteral(" (line %1)").arg(qint64(firstRowLine) + sample.row)
                                          : QString();
    return QStringLiteral("%1   row %2%3\nx = %4\ny = %5")
        .arg(name)
        .arg(sample.row)
        .arg(line, timeX ? utcText(sample.key) : readoutNumber(sample.key), readoutNumber(sample.value));
}

NearestSample SampleFinder::nearest(const QList<const TracePlottable *> &traces, QPointF pixel, double reach)
{
    Search s;
    s.cursor = pixel;
    s.bestSquared = reach * reach;
    for (int i = 0; i < traces.size(); ++i) {
        const TracePlottable *trace = traces[i];
        if (!trace || !trace->realVisibility() || !trace->keyAxis() || !trace->valueAxis()) continue;
        const bool keyHorizontal = trace->keyAxis()->orientation() == Qt::Horizontal;
        s.trace = trace;
        s.traceIndex = i;
        s.area = QRectF(trace->keyAxis()->axisRect()->rect());
        s.cursorKeyPixel = keyHorizontal ? pixel.x() : pixel.y();
        s.cursorValuePixel = keyHorizontal ? pixel.y() : pixel.x();
        s.keyScale = AxisScale::of(trace->keyAxis());
        s.valueScale = AxisScale::of(trace->valueAxis());
        const double cursorKey = valueAt(trace->keyAxis(), s.keyScale, s.cursorKeyPixel);
        if (!std::isfinite(cursorKey)) continue;
        s.index = &indexOf(trace);
        if (s.index->size > 0) walkOutward(s, firstPositionFrom(*s.index, cursorKey));
    }
    return s.best;
}

const SampleFinder::Index &SampleFinder::indexOf(const TracePlottable *trace)
{
    const auto kept = m_indexes.find(trace);
    if (kept != m_indexes.end()) return kept->second;
    Index &index = m_indexes[trace];
    if (trace->hasX()) sortByKey(index, *trace);
    else index.size = trace->count();
    summariseBlocks(index, *trace);
    return index;
}

void SampleFinder::forget(const TracePlottable *trace) { m_indexes.erase(trace); }

}  // namespace graph
