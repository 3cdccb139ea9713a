// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_time.h - x values as times: seconds since 1970-01-01 00:00 UTC (Unix
 * time, as data loggers write it) shown as calendar dates and times in UTC.
 *
 * The time axis' ticks stand at whole units of the calendar, the unit
 * following the zoom: years, months, days, hours, minutes, seconds and
 * decimals of a second down to microseconds.  All labels of the axis share
 * one format, fine enough for the step, so neighbouring labels always
 * differ.  The readout writes a time with every digit its seconds have.
 */
#ifndef LUMETRA2_GRAPH_TIME_H
#define LUMETRA2_GRAPH_TIME_H

#include <qcustomplot.h>

#include "graph_tick_spacing.h"

namespace graph {

/* Times whose year has more than four digits are written as numbers. */
bool isWritableTime(double seconds);

/* "2025-12-15 12:20:00.25 UTC": the seconds with the digits of the value's
 * shortest exact decimal form (none when it is whole). */
QString utcText(double seconds);
/* The same, to the precision that resolution (seconds, > 0) calls for: the
 * cursor's place. */
QString utcText(double seconds, double resolution);

class TimeTicker : public MeasuredTicker {
public:
    explicit TimeTicker(const QCPAxis *axis) : MeasuredTicker(axis) {}

protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;
    QVector<double> createTickVector(double tickStep, const QCPRange &range) override;
    QVector<QString> createLabelVector(const QVector<double> &ticks, const QLocale &locale, QChar formatChar,
                                       int precision) override;

private:
    double spacingNeeded(const QCPRange &range, int unit) const;

    int m_unit = 0;  /* index into the table of steps */
};

}  // namespace graph

#endif
