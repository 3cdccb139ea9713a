// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_ticker.cpp - the step between ticks, chosen from the axis' length and
 * its labels' width, and the one format all labels of the axis share.
 * QCustomPlot places the ticks at whole multiples of the step and asks for
 * their labels; the painter turns "1.5e6" into 1.5·10⁶ (number format "b").
 * Start at StepTicker::getTickStep.
 */
#include "graph_ticker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace graph {

namespace {

/* Ticks closer than this, relative to the largest value, would land on the
 * same double or need labels of 15 digits; about 45 units in the last place. */
const double FinestRelativeStep = 1e-14;
/* Fixed labels longer than this give way to powers of ten when those are
 * shorter. */
const int LongestFixedLabel = 9;
/* Before the first layout the axis has no length yet. */
const double AxisPixelsBeforeLayout = 400;
/* Room between ticks, in lines of the label font: the least on a horizontal
 * axis, and the whole spacing on a vertical one (labels stand one above the
 * other there, so their width does not matter). */
const double LeastHorizontalSpacing = 4.5;
const double GapAfterLabel = 1.5;
const double VerticalSpacing = 3.0;
/* Powers of ten are drawn wider than "5e15": the raised exponent and "·10". */
const double PowerOfTenWidening = 1.4;

int exponentOf(double positive)
{
    return int(std::floor(std::log10(positive) + 1e-9));
}

/* The leading digit of a step made by niceStepAtLeast: 1, 2 or 5. */
int leadingDigit(double step)
{
    return int(std::lround(step / std::pow(10.0, exponentOf(step))));
}

bool roundsToZero(const QString &text)
{
    for (QChar c : text)
        if (c != '-' && c != '0' && c != '.') return false;
    return true;
}

/* value as "1.5e6": the mantissa with the digits the step needs, its zeros
 * after the point dropped (they resolve nothing). */
QString powerOfTenText(double value, int stepExponent)
{
    if (value == 0) return QStringLiteral("0");
    int exponent = exponentOf(std::abs(value));
    QString text;
    for (int attempt = 0; attempt < 2; ++attempt) {  /* 9.99e5 may round up to 1.00e6 */
        text = QString::number(value, 'e', std::max(0, exponent - stepExponent));
        const int written = text.mid(text.indexOf('e') + 1).toInt();
        if (written == exponent) break;
        exponent = written;
    }
    QString mantissa = text.left(text.indexOf('e'));
    if (mantissa.contains('.')) {
        while (mantissa.endsWith('0')) mantissa.chop(1);
        if (mantissa.endsWith('.')) mantissa.chop(1);
    }
    return mantissa + 'e' + QString::number(exponent);
}

}  // namespace

double niceStepAtLeast(double size)
{
    const double power = std::pow(10.0, std::floor(std::log10(size)));
    for (double digit : {1.0, 2.0, 5.0})
        if (digit * power >= size * (1 - 1e-12)) return digit * power;
    return 10 * power;
}

double nextNiceStep(double step)
{
    const double power = std::pow(10.0, exponentOf(step));
    switch (leadingDigit(step)) {
    case 1: return 2 * power;
    case 2: return 5 * power;
    default: return 10 * power;
    }
}

NumberFormat NumberFormat::forStep(double step, double largest)
{
    NumberFormat format;
    format.stepExponent = exponentOf(step);
    const int decimals = std::max(0, -format.stepExponent);
    const int largestExponent = largest > 0 && std::isfinite(largest) ? exponentOf(largest) : format.stepExponent;
    const int fixedLength = std::max(largestExponent, 0) + 1 + (decimals > 0 ? decimals + 1 : 0);
    const int mantissaDecimals = std::max(0, largestExponent - format.stepExponent);
    const int powerLength = 1 + (mantissaDecimals > 0 ? mantissaDecimals + 1 : 0) + 1
                            + int(QString::number(largestExponent).size());
    format.scientific = fixedLength > LongestFixedLabel && powerLength < fixedLength;
    return format;
}

QString NumberFormat::text(double value) const
{
    if (!std::isfinite(value)) return QString::number(value);
    if (scientific) return powerOfTenText(value, stepExponent);
    QString fixed = QString::number(value, 'f', std::max(0, -stepExponent));
    if (fixed.startsWith('-') && roundsToZero(fixed)) fixed.remove(0, 1);
    return fixed;
}

QString numberText(double value, double resolution)
{
    if (!(resolution > 0) || !std::isfinite(resolution)) return QString::number(value, 'g', 17);
    const double step = std::pow(10.0, std::floor(std::log10(resolution)));
    return NumberFormat::forStep(step, std::abs(value)).text(value);
}

double StepTicker::axisPixels() const
{
    const QCPAxisRect *rect = m_axis->axisRect();
    const double pixels = m_axis->orientation() == Qt::Horizontal ? rect->width() : rect->height();
    return pixels >= 10 ? pixels : AxisPixelsBeforeLayout;
}

/* Pixels two neighbouring ticks need between them with this format. */
double StepTicker::spacingNeeded(const NumberFormat &format, double step, const QCPRange &range) const
{
    const QFontMetricsF metrics(m_axis->tickLabelFont());
    if (m_axis->orientation() == Qt::Vertical) return metrics.height() * VerticalSpacing;
    double widest = 0;
    for (double end : {range.lower, range.upper}) {
        const double tick = std::round(end / step) * step;
        widest = std::max(widest, metrics.horizontalAdvance(format.text(tick)));
    }
    if (format.scientific) widest *= PowerOfTenWidening;
    return std::max(widest + metrics.height() * GapAfterLabel, metrics.height() * LeastHorizontalSpacing);
}

/* The finest step whose labels fit, but never finer than the numbers can
 * resolve: neighbouring labels must differ. */
double StepTicker::getTickStep(const QCPRange &range)
{
    const double size = range.size();
    const double largest = std::max(std::abs(range.lower), std::abs(range.upper));
    if (!(size > 0) || !std::isfinite(size)) return m_step;
    const double pixels = m_pixelsUsed = axisPixels();
    const double finest = std::max(largest * FinestRelativeStep, std::numeric_limits<double>::min());
    double step = niceStepAtLeast(std::max(finest, size * 8 / pixels));
    for (int tries = 0; tries < 64; ++tries) {
        m_format = NumberFormat::forStep(step, largest);
        if (step / size * pixels >= spacingNeeded(m_format, step, range)) break;
        step = nextNiceStep(step);
    }
    m_step = step;
    return step;
}

int StepTicker::getSubTickCount(double tickStep)
{
    return leadingDigit(tickStep) == 2 ? 3 : 4;
}

QVector<QString> StepTicker::createLabelVector(const QVector<double> &ticks, const QLocale &, QChar, int)
{
    QVector<QString> labels;
    labels.reserve(ticks.size());
    for (double tick : ticks)
        labels.append(m_format.text(std::abs(tick) < m_step * 1e-6 ? 0.0 : tick));
    return labels;
}

}  // namespace graph
