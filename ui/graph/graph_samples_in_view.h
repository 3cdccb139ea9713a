// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_samples_in_view.h - which rows of a trace have their x within a range
 * of values, such as the x axis shows.
 *
 * Start at rowsWithKeysIn.  When x grows with the row (always so without x
 * data, where x is the row number) the rows in range are one span, found by
 * bisection in O(log n); otherwise every row must be tested (keysInRange).
 * Whether an x column grows is learnt from one look at it, the first time it
 * is asked, and kept on the trace.
 */
#ifndef LUMETRA2_GRAPH_SAMPLES_IN_VIEW_H
#define LUMETRA2_GRAPH_SAMPLES_IN_VIEW_H

namespace graph {

class TracePlottable;

/* How x runs over the rows.  rising: x never falls from one row to a later
 * one, counting only the rows whose x is finite (a NaN or infinite x is a gap
 * and does not break the order).  everyKeyFinite: no row has such a gap. */
struct KeyOrder {
    bool rising = true, everyKeyFinite = true;
};
KeyOrder keyOrderOf(const TracePlottable &trace);

/* Rows of a trace whose x lies in [lower, upper]: with sorted set, the rows
 * of [first, end) whose x is finite, and no row outside it; a row of the span
 * whose x is not finite can only be there when keyGaps is set (keysInRange
 * tells).  With sorted false, x does not grow with the row, and every row of
 * [0, count) must be tested with keysInRange.  Rows whose x is not finite are
 * never in range; a NaN bound or lower > upper holds no row. */
struct RowSpan {
    int first = 0, end = 0;
    bool sorted = true;
    bool keyGaps = false;  /* the trace has rows whose x is not finite */
};
RowSpan rowsWithKeysIn(const TracePlottable &trace, double lower, double upper);

/* Whether the row's x (its number, without x data) is finite and in [lower, upper]. */
bool keysInRange(const TracePlottable &trace, int row, double lower, double upper);

}  // namespace graph

#endif
