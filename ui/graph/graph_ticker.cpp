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

#include "graph_scale.h"

namespace graph {

namespace {

/* Ticks closer than this, relative to the largest value, would land on the
 * same double or need labels of 15 digits; about 45 units in the last place. */
const double FinestRelativeStep = 1e-14;
/* Fixed labels longer than this give way to powers of ten when those are
 * shorter. */
const int LongestFixedLabel = 9;
/* Powers of ten are drawn wider than "5e15": the raised exponent and "·10". */
const double PowerOfTenWidening = 1.4;
/* The decades that hold doubles: subnormals from 1e-323, up to 1.8e308. */
const double LeastDecade = -323, GreatestDecade = 308;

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

/* A tick label as QCustomPlot's painter reads it: it takes the sign of a
 * positive exponent for granted (1e308 would come out as 10 to the 38). */
QString signedExponent(QString label)
{
    const qsizetype e = label.indexOf('e');
    if (e >= 0 && e + 1 < label.size() && label[e + 1].isDigit()) label.insert(e + 1, '+');
    return label;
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

/* Pixels two neighbouring ticks need between them with this format. */
double StepTicker::spacingNeeded(const NumberFormat &format, double step, const QCPRange &range) const
{
    if (m_axis->orientation() == Qt::Vertical) return spacingFor(0);
    double widest = 0;
    for (double end : {range.lower, range.upper}) {
        const double tick = std::round(end / step) * step;
        widest = std::max(widest, textWidth(format.text(tick)));
    }
    if (format.scientific) widest *= PowerOfTenWidening;
    return spacingFor(widest);
}

/* The finest step whose labels fit, but never finer than the numbers can
 * resolve: neighbouring labels must differ.  The range is in the axis'
 * coordinates (graph_scale.h); the step is chosen among values and handed
 * back in coordinates, where QCustomPlot places the ticks: scaling by a power
 * of two keeps them at whole multiples of the step. */
double StepTicker::getTickStep(const QCPRange &range)
{
    const AxisScale scale = AxisScale::of(m_axis);
    const double size = range.size(), largestDouble = std::numeric_limits<double>::max();
    const double pixels = measureAxis();
    if (!(size > 0) || !std::isfinite(size)) return scale.coord(m_step);
    const double largest = std::min(scale.span(std::max(std::abs(range.lower), std::abs(range.upper))), largestDouble);
    const QCPRange ends(std::clamp(scale.value(range.lower), -largestDouble, largestDouble),
                        std::clamp(scale.value(range.upper), -largestDouble, largestDouble));
    const double finest = std::max(largest * FinestRelativeStep, std::numeric_limits<double>::min());
    double step = niceStepAtLeast(std::max(finest, scale.span(size * 8 / pixels)));
    for (int tries = 0; tries < 64 && std::isfinite(nextNiceStep(step)); ++tries) {
        m_format = NumberFormat::forStep(step, largest);
        if (scale.coord(step) / size * pixels >= spacingNeeded(m_format, step, ends)) break;
        step = nextNiceStep(step);
    }
    m_format = NumberFormat::forStep(step, largest);
    m_step = step;
    return scale.coord(step);
}

int StepTicker::getSubTickCount(double)
{
    return leadingDigit(m_step) == 2 ? 3 : 4;
}

QVector<QString> StepTicker::createLabelVector(const QVector<double> &ticks, const QLocale &, QChar, int)
{
    const AxisScale scale = AxisScale::of(m_axis);
    QVector<QString> labels;
    labels.reserve(ticks.size());
    for (double tick : ticks) {
        const double value = scale.value(tick);
        labels.append(signedExponent(m_format.text(std::abs(value) < m_step * 1e-6 ? 0.0 : value)));
    }
    return labels;
}

/* Ticks past the largest double stand for no number: left out. */
void StepTicker::generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                          QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels)
{
    QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
    const AxisScale scale = AxisScale::of(m_axis);
    if (scale.exponent == 0) return;
    auto beyond = [&scale](double tick) { return !std::isfinite(scale.value(tick)); };
    for (qsizetype i = ticks.size() - 1; i >= 0; --i) {
        if (!beyond(ticks[i])) continue;
        ticks.remove(i);
        if (tickLabels && i < tickLabels->size()) tickLabels->remove(i);
    }
    if (subTicks) subTicks->erase(std::remove_if(subTicks->begin(), subTicks->end(), beyond), subTicks->end());
}

/* ---- logarithmic axes ---- */

namespace {

/* Decades whose numbers a log axis writes out plainly, 0.00001 to 100000;
 * beyond, as powers of ten. */
const int PlainDecades = 5;
/* The 2 and the 5 of each decade, as decades. */
const double LogOfTwo = 0.30102999566398120, LogOfFive = 0.69897000433601886;

/* digit * 10^decade (digit 1, 2 or 5) as a log axis labels it: 0.02, 500,
 * or 5e6, which the painter writes 5·10⁶ (10⁶ for a 1). */
QString decadeText(int digit, int decade)
{
    if (std::abs(decade) <= PlainDecades)
        return QString::number(digit * std::pow(10.0, decade), 'f', std::max(0, -decade));
    return signedExponent(QStringLiteral("%1e%2").arg(digit).arg(decade));
}

}  // namespace

/* Pixels between ticks that labels as wide as `widest`, drawn as powers of
 * ten, need. */
double DecadeTicker::powerSpacing(const QString &widest) const
{
    return spacingFor(textWidth(widest) * PowerOfTenWidening);
}

/* Pixels between ticks that the widest label of decades from `lower` to
 * `upper` needs: the plain ones are as wide as written, the powers wider. */
double DecadeTicker::decadeSpacing(int lower, int upper) const
{
    double widest = 0;
    for (int decade : {lower, upper, std::clamp(-PlainDecades, lower, upper), std::clamp(PlainDecades, lower, upper)}) {
        const QString text = decadeText(1, decade);
        widest = std::max(widest, textWidth(text) * (text.contains('e') ? PowerOfTenWidening : 1.0));
    }
    return spacingFor(widest);
}

void DecadeTicker::generate(const QCPRange &range, const QLocale &, QChar, int, QVector<double> &ticks,
                            QVector<double> *subTicks, QVector<QString> *tickLabels)
{
    ticks.clear();
    if (subTicks) subTicks->clear();
    if (tickLabels) tickLabels->clear();
    const double pixels = measureAxis();
    if (!(range.size() > 0) || !std::isfinite(range.size())) return;
    if (range.size() >= 1) decades(range, pixels, ticks, subTicks, tickLabels);
    else withinDecade(range, pixels, ticks, tickLabels);
}

/* Powers of ten, every 1, 2, 5, 10, 20 ... decades as the labels need room;
 * with fewer than two decades shown, the 2 and 5 of each too, so that at
 * least three are labelled.  With a tick every decade, sub ticks at the
 * other multiples, where they fit; all within the view. */
void DecadeTicker::decades(const QCPRange &range, double pixels, QVector<double> &ticks, QVector<double> *subTicks,
                           QVector<QString> *tickLabels) const
{
    const bool twoAndFive = range.size() < 2;
    const double needed = decadeSpacing(int(std::floor(range.lower)), int(std::ceil(range.upper)));
    double step = 1;
    while (!twoAndFive && step / range.size() * pixels < needed && step < 1000) step = nextNiceStep(step);
    const int digits[] = {1, 2, 5}, labelled = twoAndFive ? 3 : 1;
    for (double k = std::floor(range.lower / step) * step; k <= range.upper; k += step) {
        if (k < LeastDecade || k > GreatestDecade) continue;  /* no double there */
        for (int d = 0; d < labelled; ++d) {
            const int digit = digits[d];
            const double tick = k + (digit == 2 ? LogOfTwo : digit == 5 ? LogOfFive : 0.0);
            if (!range.contains(tick)) continue;
            ticks.append(tick);
            if (tickLabels) tickLabels->append(decadeText(digit, int(k)));
        }
    }
    if (!subTicks) return;
    const bool each = step == 1 && pixels / range.size() >= 20;
    for (double k = std::floor(range.lower / step) * step; k <= range.upper; k += step) {
        if (each)
            for (int m = 2; m <= 9; ++m) {
                if (!twoAndFive || (m != 2 && m != 5)) subTicks->append(k + std::log10(double(m)));
            }
        else if (step <= 10)
            for (double d = 1; d < step; ++d) subTicks->append(k + d);
    }
    subTicks->erase(std::remove_if(subTicks->begin(), subTicks->end(),
                                   [&range](double tick) { return !range.contains(tick); }),
                    subTicks->end());
}

/* Less than a decade shown: ticks at even steps of the values, as on a
 * linear axis, spaced for their labels where they stand closest (the top). */
void DecadeTicker::withinDecade(const QCPRange &range, double pixels, QVector<double> &ticks,
                                QVector<QString> *tickLabels) const
{
    const double lower = std::pow(10.0, range.lower), upper = std::pow(10.0, range.upper);
    if (!(upper > lower) || !std::isfinite(upper)) return;
    const double finest = std::max(upper * FinestRelativeStep, std::numeric_limits<double>::denorm_min());
    double step = niceStepAtLeast(std::max(finest, (upper - lower) / 20));
    NumberFormat format;
    for (int tries = 0; tries < 64; ++tries) {
        format = NumberFormat::forStep(step, upper);
        const double closest = (range.upper - std::log10(std::max(upper - step, lower))) / range.size() * pixels;
        const QString widest = format.text(upper).size() > format.text(lower).size() ? format.text(upper) : format.text(lower);
        if (closest >= powerSpacing(widest) || !std::isfinite(nextNiceStep(step))) break;
        step = nextNiceStep(step);
    }
    for (double n = std::ceil(lower / step); n * step <= upper; ++n) {
        ticks.append(std::log10(n * step));
        if (tickLabels) tickLabels->append(signedExponent(format.text(n * step)));
        if (ticks.size() > 100) break;
    }
}

}  // namespace graph
