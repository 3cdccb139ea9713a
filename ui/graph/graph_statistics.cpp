// SPDX-License-Identifier: GPL-3.0-or-later
/* Provisional: statistics of the samples in view, plainly. */
#include "graph_statistics.h"

#include "graph_samples_in_view.h"
#include "graph_trace.h"

namespace graph {

TraceStatistics statisticsOf(const TracePlottable &trace, double lower, double upper)
{
    TraceStatistics s;
    const RowSpan span = rowsWithKeysIn(trace, lower, upper);
    double sum = 0;
    double firstKey = INFINITY, lastKey = -INFINITY;
    for (int row = span.first; row < span.end; ++row) {
        if (!span.sorted && !keysInRange(trace, row, lower, upper)) continue;
        const double y = trace.value(row), x = trace.key(row);
        if (!std::isfinite(y)) { ++s.gaps; continue; }
        ++s.samples;
        sum += y;
        if (s.rowAtMin < 0 || y < s.min) { s.min = y; s.xAtMin = x; s.rowAtMin = row; }
        if (s.rowAtMax < 0 || y > s.max) { s.max = y; s.xAtMax = x; s.rowAtMax = row; }
        if (y > 0 && y < s.lowestPositive) s.lowestPositive = y;
        if (x < firstKey) { firstKey = x; s.first = y; s.firstRow = row; }
        if (x >= lastKey) { lastKey = x; s.last = y; s.lastRow = row; }
    }
    if (s.samples == 0) return s;
    s.mean = sum / s.samples;
    if (s.samples < 2) return s;
    double squares = 0;
    for (int row = span.first; row < span.end; ++row) {
        if (!span.sorted && !keysInRange(trace, row, lower, upper)) continue;
        const double y = trace.value(row);
        if (std::isfinite(y)) squares += (y - s.mean) * (y - s.mean);
    }
    s.deviation = std::sqrt(squares / (s.samples - 1));
    return s;
}

std::vector<TraceStatistics> statisticsOf(const QList<const TracePlottable *> &traces, double lower, double upper)
{
    std::vector<TraceStatistics> all;
    for (const TracePlottable *trace : traces) all.push_back(statisticsOf(*trace, lower, upper));
    return all;
}

}  // namespace graph
