// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_ticker.h - tick positions and labels of the graph control's axes.
 *
 * Ticks stand at steps of 1, 2 or 5 times a power of ten, as many as the
 * axis' length in pixels gives room for: on a horizontal axis the widest
 * label and a gap must fit between two ticks, on a vertical one about three
 * lines of text.  Every label of an axis is written in one format, chosen
 * for the step: fixed with as many decimals as the step needs, or, where
 * that would be long (1e15, 3e-9), as a power of ten.  Neighbouring labels
 * therefore always differ, at any zoom and on any offset (1700000000.01,
 * 1700000000.02): the step is never finer than the numbers can resolve.
 */
#ifndef LUMETRA2_GRAPH_TICKER_H
#define LUMETRA2_GRAPH_TICKER_H

#include <qcustomplot.h>

#include "graph_tick_spacing.h"

namespace graph {

/* How the numbers of one axis are written, given its tick step (1, 2 or 5
 * times 10^stepExponent) and the largest magnitude it shows. */
struct NumberFormat {
    bool scientific = false;
    int stepExponent = 0;

    static NumberFormat forStep(double step, double largest);
    QString text(double value) const;
};

/* The smallest step of 1, 2 or 5 times a power of ten that is at least size
 * (size > 0), and the next one up from such a step. */
double niceStepAtLeast(double size);
double nextNiceStep(double step);

/* A value written with as many digits as a resolution (for instance one
 * pixel's worth of the axis) calls for: the cursor's place on the graph. */
QString numberText(double value, double resolution);

class StepTicker : public MeasuredTicker {
public:
    explicit StepTicker(const QCPAxis *axis) : MeasuredTicker(axis) {}

protected:
    double getTickStep(const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;
    QVector<QString> createLabelVector(const QVector<double> &ticks, const QLocale &locale, QChar formatChar,
                                       int precision) override;

public:
    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                  QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels) override;

private:
    double spacingNeeded(const NumberFormat &format, double step, const QCPRange &range) const;

    double m_step = 1;
    NumberFormat m_format;
};

/* A logarithmic axis, whose coordinates are decades (log10 of the values):
 * ticks at powers of ten, every so many decades as the labels need, labelled
 * plainly from 0.00001 to 100000 and as 1e-300 (drawn 10⁻³⁰⁰) beyond; with
 * fewer than two decades shown, at their 2 and 5 as well; zoomed within a
 * decade, at even steps of the values.  Only where doubles are: 1e-323 to
 * 1e308. */
class DecadeTicker : public MeasuredTicker {
public:
    explicit DecadeTicker(const QCPAxis *axis) : MeasuredTicker(axis) {}
    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                  QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels) override;

private:
    double powerSpacing(const QString &widest) const;
    double decadeSpacing(int lower, int upper) const;
    void decades(const QCPRange &range, double pixels, QVector<double> &ticks, QVector<double> *subTicks,
                 QVector<QString> *tickLabels) const;
    void withinDecade(const QCPRange &range, double pixels, QVector<double> &ticks,
                      QVector<QString> *tickLabels) const;
};

}  // namespace graph

#endif
