// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_deltas.cpp - differences from the reference point in words (see
 * graph_deltas.h).  Start at differenceText.
 */
#include "graph_deltas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "graph_readout.h"

namespace graph {

namespace {

/* A decimal number as the digits of an integer and a power of ten. */
struct Decimal {
    __int128 digits = 0;
    int exponent = 0;  /* value = digits * 10^exponent */
};

/* The shortest decimal that reads back as the double, exactly. */
Decimal shortestDecimal(double value)
{
    char text[64];
    const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view form(text, size_t(written.ptr - text));
    const size_t e = form.find('e');
    Decimal d;
    int fraction = 0;
    bool afterPoint = false, negative = false;
    for (char c : form.substr(0, e)) {
        if (c == '-') negative = true;
        else if (c == '.') afterPoint = true;
        else {
            d.digits = d.digits * 10 + (c - '0');
            fraction += afterPoint;
        }
    }
    if (negative) d.digits = -d.digits;
    d.exponent = std::stoi(std::string(form.substr(e + 1))) - fraction;
    return d;
}

/* Ten to a power that an __int128 holds with a 17-digit factor. */
const int WidestShift = 20;

__int128 powerOfTen(int n)
{
    __int128 p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

/* The decimal written as the readout writes numbers: %g with as many
 * digits as it has, and at least 7. */
QString decimalText(Decimal d)
{
    if (d.digits == 0) return QStringLiteral("0");
    const bool negative = d.digits < 0;
    __int128 magnitude = negative ? -d.digits : d.digits;
    while (magnitude % 10 == 0) {
        magnitude /= 10;
        ++d.exponent;
    }
    std::string digits;
    for (; magnitude > 0; magnitude /= 10) digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
    const int count = int(digits.size()), leading = d.exponent + count - 1;  /* the power of the first digit */
    std::string text;
    if (leading < -5 || leading >= std::max(count, 7)) {
        text = digits.substr(0, 1) + (count > 1 ? "." + digits.substr(1) : "");
        char power[16];
        std::snprintf(power, sizeof power, "e%c%02d", leading < 0 ? '-' : '+', std::abs(leading));
        text += power;
    } else if (d.exponent >= 0) {
        text = digits + std::string(size_t(d.exponent), '0');
    } else if (leading >= 0) {
        text = digits.substr(0, size_t(leading + 1)) + "." + digits.substr(size_t(leading + 1));
    } else {
        text = "0." + std::string(size_t(-leading - 1), '0') + digits;
    }
    return QString::fromStdString((negative ? "-" : "") + text);
}

/* The difference of two finite doubles' shortest decimals, exactly; false
 * where their digits lie too far apart for it to matter (the double
 * difference then says all there is). */
bool exactDifference(double from, double to, Decimal *out)
{
    const Decimal a = shortestDecimal(from), b = shortestDecimal(to);
    const int exponent = std::min(a.exponent, b.exponent);
    if (std::max(a.exponent, b.exponent) - exponent > WidestShift) return false;
    out->digits = b.digits * powerOfTen(b.exponent - exponent) - a.digits * powerOfTen(a.exponent - exponent);
    out->exponent = exponent;
    return true;
}

/* Seconds written with the decimals the two times have, up to nanoseconds. */
int decimalsOf(double from, double to)
{
    return std::clamp(-std::min(shortestDecimal(from).exponent, shortestDecimal(to).exponent), 0, 9);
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

/* The slope: seven significant digits, in a long double, whose range
 * holds the quotient of any two doubles' differences. */
QString slopeText(long double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.7Lg", value);
    return QString::fromLatin1(text);
}

}  // namespace

QString differenceText(double from, double to)
{
    Decimal difference;
    if (std::isfinite(from) && std::isfinite(to) && exactDifference(from, to, &difference))
        return decimalText(difference);
    return readoutNumber(to - from);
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
    if (timeX && std::isfinite(key - fromKey))
        lines << QStringLiteral("Δt = %1").arg(durationText(key - fromKey, decimalsOf(fromKey, key)));
    else
        lines << QStringLiteral("Δx = %1").arg(differenceText(fromKey, key));
    lines << QStringLiteral("Δy = %1").arg(differenceText(fromValue, value));
    const long double dx = (long double)key - fromKey, dy = (long double)value - fromValue;
    if (dx != 0) lines << QStringLiteral("Δy/Δx = %1").arg(slopeText(dy / dx));
    return lines;
}

}  // namespace graph
