// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_statistics.cpp - the statistics of the samples in view, in one pass
 * over memory.  Start at walkRows.
 *
 * The rows in range (graph_samples_in_view.h) are taken in blocks of 64.  A
 * first look at a block counts its samples and gaps and finds its lowest and
 * highest; the block, still in cache, then gives its mean and squared
 * deviations (graph_statistics_blocks.cpp has both passes), and the blocks'
 * moments are joined by Chan's pairwise formula.  Where the lowest and
 * highest are is looked for only in a block that beats the best so far.
 *
 * Two things keep the results exact nearly to the last bit:
 * - The samples are scaled by a power of two (exactly) that brings the largest
 *   seen so far below 1, so that nothing overflows near +-1.7e308 and nothing
 *   underflows in a view of tiny values.  The scale follows the largest
 *   sample as the blocks come: the moments kept are scaled again (exactly)
 *   when a larger one comes.
 * - The samples are shifted by one of them (the first block's lowest) before
 *   they are summed.  Near it the differences are exact, so a column of large
 *   numbers that differ only in their last digits keeps those digits: summed
 *   as they are, 100000 samples near 1e9 lose the differences below 0.01, and
 *   the mean moves by more than they spread.
 */
#include "graph_statistics.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>

#include "graph_samples_in_view.h"
#include "graph_statistics_blocks.h"
#include "graph_trace.h"
#include "thread_on_idle_core.h"

namespace graph {

namespace {

constexpr int BlockSize = 64;
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr int SmallestExponent = -1021;  /* 2 to its minus is still a double */

bool finite(double v) { return v - v == 0; }

/* The power of two above |v| (v finite, not negative). */
int exponentAbove(double v) { return v > 0 ? std::max(std::ilogb(v) + 1, SmallestExponent) : SmallestExponent; }

/* Count, mean and sum of squared deviations of the samples taken so far, in
 * units of 2^exponent and shifted by shiftValue. */
class Moments {
public:
    void takeBlock(const double *y, const double *x, int begin, int end, const KeyTest &keys, const BlockLook &look)
    {
        fitScale(std::max(-look.low, look.high), look.low);
        join(look.samples, momentsOfBlock(y, x, begin, end, keys, look.samples, m_scale, m_shift));
    }
    double mean() const { return std::ldexp(m_shift + m_mean, m_exponent); }
    double deviation() const { return std::ldexp(std::sqrt(m_squares / (m_count - 1)), m_exponent); }

private:
    /* A new largest sample: the moments kept go to the larger unit.  Exact,
     * but for bits far below those of the new sample. */
    void fitScale(double largest, double shiftValue)
    {
        const int exponent = exponentAbove(largest);
        if (m_count == 0) {
            m_shiftValue = shiftValue;
        } else if (exponent > m_exponent) {
            m_mean = std::ldexp(m_mean, m_exponent - exponent);
            m_squares = std::ldexp(m_squares, 2 * (m_exponent - exponent));
        } else {
            return;
        }
        m_exponent = exponent;
        m_scale = std::ldexp(1.0, -exponent);
        m_shift = m_shiftValue * m_scale;
    }
    /* Chan, Golub and LeVeque's update by a block's moments. */
    void join(int count, BlockMoments block)
    {
        const double total = double(m_count) + count, delta = block.mean - m_mean;
        m_mean += delta * (count / total);
        m_squares += block.squares + delta * delta * (double(m_count) * count / total);
        m_count += count;
    }

    int m_count = 0, m_exponent = 0;
    double m_scale = 1, m_shiftValue = 0, m_shift = 0;  /* m_shift: m_shiftValue in units */
    double m_mean = 0, m_squares = 0;
};

/* One trace's walk: the statistics so far, and for rows in any order the
 * smallest and largest x of the counted rows. */
struct Walk {
    TraceStatistics stats;
    Moments moments;
    double firstKey = Infinity, lastKey = -Infinity;
};

bool counted(const double *y, const double *x, int row, const KeyTest &keys)
{
    return keys.in(x, row) && finite(y[row]);
}

int firstRowWithValue(const double *y, const double *x, int begin, int end, const KeyTest &keys, double value)
{
    int row = begin;
    while (row < end && !(y[row] == value && keys.in(x, row))) ++row;
    return row;
}

int firstRowWithKey(const double *y, const double *x, int begin, int end, const KeyTest &keys, double key)
{
    int row = begin;
    while (row < end && !(x[row] == key && counted(y, x, row, keys))) ++row;
    return row;
}

/* Where a block beats the best so far: earlier rows win ties. */
void noteBest(Walk &walk, const double *y, const double *x, int begin, int end, const KeyTest &keys,
              const BlockLook &look)
{
    TraceStatistics &s = walk.stats;
    if (s.rowAtMin < 0 || look.low < s.min) {
        s.rowAtMin = firstRowWithValue(y, x, begin, end, keys, look.low);
        s.min = y[s.rowAtMin];
    }
    if (s.rowAtMax < 0 || look.high > s.max) {
        s.rowAtMax = firstRowWithValue(y, x, begin, end, keys, look.high);
        s.max = y[s.rowAtMax];
    }
    if (keys.kind == KeyTest::KeyBetween) {
        if (look.keyLow < walk.firstKey) {
            walk.firstKey = look.keyLow;
            s.firstRow = firstRowWithKey(y, x, begin, end, keys, look.keyLow);
        }
        if (look.keyHigh > walk.lastKey) {
            walk.lastKey = look.keyHigh;
            s.lastRow = firstRowWithKey(y, x, begin, end, keys, look.keyHigh);
        }
    }
}

/* Rows in the order of x: the first counted row has the smallest x, and the
 * largest is the last counted row's, which rows just before it may share. */
void findEnds(const TracePlottable &trace, int begin, int end, const KeyTest &keys, TraceStatistics &s)
{
    const double *y = trace.yData(), *x = trace.xData();
    int first = begin, last = end - 1;
    while (!counted(y, x, first, keys)) ++first;
    while (!counted(y, x, last, keys)) --last;
    const double largest = trace.key(last);
    for (int row = last - 1; row >= first; --row) {
        const double key = trace.key(row);
        if (finite(key) && key != largest) break;
        if (key == largest && finite(y[row])) last = row;
    }
    s.firstRow = first;
    s.lastRow = last;
}

TraceStatistics walkRows(const TracePlottable &trace, int begin, int end, const KeyTest &keys)
{
    const double *y = trace.yData(), *x = trace.xData();
    Walk walk;
    TraceStatistics &s = walk.stats;
    for (int from = begin; from < end; from += BlockSize) {
        const int to = std::min(end - from, BlockSize) + from;
        const BlockLook look = lookAtBlock(y, x, from, to, keys);
        s.gaps += look.gaps;
        if (look.samples == 0) continue;
        noteBest(walk, y, x, from, to, keys, look);
        walk.moments.takeBlock(y, x, from, to, keys, look);
        s.samples += look.samples;
        s.lowestPositive = std::min(s.lowestPositive, look.lowestPositive);
    }
    if (s.samples == 0) return s;
    if (keys.kind != KeyTest::KeyBetween) findEnds(trace, begin, end, keys, s);
    s.xAtMin = trace.key(s.rowAtMin), s.xAtMax = trace.key(s.rowAtMax);
    s.first = y[s.firstRow], s.last = y[s.lastRow];
    s.mean = std::clamp(walk.moments.mean(), s.min, s.max);  /* rounding may not take it out */
    if (s.samples >= 2) s.deviation = walk.moments.deviation();
    return s;
}

TraceStatistics statisticsOver(const TracePlottable &trace, const RowSpan &span, double lower, double upper)
{
    if (!span.sorted) return walkRows(trace, 0, trace.count(), KeyTest{KeyTest::KeyBetween, lower, upper});
    if (span.keyGaps) return walkRows(trace, span.first, span.end, KeyTest{KeyTest::FiniteKey});
    return walkRows(trace, span.first, span.end, KeyTest{KeyTest::EveryRow});
}

qsizetype rowsToLookAt(const TracePlottable &trace, const RowSpan &span)
{
    return span.sorted ? span.end - span.first : trace.count();
}

}  // namespace

qsizetype statisticsTwoThreadsFrom = 200000;

TraceStatistics statisticsOf(const TracePlottable &trace, double lower, double upper)
{
    return statisticsOver(trace, rowsWithKeysIn(trace, lower, upper), lower, upper);
}

/* Each thread takes the next trace not yet taken, so the two share the work
 * however it is spread; a trace's statistics are one thread's alone. */
std::vector<TraceStatistics> statisticsOf(const QList<const TracePlottable *> &traces, double lower, double upper)
{
    const int count = int(traces.size());
    std::vector<TraceStatistics> results(static_cast<size_t>(count));
    std::vector<RowSpan> spans(static_cast<size_t>(count));
    qsizetype rows = 0;
    for (int k = 0; k < count; ++k) {
        if (!traces[k]) continue;
        spans[size_t(k)] = rowsWithKeysIn(*traces[k], lower, upper);
        rows += rowsToLookAt(*traces[k], spans[size_t(k)]);
    }
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int k; (k = next.fetch_add(1, std::memory_order_relaxed)) < count;)
            if (traces[k]) results[size_t(k)] = statisticsOver(*traces[k], spans[size_t(k)], lower, upper);
    };
    std::thread helper;
    if (rows >= statisticsTwoThreadsFrom && count > 1) {
        try {
            helper = threadOnIdleCore(work);
        } catch (const std::system_error &) {
            /* no second thread to be had: this one does it all */
        }
    }
    work();
    if (helper.joinable()) helper.join();
    return results;
}

}  // namespace graph
