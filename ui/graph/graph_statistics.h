// SPDX-License-Identifier: GPL-3.0-or-later
/* Provisional: statistics of the samples in view. */
#ifndef LUMETRA2_GRAPH_STATISTICS_H
#define LUMETRA2_GRAPH_STATISTICS_H

#include <QList>

#include <cmath>
#include <limits>
#include <vector>

namespace graph {

class TracePlottable;

struct TraceStatistics {
    int samples = 0;
    int gaps = 0;
    double min = std::numeric_limits<double>::quiet_NaN(), max = std::numeric_limits<double>::quiet_NaN();
    double xAtMin = std::numeric_limits<double>::quiet_NaN(), xAtMax = std::numeric_limits<double>::quiet_NaN();
    int rowAtMin = -1, rowAtMax = -1;
    double mean = std::numeric_limits<double>::quiet_NaN();
    double deviation = std::numeric_limits<double>::quiet_NaN();
    double lowestPositive = std::numeric_limits<double>::infinity();
    double first = std::numeric_limits<double>::quiet_NaN(), last = std::numeric_limits<double>::quiet_NaN();
    int firstRow = -1, lastRow = -1;
};

TraceStatistics statisticsOf(const TracePlottable &trace, double lower, double upper);
std::vector<TraceStatistics> statisticsOf(const QList<const TracePlottable *> &traces, double lower, double upper);

}  // namespace graph

#endif
