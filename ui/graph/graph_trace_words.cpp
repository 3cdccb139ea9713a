// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_trace_words.cpp - a trace in words (see graph_trace_words.h, which
 * gives the rule of the trend word).
 */
#include "graph_trace_words.h"

#include <algorithm>
#include <utility>

#include "graph_readout.h"
#include "graph_samples_in_view.h"
#include "graph_time.h"
#include "graph_trace.h"

namespace graph {

// Expects finite values already in order of x, as valuesInViewByX returns them; the order decides
// both the crossings and the rise from first to last.
Trend trendOf(const std::vector<double> &values)
{
    if (values.size() < 2) return Trend::Flat;
    const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
    const double low = *lowest, high = *highest;
    if (!(high > low)) return Trend::Flat;
    /* Halves first: the range of doubles near the largest would overflow. */
    const double range = high / 2 - low / 2, middle = low / 2 + high / 2;
    // Since range is already halved, range / 2 is a quarter of the true spread: for values from 0
    // to 8, middle is 4 and the band runs from 2 to 6.
    int side = 0, crossings = 0;  /* -1 below the band, +1 above it */
    for (double v : values) {
        const int now = v < middle - range / 2 ? -1 : v > middle + range / 2 ? 1 : 0;
        if (now == 0 || now == side) continue;
        // The first time out of the band only sets the side, so 0, 8, 0, 8 makes three crossings,
        // not four.
        crossings += side != 0;
        side = now;
    }
    if (crossings >= 3) return Trend::Oscillating;
    const double rise = values.back() / 2 - values.front() / 2;  /* halved, as the range */
    if (rise >= range / 2) return Trend::Rising;
    if (rise <= -range / 2) return Trend::Falling;
    // Reached by a swing that returns: 0, 8, 1 crosses twice, and its halved rise of 0.5 stays
    // under the 2 needed.
    return Trend::Oscillating;
}

QString trendWord(Trend trend)
{
    switch (trend) {
    case Trend::Flat: return QStringLiteral("flat");
    case Trend::Rising: return QStringLiteral("rising");
    case Trend::Falling: return QStringLiteral("falling");
    case Trend::Oscillating: return QStringLiteral("oscillating");
    }
    return QString();
}

std::vector<double> valuesInViewByX(const TracePlottable &trace, double lower, double upper)
{
    const RowSpan span = rowsWithKeysIn(trace, lower, upper);
    std::vector<double> values;
    // Sorted rows are taken without testing their keys again, so this branch relies on the span
    // holding just the rows in range; the unsorted one tests every row.
    if (span.sorted) {
        for (int row = span.first; row < span.end; ++row)
            if (std::isfinite(trace.value(row))) values.push_back(trace.value(row));
        return values;
    }
    std::vector<std::pair<double, double>> byX;
    for (int row = span.first; row < span.end; ++row)
        if (keysInRange(trace, row, lower, upper) && std::isfinite(trace.value(row)))
            byX.emplace_back(trace.key(row), trace.value(row));
    // Stable, so samples sharing an x keep their row order, and the first and last values that
    // trendOf compares do not depend on the sort.
    std::stable_sort(byX.begin(), byX.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &sample : byX) values.push_back(sample.second);
    return values;
}

QString traceWords(const TraceStatistics &s, Trend trend, bool timeX)
{
    // Returns before the extremes are read, as they describe no sample here.
    if (s.samples == 0) return s.gaps > 0 ? QStringLiteral("no samples in view, %1 gaps").arg(s.gaps)
                                          : QStringLiteral("no samples in view");
    auto x = [timeX](double key) { return timeX ? utcText(key) : readoutNumber(key); };
    QString count = s.samples == 1 ? QStringLiteral("1 sample in view") : QStringLiteral("%1 samples in view").arg(s.samples);
    if (s.gaps == 1) count += QStringLiteral(", 1 gap");
    else if (s.gaps > 1) count += QStringLiteral(", %1 gaps").arg(s.gaps);
    // One arg call with all eight strings fills the places in a single pass, so inserted text is
    // never searched for place markers.
    return QStringLiteral("%1; min %2 at x %3; max %4 at x %5; first %6, last %7; %8")
        .arg(count, readoutNumber(s.min), x(s.xAtMin), readoutNumber(s.max), x(s.xAtMax), readoutNumber(s.first),
             readoutNumber(s.last), trendWord(trend));
}

}  // namespace graph
