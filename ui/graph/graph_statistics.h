// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_statistics.h - the statistics of the samples of a trace whose x lies
 * in a range of values (those in view): how many, their gaps, lowest and
 * highest and where, mean and standard deviation, the lowest above zero, and
 * the samples at either end.
 *
 * Start at statisticsOf.  Exact to the last bits or nearly so for any doubles
 * (graph_statistics.cpp says how): samples near +-1.7e308 give a finite mean
 * and deviation whenever those are finite, and a column of nearly equal large
 * numbers keeps the deviation of its small differences.
 */
#ifndef LUMETRA2_GRAPH_STATISTICS_H
#define LUMETRA2_GRAPH_STATISTICS_H

#include <QList>
#include <QtGlobal>

#include <limits>
#include <vector>

namespace graph {

class TracePlottable;

struct TraceStatistics {
    static constexpr double None = std::numeric_limits<double>::quiet_NaN();
    int samples = 0;           /* rows with x in range and a finite y */
    int gaps = 0;              /* rows with x in range whose y is NaN or infinite */
    double min = None, max = None;      /* of y; at the first row on ties */
    double xAtMin = None, xAtMax = None;
    int rowAtMin = -1, rowAtMax = -1;
    double mean = None;        /* NaN when samples == 0 */
    double deviation = None;   /* sample standard deviation (divides by n - 1); NaN when samples < 2 */
    double lowestPositive = std::numeric_limits<double>::infinity();  /* smallest y above zero, for a log y axis */
    /* The counted samples at the smallest and at the largest x in range (the lowest row on ties). */
    double first = None, last = None;
    int firstRow = -1, lastRow = -1;
};

/* Over the rows whose x lies in [lower, upper] (values, not axis coordinates). */
TraceStatistics statisticsOf(const TracePlottable &trace, double lower, double upper);

/* The same for several traces, in their order (a null trace has no samples).
 * When the rows to look at number statisticsTwoThreadsFrom or more, the
 * traces are shared out between two threads, as the drawing does; the results
 * are the same either way. */
extern qsizetype statisticsTwoThreadsFrom;
std::vector<TraceStatistics> statisticsOf(const QList<const TracePlottable *> &traces, double lower, double upper);

}  // namespace graph

#endif
