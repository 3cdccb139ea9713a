// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_trace_words.h - a trace told in words, for a screen reader: what its
 * samples in view are (how many, the min and the max and where they are,
 * the first and the last) and which way they go, in one word.
 *
 * The word (trendOf) looks at the samples in view in order of x:
 *   - "flat": they are all the same (or fewer than two);
 *   - "oscillating": they cross their middle value (halfway between min and
 *     max) three times or more, a crossing counted only once they have gone
 *     from a quarter of the range below the middle to a quarter above it, or
 *     back, so that noise around the middle counts for nothing;
 *   - "rising" / "falling": else, when the last lies above / below the first
 *     by half the range or more;
 *   - "oscillating" again otherwise: they went one way and came back.
 */
#ifndef LUMETRA2_GRAPH_TRACE_WORDS_H
#define LUMETRA2_GRAPH_TRACE_WORDS_H

#include <QString>

#include <vector>

#include "graph_statistics.h"

namespace graph {

class TracePlottable;

enum class Trend { Flat, Rising, Falling, Oscillating };

Trend trendOf(const std::vector<double> &valuesByX);
QString trendWord(Trend trend);
/* The finite values of a trace whose x lies in [lower, upper], in order of x. */
std::vector<double> valuesInViewByX(const TracePlottable &trace, double lower, double upper);
/* "100 samples in view, 2 gaps; min 0 at x 0; max 9.9 at x 99; first 0,
 * last 9.9; rising", or "no samples in view"; x as UTC times when timeX. */
QString traceWords(const TraceStatistics &statistics, Trend trend, bool timeX);

}  // namespace graph

#endif
