// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_deltas.cpp - differences from the reference point in words (see
 * graph_deltas.h).  Start at differenceText.
 */
#include "graph_deltas.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "graph_readout.h"

namespace graph {

namespace {

/* Significant digits a double holds exactly in decimal. */
const int ExactDigits = 15;

/* The digits of a number's shortest exact form: before and after the point,
 * when it is written plainly (not 1e-300); false when it is not. */
bool plainDigits(double value, int *whole, int *decimals)
{
    if (value == 0) {
        *whole = 1;
        *decimals = 0;
        return true;
    }
    if (!(std::abs(value) >= 1e-6 && std::abs(value) < 1e15)) return false;
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, std::abs(value), std::chars_format::fixed);
    const std::string_view shortest(text, size_t(written.ptr - text));
    const size_t point = shortest.find('.');
    *decimals = point == std::string_view::npos ? 0 : int(shortest.size() - point - 1);
    const std::string_view integer = shortest.substr(0, point);
    *whole = integer == "0" ? 0 : int(integer.size());
    return true;
}

/* The decimals that the difference of two plain numbers has exactly, or -1
 * when a double cannot give it so. */
int exactDecimals(double from, double to)
{
    int wholeFrom, decimalsFrom, wholeTo, decimalsTo;
    if (!plainDigits(from, &wholeFrom, &decimalsFrom) || !plainDigits(to, &wholeTo, &decimalsTo)) return -1;
    const int decimals = std::max(decimalsFrom, decimalsTo);
    if (std::max(wholeFrom, wholeTo) + decimals > ExactDigits) return -1;
    return decimals;
}

/* Fixed decimals without the zeros a shorter form leaves off: 1.50 -> 1.5. */
QString fixedText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

/* Beyond a double's range: the long double difference, as many digits as
 * the longer of the two numbers has. */
QString wideText(long double value, int digits)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lg", digits, value);
    return QString::fromLatin1(text);
}

int shortestDigits(double value)
{
    const QString text = readoutNumber(value);
    const int exponent = text.indexOf('e');
    int digits = 0;
    for (QChar c : exponent < 0 ? text : text.left(exponent)) digits += c.isDigit();
    return digits;
}

}  // namespace

QString differenceText(double from, double to)
{
    const double difference = to - from;
    const int decimals = exactDecimals(from, to);
    if (decimals >= 0) return fixedText(difference, decimals);
    if (std::isfinite(difference)) return readoutNumber(difference);
    if (!std::isfinite(from) || !std::isfinite(to)) return readoutNumber(difference);
    return wideText((long double)to - (long double)from, std::max(shortestDigits(from), shortestDigits(to)));
}

QString durationText(double seconds, int decimals)
{
    if (!std::isfinite(seconds)) return readoutNumber(seconds) + QStringLiteral(" s");
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::abs(seconds) * scale) / scale;
    const double units[] = {86400, 3600, 60};
    const char *names[] = {"d", "h", "min"};
    QStringList parts;
    double rest = rounded;
    for (int u = 0; u < 3; ++u) {
        const double count = std::floor(rest / units[u]);
        rest -= count * units[u];
        if (count > 0 || !parts.isEmpty()) parts << QStringLiteral("%1 %2").arg(QString::number(count, 'f', 0), QLatin1String(names[u]));
    }
    if (rest > 0 || parts.isEmpty()) parts << fixedText(rest, decimals) + QStringLiteral(" s");
    while (parts.size() > 1 && parts.last().startsWith(QLatin1String("0 "))) parts.removeLast();
    const QString text = parts.join(' ');
    return seconds < 0 && rounded > 0 ? QStringLiteral("-") + text : text;
}

QStringList deltaLines(double fromKey, double fromValue, double key, double value, bool timeX)
{
    QStringList lines;
    const int keyDecimals = exactDecimals(fromKey, key);
    if (timeX && std::isfinite(key - fromKey))
        lines << QStringLiteral("Δt = %1").arg(durationText(key - fromKey, keyDecimals >= 0 ? std::min(keyDecimals, 9) : 6));
    else
        lines << QStringLiteral("Δx = %1").arg(differenceText(fromKey, key));
    lines << QStringLiteral("Δy = %1").arg(differenceText(fromValue, value));
    const long double dx = (long double)key - fromKey, dy = (long double)value - fromValue;
    if (dx != 0) lines << QStringLiteral("Δy/Δx = %1").arg(wideText(dy / dx, 7));
    return lines;
}

}  // namespace graph
