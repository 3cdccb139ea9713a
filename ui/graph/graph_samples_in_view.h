// SPDX-License-Identifier: GPL-3.0-or-later
/* Provisional: rows of a trace whose x lies in a range. */
#ifndef LUMETRA2_GRAPH_SAMPLES_IN_VIEW_H
#define LUMETRA2_GRAPH_SAMPLES_IN_VIEW_H

namespace graph {

class TracePlottable;

struct RowSpan { int first = 0, end = 0; bool sorted = true; };
RowSpan rowsWithKeysIn(const TracePlottable &trace, double lower, double upper);
bool keysInRange(const TracePlottable &trace, int row, double lower, double upper);

}  // namespace graph

#endif
