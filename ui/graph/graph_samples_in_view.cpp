// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_samples_in_view.cpp - the rows of a trace whose x is in a range:
 * counted from the bounds without x data, bisected on x that grows with the
 * row, and otherwise left to a test of each row.
 *
 * The bisection steps over rows whose x is not finite as the drawing steps
 * over gaps: such a row goes with the next row that has a finite x, which
 * keeps the order the bisection needs (firstRowNotBefore).
 */
#include "graph_samples_in_view.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graph_trace.h"

namespace graph {

namespace {

/* The note kept on a trace: looked at, and what was seen. */
enum : unsigned char { Looked = 1, Rising = 2, EveryKeyFinite = 4 };

bool finite(double v) { return v - v == 0; }

KeyOrder lookAtKeys(const double *x, int count)
{
    KeyOrder order;
    double last = -std::numeric_limits<double>::infinity();
    for (int row = 0; row < count; ++row) {
        if (!finite(x[row])) {
            order.everyKeyFinite = false;
            continue;
        }
        if (x[row] < last) {
            order.rising = false;
            return order;  /* the rows are tested one by one then, gaps or not */
        }
        last = x[row];
    }
    return order;
}

/* Rows numbered 0 .. count - 1: the whole numbers of [lower, upper]. */
RowSpan rowNumbersIn(int count, double lower, double upper)
{
    RowSpan span;
    const double first = std::ceil(std::max(lower, 0.0)), end = std::floor(std::min(upper, double(count) - 1)) + 1;
    if (first < end) span.first = int(first), span.end = int(end);
    return span;
}

/* The first row from which on no finite x is `before` (before holds for a
 * first part of the finite x and fails for the rest).  A row whose x is not
 * finite counts as the next row with a finite x, or as past the end. */
template <typename Before>
int firstRowNotBefore(const double *x, int count, Before before)
{
    int low = 0, high = count;  /* rows below low are before, rows from high on are not */
    while (low < high) {
        const int middle = low + (high - low) / 2;
        int row = middle;
        while (row < high && !finite(x[row])) ++row;
        if (row < high && before(x[row])) low = row + 1;
        else high = middle;
    }
    return low;
}

}  // namespace

KeyOrder keyOrderOf(const TracePlottable &trace)
{
    if (!trace.hasX()) return KeyOrder{};
    std::atomic<unsigned char> &note = trace.keyOrderNote();
    unsigned char seen = note.load(std::memory_order_relaxed);
    if (!seen) {
        /* Two threads asking at once both look, and note the same. */
        const KeyOrder order = lookAtKeys(trace.xData(), trace.count());
        seen = Looked | (order.rising ? Rising : 0) | (order.everyKeyFinite ? EveryKeyFinite : 0);
        note.store(seen, std::memory_order_relaxed);
    }
    return KeyOrder{(seen & Rising) != 0, (seen & EveryKeyFinite) != 0};
}

RowSpan rowsWithKeysIn(const TracePlottable &trace, double lower, double upper)
{
    if (!(lower <= upper)) return RowSpan{};  /* NaN bounds too */
    if (!trace.hasX()) return rowNumbersIn(trace.count(), lower, upper);
    const KeyOrder order = keyOrderOf(trace);
    RowSpan span;
    span.keyGaps = !order.everyKeyFinite;
    if (!order.rising) {
        span.sorted = false;
        span.end = trace.count();
        return span;
    }
    const double *x = trace.xData();
    span.first = firstRowNotBefore(x, trace.count(), [lower](double v) { return v < lower; });
    span.end = std::max(span.first, firstRowNotBefore(x, trace.count(), [upper](double v) { return v <= upper; }));
    return span;
}

bool keysInRange(const TracePlottable &trace, int row, double lower, double upper)
{
    const double x = trace.key(row);
    return finite(x) && x >= lower && x <= upper;
}

}  // namespace graph
