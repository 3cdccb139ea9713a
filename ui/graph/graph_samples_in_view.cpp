// SPDX-License-Identifier: GPL-3.0-or-later
/* Provisional: rows of a trace whose x lies in a range. */
#include "graph_samples_in_view.h"

#include <algorithm>
#include <cmath>

#include "graph_trace.h"

namespace graph {

RowSpan rowsWithKeysIn(const TracePlottable &trace, double lower, double upper)
{
    if (trace.hasX()) return RowSpan{0, trace.count(), false};
    const double first = std::max(0.0, std::ceil(lower)), end = std::min(double(trace.count()), std::floor(upper) + 1);
    if (!(first < end)) return RowSpan{0, 0, true};
    return RowSpan{int(first), int(end), true};
}

bool keysInRange(const TracePlottable &trace, int row, double lower, double upper)
{
    const double key = trace.key(row);
    return key >= lower && key <= upper;
}

}  // namespace graph
