// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics of the samples in view and the rows they come from: which
// rows have x in a range (bisected where x grows, gaps of x stepped over),
// hand-worked statistics of small traces, the same as a plain reference on
// random traces of every kind, exact means and deviations near +-1.7e308, of
// tiny samples beside huge ones and of large numbers that differ in their
// last digits, and two threads giving what one gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "graph_control.h"
#include "graph_samples_in_view.h"
#include "graph_statistics.h"
#include "graph_trace.h"
#include "style_codes.h"

namespace {

using graph::RowSpan;
using graph::TraceStatistics;

const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();
const double Largest = std::numeric_limits<double>::max();

class GraphStatisticsTest : public testing::Test {
protected:
    /* A trace of the samples (x empty: none, the row number is x). */
    const graph::TracePlottable &trace(const std::vector<double> &x, const std::vector<double> &y)
    {
        graph.addTrace(x.empty() ? nullptr : x.data(), y.data(), int(y.size()), PLOT_THIN_LINE, 12, 0, 0x1060c0);
        return *static_cast<const graph::TracePlottable *>(graph.tracePlottable(graph.traceCount() - 1));
    }

    GraphControl graph;
};

/* Equal, both NaN, or within a few units of the last place. */
bool near(double a, double b, double relative = 1e-14)
{
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b || std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

/* What statisticsOf must give, by the plainest loops (long double sums). */
TraceStatistics reference(const std::vector<double> &x, const std::vector<double> &y, double lower, double upper)
{
    TraceStatistics s;
    std::vector<double> counted;
    double firstKey = 0, lastKey = 0;
    for (int row = 0; row < int(y.size()); ++row) {
        const double key = x.empty() ? row : x[size_t(row)], v = y[size_t(row)];
        if (!std::isfinite(key) || key < lower || key > upper) continue;
        if (!std::isfinite(v)) {
            ++s.gaps;
            continue;
        }
        counted.push_back(v);
        if (s.rowAtMin < 0 || v < s.min) s.min = v, s.rowAtMin = row, s.xAtMin = key;
        if (s.rowAtMax < 0 || v > s.max) s.max = v, s.rowAtMax = row, s.xAtMax = key;
        if (s.firstRow < 0 || key < firstKey) s.first = v, s.firstRow = row, firstKey = key;
        if (s.lastRow < 0 || key > lastKey) s.last = v, s.lastRow = row, lastKey = key;
        if (v > 0) s.lowestPositive = std::min(s.lowestPositive, v);
    }
    s.samples = int(counted.size());
    if (s.samples == 0) return s;
    long double sum = 0, squares = 0;
    for (double v : counted) sum += v;
    const long double mean = sum / s.samples;
    for (double v : counted) squares += (v - mean) * (v - mean);
    s.mean = double(mean);
    if (s.samples > 1) s.deviation = double(std::sqrt(squares / (s.samples - 1)));
    return s;
}

void expectLike(const TraceStatistics &got, const TraceStatistics &want, const std::string &what,
                double relative = 1e-14)
{
    EXPECT_EQ(got.samples, want.samples) << what;
    EXPECT_EQ(got.gaps, want.gaps) << what;
    EXPECT_EQ(got.rowAtMin, want.rowAtMin) << what;
    EXPECT_EQ(got.rowAtMax, want.rowAtMax) << what;
    EXPECT_EQ(got.firstRow, want.firstRow) << what;
    EXPECT_EQ(got.lastRow, want.lastRow) << what;
    EXPECT_TRUE(near(got.min, want.min, 0)) << what << ": min " << got.min << " != " << want.min;
    EXPECT_TRUE(near(got.max, want.max, 0)) << what << ": max " << got.max << " != " << want.max;
    EXPECT_TRUE(near(got.xAtMin, want.xAtMin, 0)) << what;
    EXPECT_TRUE(near(got.xAtMax, want.xAtMax, 0)) << what;
    EXPECT_TRUE(near(got.first, want.first, 0)) << what;
    EXPECT_TRUE(near(got.last, want.last, 0)) << what;
    EXPECT_EQ(got.lowestPositive, want.lowestPositive) << what;
    EXPECT_TRUE(near(got.mean, want.mean, relative)) << what << ": mean " << got.mean << " != " << want.mean;
    EXPECT_TRUE(near(got.deviation, want.deviation, relative))
        << what << ": deviation " << got.deviation << " != " << want.deviation;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool identical(const TraceStatistics &a, const TraceStatistics &b)
{
    return a.samples == b.samples && a.gaps == b.gaps && a.rowAtMin == b.rowAtMin && a.rowAtMax == b.rowAtMax &&
           a.firstRow == b.firstRow && a.lastRow == b.lastRow && sameBits(a.min, b.min) && sameBits(a.max, b.max) &&
           sameBits(a.xAtMin, b.xAtMin) && sameBits(a.xAtMax, b.xAtMax) && sameBits(a.mean, b.mean) &&
           sameBits(a.deviation, b.deviation) && sameBits(a.lowestPositive, b.lowestPositive) &&
           sameBits(a.first, b.first) && sameBits(a.last, b.last);
}

/* n zeros but at the rows given. */
std::vector<double> spikes(int n, std::initializer_list<std::pair<int, double>> at)
{
    std::vector<double> y(static_cast<size_t>(n), 0.0);
    for (const auto &[row, value] : at) y[size_t(row)] = value;
    return y;
}

/* Random traces of the three kinds, with gaps in y (and in sorted x). */
enum class Kind { Rows, SortedX, ScatteredX };

struct Samples {
    std::vector<double> x, y;
};

Samples randomSamples(std::mt19937_64 &random, Kind kind, int n)
{
    std::normal_distribution<double> value(100.0, 10.0);
    std::uniform_int_distribution<int> percent(0, 99), step(0, 3);
    Samples s;
    double x = -50;
    for (int i = 0; i < n; ++i) {
        const int p = percent(random);
        s.y.push_back(p < 3 ? NaN : p < 5 ? Inf : p < 6 ? -Inf : value(random));
        if (kind == Kind::SortedX) s.x.push_back(percent(random) < 4 ? (p & 1 ? NaN : -Inf) : (x += step(random)));
        if (kind == Kind::ScatteredX) s.x.push_back(percent(random) < 2 ? NaN : double(percent(random)));
    }
    return s;
}

}  // namespace

/* Rows numbered 0 .. 9; the whole numbers of the range are the rows. */
TEST_F(GraphStatisticsTest, RowsWithoutXAreTheWholeNumbersOfTheRange)
{
    const graph::TracePlottable &t = trace({}, std::vector<double>(10, 1.0));
    const struct {
        double lower, upper;
        int first, end;
    } cases[] = {{2.5, 6, 3, 7}, {-Inf, Inf, 0, 10}, {-1e308, 1e308, 0, 10}, {-5, -1, 0, 0}, {9.5, 100, 0, 0},
                 {1e308, Inf, 0, 0}, {3, 3, 3, 4}, {0.2, 0.8, 0, 0}, {NaN, 3, 0, 0}, {5, 2, 0, 0}, {-0.5, 0, 0, 1}};
    for (const auto &c : cases) {
        const RowSpan span = graph::rowsWithKeysIn(t, c.lower, c.upper);
        EXPECT_TRUE(span.sorted);
        EXPECT_EQ(span.end - span.first, c.end - c.first) << c.lower << " .. " << c.upper;
        if (c.end > c.first) {
            EXPECT_EQ(span.first, c.first) << c.lower << " .. " << c.upper;
        }
    }
}

/* Sorted x with ties and with NaN in the middle: the bisection steps over
 * the NaN rows, and they are never in range. */
TEST_F(GraphStatisticsTest, SortedXIsBisectedOverItsGaps)
{
    const graph::TracePlottable &t = trace({0, 1, NaN, NaN, 4, 5, 5, 5, 6}, std::vector<double>(9, 1.0));
    const struct {
        double lower, upper;
        int first, end;
    } cases[] = {{1, 4, 1, 5}, {1.5, 4.5, 2, 5}, {5, 5, 5, 8}, {4.5, 5.5, 5, 8}, {-Inf, Inf, 0, 9}, {6, 9, 8, 9},
                 {6.5, 9, 9, 9}, {-3, -1, 0, 0}};
    for (const auto &c : cases) {
        const RowSpan span = graph::rowsWithKeysIn(t, c.lower, c.upper);
        EXPECT_TRUE(span.sorted);
        EXPECT_TRUE(span.keyGaps);
        EXPECT_EQ(span.first, c.first) << c.lower << " .. " << c.upper;
        EXPECT_EQ(span.end, c.end) << c.lower << " .. " << c.upper;
    }
    const RowSpan between = graph::rowsWithKeysIn(t, 2, 3);  /* only NaN rows lie between 1 and 4 */
    EXPECT_EQ(between.end, between.first);
    EXPECT_FALSE(graph::keysInRange(t, 2, -Inf, Inf));
    EXPECT_TRUE(graph::keysInRange(t, 4, 4, 4));
}

/* Looked at once, the first time it is asked, not when the trace is made. */
TEST_F(GraphStatisticsTest, TheOrderOfXIsLearntAtItsFirstUse)
{
    const graph::TracePlottable &rising = trace({1, 2, Inf, 3, NaN, -Inf, 3}, {1, 1, 1, 1, 1, 1, 1});
    const graph::TracePlottable &falling = trace({1, 2, NaN, 1.5}, {1, 1, 1, 1});
    const graph::TracePlottable &plain = trace({0, 1, 2}, {1, 1, 1});
    EXPECT_EQ(rising.keyOrderNote().load(), 0);
    EXPECT_EQ(falling.keyOrderNote().load(), 0);
    const graph::KeyOrder order = graph::keyOrderOf(rising);
    EXPECT_TRUE(order.rising);
    EXPECT_FALSE(order.everyKeyFinite);
    EXPECT_NE(rising.keyOrderNote().load(), 0);
    EXPECT_FALSE(graph::keyOrderOf(falling).rising);
    EXPECT_FALSE(graph::rowsWithKeysIn(falling, 0, 10).sorted);
    EXPECT_TRUE(graph::keyOrderOf(plain).everyKeyFinite);
    EXPECT_FALSE(graph::rowsWithKeysIn(plain, 0, 10).keyGaps);
}

/* Every row in range lies in the span, and every row of the span with a
 * finite x is in range: random sorted x with ties, NaN and infinite x, and
 * random bounds. */
TEST_F(GraphStatisticsTest, TheSpanHoldsExactlyTheRowsInRange)
{
    std::mt19937_64 random(11);
    for (int n : {1, 2, 7, 64, 300}) {
        const Samples s = randomSamples(random, Kind::SortedX, n);
        const graph::TracePlottable &t = trace(s.x, s.y);
        std::uniform_real_distribution<double> bound(-60, -50 + 2.0 * n);
        for (int k = 0; k < 200; ++k) {
            double lower = std::round(bound(random)), upper = k % 3 ? std::round(bound(random)) : bound(random);
            if (lower > upper) std::swap(lower, upper);
            const RowSpan span = graph::rowsWithKeysIn(t, lower, upper);
            ASSERT_TRUE(span.sorted);
            for (int row = 0; row < n; ++row) {
                const bool inSpan = row >= span.first && row < span.end, in = graph::keysInRange(t, row, lower, upper);
                const std::string where = "row " + std::to_string(row) + " of " + std::to_string(n) + " in " +
                                          std::to_string(lower) + " .. " + std::to_string(upper);
                if (in) {
                    EXPECT_TRUE(inSpan) << where;
                }
                if (inSpan && std::isfinite(s.x[size_t(row)])) {
                    EXPECT_TRUE(in) << where;
                }
            }
        }
    }
}

/* Small traces worked out by hand. */
TEST_F(GraphStatisticsTest, SmallTracesGiveTheirHandWorkedStatistics)
{
    const struct Case {
        const char *name;
        std::vector<double> x, y;
        double lower, upper;
        int samples, gaps;
        double min, max;
        int rowAtMin, rowAtMax;
        double mean, deviation, lowestPositive;
        int firstRow, lastRow;
    } cases[] = {
        {"a few", {}, {1, 2, 3, 4}, -Inf, Inf, 4, 0, 1, 4, 0, 3, 2.5, std::sqrt(5.0 / 3), 1, 0, 3},
        {"gaps", {}, {2, NaN, Inf, 4, -Inf, 6}, -Inf, Inf, 3, 3, 2, 6, 0, 5, 4, 2, 2, 0, 5},
        {"ties", {}, {3, 1, 5, 1, 5, 3}, -Inf, Inf, 6, 0, 1, 5, 1, 2, 3, std::sqrt(3.2), 1, 0, 5},
        {"ties in other blocks", {}, spikes(200, {{10, -1}, {150, -1}, {20, 9}, {170, 9}}), -Inf, Inf, 200, 0, -1, 9,
         10, 20, 0.08, std::sqrt((164 - 200 * 0.08 * 0.08) / 199), 9, 0, 199},
        {"one sample", {}, {NaN, 7, NaN}, -Inf, Inf, 1, 2, 7, 7, 1, 1, 7, NaN, 7, 1, 1},
        {"none in range", {}, {1, 2, 3}, 5, 9, 0, 0, NaN, NaN, -1, -1, NaN, NaN, Inf, -1, -1},
        {"between rows", {}, {1, 2, 3}, 0.2, 0.8, 0, 0, NaN, NaN, -1, -1, NaN, NaN, Inf, -1, -1},
        {"only gaps", {}, {NaN, Inf}, -Inf, Inf, 0, 2, NaN, NaN, -1, -1, NaN, NaN, Inf, -1, -1},
        {"range cuts rows", {}, {10, -1, 0, 4, 8, 20}, 1.5, 4.2, 3, 0, 0, 8, 2, 4, 4, 4, 4, 2, 4},
        {"range cuts x", {0, 0.5, 1, 1.5, 2, 2.5}, {5, -3, 2, 2, 9, 1}, 0.5, 2, 4, 0, -3, 9, 1, 4, 2.5,
         std::sqrt(73.0 / 3), 2, 1, 4},
        {"unsorted x", {3, 1, 2, 5, 0, 2}, {30, 10, 20, 50, 0, 21}, 1, 3, 4, 0, 10, 30, 1, 0, 20.25,
         std::sqrt(200.75 / 3), 10, 1, 0},
        {"unsorted x ties at both ends", {2, 1, 2, 1, 1.5}, {4, 6, 8, 2, NaN}, -Inf, Inf, 4, 1, 2, 8, 3, 2, 5,
         std::sqrt(20.0 / 3), 2, 1, 0},
        {"sorted x ties at the largest", {1, 2, 3, 3, 3}, {1, 2, NaN, 5, 6}, 2, 3, 3, 1, 2, 6, 1, 4, 13.0 / 3,
         std::sqrt(39.0) / 3, 2, 1, 3},
        {"NaN x in the middle", {0, 1, NaN, 3, 4}, {1, 2, 100, 4, 5}, 1, 3, 2, 0, 2, 4, 1, 3, 3, std::sqrt(2.0), 2,
         1, 3},
        {"infinite x", {0, Inf, 2, -Inf, 4}, {1, 2, 3, 4, 5}, -Inf, Inf, 3, 0, 1, 5, 0, 4, 3, 2, 1, 0, 4},
        {"gaps out of range", {0, 1, 2, 3}, {NaN, -2, 0, NaN}, 1, 2, 2, 0, -2, 0, 1, 2, -1, std::sqrt(2.0), Inf, 1,
         2},
        {"x falls", {3, 2, 1, 0}, {1, 2, 3, 4}, 0.5, 2.5, 2, 0, 2, 3, 1, 2, 2.5, std::sqrt(0.5), 2, 2, 1},
    };
    for (const Case &c : cases) {
        const graph::TracePlottable &t = trace(c.x, c.y);
        const auto at = [&](const std::vector<double> &v, int row) { return row < 0 ? NaN : v[size_t(row)]; };
        const auto keyAt = [&](int row) { return row < 0 ? NaN : c.x.empty() ? row : c.x[size_t(row)]; };
        TraceStatistics want;
        want.samples = c.samples, want.gaps = c.gaps;
        want.min = c.min, want.max = c.max, want.rowAtMin = c.rowAtMin, want.rowAtMax = c.rowAtMax;
        want.xAtMin = keyAt(c.rowAtMin), want.xAtMax = keyAt(c.rowAtMax);
        want.mean = c.mean, want.deviation = c.deviation, want.lowestPositive = c.lowestPositive;
        want.firstRow = c.firstRow, want.lastRow = c.lastRow;
        want.first = at(c.y, c.firstRow), want.last = at(c.y, c.lastRow);
        expectLike(graph::statisticsOf(t, c.lower, c.upper), want, c.name);
    }
}

/* Random traces of every kind and length (block edges, the lanes' tails)
 * under random ranges give what the plainest loops give. */
TEST_F(GraphStatisticsTest, RandomTracesGiveWhatPlainLoopsGive)
{
    std::mt19937_64 random(5);
    for (Kind kind : {Kind::Rows, Kind::SortedX, Kind::ScatteredX})
        for (int n : {1, 3, 4, 63, 64, 65, 129, 1001, 5000}) {
            const Samples s = randomSamples(random, kind, n);
            const graph::TracePlottable &t = trace(s.x, s.y);
            const double span = kind == Kind::Rows ? n : kind == Kind::SortedX ? 2.0 * n : 100;
            std::uniform_real_distribution<double> bound(-60, span);
            for (int k = 0; k < 12; ++k) {
                double lower = k ? bound(random) : -Inf, upper = k ? bound(random) : Inf;
                if (lower > upper) std::swap(lower, upper);
                const std::string what = "kind " + std::to_string(int(kind)) + ", " + std::to_string(n) +
                                         " samples, " + std::to_string(lower) + " .. " + std::to_string(upper);
                expectLike(graph::statisticsOf(t, lower, upper), reference(s.x, s.y, lower, upper), what, 1e-13);
            }
        }
}

/* Sums of samples near the largest double overflow, and squares of tiny
 * ones underflow; scaled by powers of two they do neither.  A deviation
 * beyond the largest double is infinite (2a/sqrt(3) for {a, a, -a}). */
TEST_F(GraphStatisticsTest, MeanAndDeviationOfExtremeSamplesAreExact)
{
    const double a = 1.7e308, b = 1.6e308, unit = std::ldexp(1.0, -1060);  /* unit: subnormal, 14 bits */
    const struct {
        std::vector<double> y;
        double mean, deviation, relative;
    } cases[] = {
        {{a, a, -a}, a / 3, Inf, 1e-15},
        {{b, a}, b / 2 + a / 2, (a - b) / std::sqrt(2.0), 1e-15},
        {{a, 0}, a / 2, a / std::sqrt(2.0), 1e-15},
        {{Largest, Largest, Largest}, Largest, 0, 0},
        {{-Largest, Largest}, 0, Inf, 0},
        {{-Largest, -Largest / 2}, -0.75 * Largest, Largest / 2 / std::sqrt(2.0), 1e-15},
        {{1e-300, 3e-300}, 2e-300, std::sqrt(2.0) * 1e-300, 1e-15},
        {{4 * unit, 6 * unit}, 5 * unit, std::sqrt(2.0) * unit, 1e-4},
    };
    for (const auto &c : cases) {
        const TraceStatistics s = graph::statisticsOf(trace({}, c.y), -Inf, Inf);
        EXPECT_TRUE(near(s.mean, c.mean, c.relative)) << c.y[0] << ": mean " << s.mean << " != " << c.mean;
        EXPECT_TRUE(near(s.deviation, c.deviation, c.relative)) << c.y[0] << ": deviation " << s.deviation;
    }
    /* Many of them: every partial sum is far beyond the largest double. */
    std::vector<double> many(1000);
    for (size_t i = 0; i < many.size(); ++i) many[i] = i % 2 ? 1.7e308 : 1.6e308;
    const TraceStatistics s = graph::statisticsOf(trace({}, many), -Inf, Inf);
    EXPECT_TRUE(near(s.mean, 1.65e308, 1e-15)) << s.mean;
    EXPECT_TRUE(near(s.deviation, 0.05e308 * std::sqrt(1000.0 / 999), 1e-13)) << s.deviation;
}

/* A view of tiny samples in a trace that also holds huge ones: a scale
 * taken from the whole trace would make them nothing. */
TEST_F(GraphStatisticsTest, TinySamplesBesideHugeOnesKeepTheirMoments)
{
    const graph::TracePlottable &t = trace({}, {1.7e308, 1e-300, 2e-300, 3e-300, -1.7e308, 1e-310, 3e-310});
    const TraceStatistics tiny = graph::statisticsOf(t, 1, 3);
    EXPECT_TRUE(near(tiny.mean, 2e-300)) << tiny.mean;
    EXPECT_TRUE(near(tiny.deviation, 1e-300)) << tiny.deviation;
    const TraceStatistics subnormal = graph::statisticsOf(t, 5, 6);
    EXPECT_TRUE(near(subnormal.mean, 2e-310, 1e-9)) << subnormal.mean;
    EXPECT_TRUE(near(subnormal.deviation, std::sqrt(2.0) * 1e-310, 1e-9)) << subnormal.deviation;
    const TraceStatistics all = graph::statisticsOf(t, -Inf, Inf);
    /* The tiny ones lie below the last bit of the sum of the huge ones, as in any sum of doubles. */
    EXPECT_LT(std::fabs(all.mean), 1e-15 * 1.7e308) << all.mean;
    EXPECT_TRUE(near(all.deviation, 1.7e308 * std::sqrt(2.0 / 6), 1e-15)) << all.deviation;
}

/* 100000 samples near 1e9 that differ by less than 1e-3.  Subtracting 1e9
 * leaves their differences exactly (Sterbenz), so a two-pass over those is
 * the true deviation to about 1e-16.  The same two-pass over the samples as
 * they are misses by 85 %: their sum drops every difference below 0.008, and
 * its mean moves by more than the samples spread.  Summing y and y * y in
 * one pass gives a variance of 1e4 for 8e-8.  Over rows, sorted x and
 * scattered x, with gaps, so that masked blocks are tested too. */
TEST_F(GraphStatisticsTest, LargeNearlyEqualSamplesKeepTheirDeviation)
{
    const int n = 100000;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> noise(0, 1e-3);
    std::vector<double> y(static_cast<size_t>(n)), sorted(y.size()), scattered;
    for (double &v : y) v = 1e9 + noise(random);
    for (int i = 0; i < n; i += 37) y[size_t(i)] = NaN;
    std::iota(sorted.begin(), sorted.end(), 0.0);
    scattered = sorted;
    std::shuffle(scattered.begin(), scattered.end(), random);
    double sum = 0, squares = 0;
    int count = 0;
    for (double v : y)
        if (std::isfinite(v)) sum += v - 1e9, ++count;
    for (double v : y)
        if (std::isfinite(v)) squares += (v - 1e9 - sum / count) * (v - 1e9 - sum / count);
    const double deviation = std::sqrt(squares / (count - 1)), mean = 1e9 + sum / count;
    for (const std::vector<double> &x : {std::vector<double>(), sorted, scattered}) {
        const TraceStatistics s = graph::statisticsOf(trace(x, y), -Inf, Inf);
        EXPECT_EQ(s.samples, count);
        EXPECT_EQ(s.gaps, n - count);
        EXPECT_TRUE(near(s.deviation, deviation, 1e-9)) << s.deviation << " != " << deviation;
        EXPECT_TRUE(near(s.mean, mean, 2.5e-16)) << s.mean << " != " << mean;
    }
}

/* Traces of every kind, rows cut by the range, spread over two threads,
 * give the very bits that one thread gives, each in its own place. */
TEST_F(GraphStatisticsTest, TwoThreadsGiveWhatOneGives)
{
    std::mt19937_64 random(3);
    QList<const graph::TracePlottable *> traces;
    for (int k = 0; k < 10; ++k) {
        const Samples s = randomSamples(random, Kind(k % 3), 20000 + 1000 * k);
        traces.append(&trace(s.x, s.y));
    }
    traces.insert(4, nullptr);
    const qsizetype defaultFrom = graph::statisticsTwoThreadsFrom;
    for (const auto &[lower, upper] : {std::pair{-Inf, Inf}, std::pair{40.0, 9000.0}}) {
        graph::statisticsTwoThreadsFrom = std::numeric_limits<qsizetype>::max();
        const std::vector<TraceStatistics> one = graph::statisticsOf(traces, lower, upper);
        graph::statisticsTwoThreadsFrom = 0;
        const std::vector<TraceStatistics> two = graph::statisticsOf(traces, lower, upper);
        graph::statisticsTwoThreadsFrom = defaultFrom;
        ASSERT_EQ(one.size(), size_t(traces.size()));
        ASSERT_EQ(two.size(), one.size());
        for (int k = 0; k < int(traces.size()); ++k) {
            EXPECT_TRUE(identical(one[size_t(k)], two[size_t(k)])) << "trace " << k;
            const TraceStatistics alone = traces[k] ? graph::statisticsOf(*traces[k], lower, upper) : TraceStatistics{};
            EXPECT_TRUE(identical(one[size_t(k)], alone)) << "trace " << k;
        }
        EXPECT_EQ(one[4].samples, 0);
        EXPECT_GT(one[9].samples, 0);
    }
}
