// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_time.cpp - Unix time as UTC calendar text, and the time axis' ticks.
 * The calendar is the proleptic Gregorian one of civil time, worked out from
 * the day count (no time zone, no leap seconds: Unix time has none).  Start
 * at TimeTicker::getTickStep; TickSteps is the table of tick steps.
 */
#include "graph_time.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace graph {

namespace {

const double Day = 86400;
/* Year 9999 ends here; year 1 starts at the negative of about as much. */
const double LastWritableSecond = 253402300799.0;
const double FirstWritableSecond = -62135596800.0;

enum class Kind { SubSecond, Seconds, Minutes, Days, Months, Years };

/* One tick step: its length in seconds (months and years: their number),
 * how its labels are written, and the decimals of a second they need. */
struct Step {
    double length;
    Kind kind;
    int decimals;
};

const Step TickSteps[] = {
    {1e-6, Kind::SubSecond, 6}, {2e-6, Kind::SubSecond, 6}, {5e-6, Kind::SubSecond, 6},
    {1e-5, Kind::SubSecond, 5}, {2e-5, Kind::SubSecond, 5}, {5e-5, Kind::SubSecond, 5},
    {1e-4, Kind::SubSecond, 4}, {2e-4, Kind::SubSecond, 4}, {5e-4, Kind::SubSecond, 4},
    {1e-3, Kind::SubSecond, 3}, {2e-3, Kind::SubSecond, 3}, {5e-3, Kind::SubSecond, 3},
    {1e-2, Kind::SubSecond, 2}, {2e-2, Kind::SubSecond, 2}, {5e-2, Kind::SubSecond, 2},
    {0.1, Kind::SubSecond, 1}, {0.2, Kind::SubSecond, 1}, {0.5, Kind::SubSecond, 1},
    {1, Kind::Seconds, 0}, {2, Kind::Seconds, 0}, {5, Kind::Seconds, 0}, {10, Kind::Seconds, 0},
    {15, Kind::Seconds, 0}, {30, Kind::Seconds, 0},
    {60, Kind::Minutes, 0}, {120, Kind::Minutes, 0}, {300, Kind::Minutes, 0}, {600, Kind::Minutes, 0},
    {900, Kind::Minutes, 0}, {1800, Kind::Minutes, 0}, {3600, Kind::Minutes, 0}, {7200, Kind::Minutes, 0},
    {10800, Kind::Minutes, 0}, {21600, Kind::Minutes, 0}, {43200, Kind::Minutes, 0},
    {Day, Kind::Days, 0}, {2 * Day, Kind::Days, 0}, {5 * Day, Kind::Days, 0}, {10 * Day, Kind::Days, 0},
    {1, Kind::Months, 0}, {2, Kind::Months, 0}, {3, Kind::Months, 0}, {6, Kind::Months, 0},
    {1, Kind::Years, 0}, {2, Kind::Years, 0}, {5, Kind::Years, 0}, {10, Kind::Years, 0},
    {20, Kind::Years, 0}, {50, Kind::Years, 0}, {100, Kind::Years, 0}, {200, Kind::Years, 0},
    {500, Kind::Years, 0}, {1000, Kind::Years, 0}, {2000, Kind::Years, 0}, {5000, Kind::Years, 0},
};
const int StepCount = int(sizeof TickSteps / sizeof TickSteps[0]);

/* A step's length in seconds; months and years by their average. */
double secondsOf(const Step &step)
{
    if (step.kind == Kind::Months) return step.length * 365.2425 / 12 * Day;
    if (step.kind == Kind::Years) return step.length * 365.2425 * Day;
    return step.length;
}

struct Civil {
    long long year;
    int month, day;  /* from 1 */
};

/* Days since 1970-01-01 to the civil date and back (proleptic Gregorian). */
Civil civilFromDays(long long z)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const int day = int(doy - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    return Civil{yoe + era * 400 + (month <= 2), month, day};
}

long long daysFromCivil(long long year, int month, int day)
{
    year -= month <= 2;
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yoe = year - era * 400;
    const long long doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

/* A time split at whole seconds, the fraction in units of 10^-decimals s,
 * rounded (a carry goes into the seconds). */
struct Split {
    long long seconds;
    long long fraction;
};

Split split(double value, int decimals)
{
    const double whole = std::floor(value);
    const long long scale = (long long)std::llround(std::pow(10.0, decimals));
    long long fraction = std::llround((value - whole) * double(scale));
    long long seconds = (long long)whole;
    if (fraction >= scale) fraction -= scale, ++seconds;
    return Split{seconds, fraction};
}

QString dateText(long long days)
{
    const Civil c = civilFromDays(days);
    return QStringLiteral("%1-%2-%3").arg(c.year, 4, 10, QChar('0')).arg(c.month, 2, 10, QChar('0')).arg(c.day, 2, 10, QChar('0'));
}

long long floorDiv(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

/* "12:20:05" or "12:20" of the seconds since midnight. */
QString clockText(long long secondOfDay, bool withSeconds)
{
    const QString hm = QStringLiteral("%1:%2").arg(secondOfDay / 3600, 2, 10, QChar('0')).arg(secondOfDay / 60 % 60, 2, 10, QChar('0'));
    return withSeconds ? hm + QStringLiteral(":%1").arg(secondOfDay % 60, 2, 10, QChar('0')) : hm;
}

/* Date and clock with the given decimals of the seconds; the fraction's
 * digits are the given text when not null. */
QString dateAndClock(long long seconds, const QString &fractionDigits, bool withSeconds = true)
{
    const long long days = floorDiv(seconds, 86400);
    QString text = dateText(days) + ' ' + clockText(seconds - days * 86400, withSeconds);
    if (!fractionDigits.isEmpty()) text += '.' + fractionDigits;
    return text;
}

QString digitsOf(long long fraction, int decimals)
{
    return decimals > 0 ? QStringLiteral("%1").arg(fraction, decimals, 10, QChar('0')) : QString();
}

/* The label of a tick for a step: on one line the date (days and longer),
 * else the clock over the date. */
QString tickLabel(double tick, const Step &step)
{
    const Split s = split(tick, step.decimals);
    const long long days = floorDiv(s.seconds, 86400);
    const Civil c = civilFromDays(days);
    switch (step.kind) {
    case Kind::Years: return QString::number(c.year);
    case Kind::Months: return QStringLiteral("%1-%2").arg(c.year, 4, 10, QChar('0')).arg(c.month, 2, 10, QChar('0'));
    case Kind::Days: return dateText(days);
    default: break;
    }
    QString clock = clockText(s.seconds - days * 86400, step.kind != Kind::Minutes);
    if (step.decimals > 0) clock += '.' + digitsOf(s.fraction, step.decimals);
    return clock + '\n' + dateText(days);
}

/* The start of a month, n months after January of year 0, in seconds. */
double monthStart(long long monthIndex)
{
    const long long year = floorDiv(monthIndex, 12);
    return double(daysFromCivil(year, int(monthIndex - year * 12) + 1, 1)) * Day;
}

}  // namespace

bool isWritableTime(double seconds)
{
    return seconds >= FirstWritableSecond && seconds <= LastWritableSecond;
}

QString utcText(double seconds)
{
    if (!isWritableTime(seconds)) return QString::number(seconds, 'g', 17);
    /* The shortest fixed form that reads back as the value: its decimals are
     * the digits the seconds have. */
    char shortest[64];
    const auto written = std::to_chars(shortest, shortest + sizeof shortest, seconds, std::chars_format::fixed);
    const std::string_view text(shortest, size_t(written.ptr - shortest));
    const size_t point = text.find('.');
    const int decimals = point == std::string_view::npos ? 0 : int(text.size() - point - 1);
    if (decimals == 0) return dateAndClock((long long)seconds, QString()) + QStringLiteral(" UTC");
    const bool negative = seconds < 0;
    long long whole = std::llabs(std::stoll(std::string(text.substr(0, point))));
    QString digits = QString::fromLatin1(text.data() + point + 1, decimals);
    if (negative) {  /* -0.25 s is 23:59:59.75 of the day before */
        long long fraction = digits.toLongLong(), scale = (long long)std::llround(std::pow(10.0, decimals));
        whole = -whole - 1;
        digits = digitsOf(scale - fraction, decimals);
        return dateAndClock(whole, digits) + QStringLiteral(" UTC");
    }
    return dateAndClock(whole, digits) + QStringLiteral(" UTC");
}

QString utcText(double seconds, double resolution)
{
    if (!isWritableTime(seconds) || !(resolution > 0)) return utcText(seconds);
    const int decimals = std::clamp(int(std::ceil(-std::log10(resolution) - 1e-9)), 0, 6);
    const Split s = split(seconds, decimals);
    return dateAndClock(s.seconds, digitsOf(s.fraction, decimals)) + QStringLiteral(" UTC");
}

/* Pixels between ticks that the widest label of the range's ends needs for
 * a step. */
double TimeTicker::spacingNeeded(const QCPRange &range, int unit) const
{
    double widest = 0;
    for (double end : {range.lower, range.upper})
        for (const QString &line : tickLabel(end, TickSteps[unit]).split('\n'))
            widest = std::max(widest, textWidth(line));
    return spacingFor(widest);
}

/* The finest step of the table whose labels fit between ticks. */
double TimeTicker::getTickStep(const QCPRange &range)
{
    const double pixels = measureAxis();
    const double size = range.size();
    int unit = 0;
    while (unit + 1 < StepCount && (secondsOf(TickSteps[unit]) / size * pixels < spacingNeeded(range, unit)))
        ++unit;
    m_unit = unit;
    return secondsOf(TickSteps[unit]);
}

int TimeTicker::getSubTickCount(double)
{
    return 0;
}

/* Whole units of the calendar: months and years from their starts. */
QVector<double> TimeTicker::createTickVector(double tickStep, const QCPRange &range)
{
    const Step &step = TickSteps[m_unit];
    if (step.kind != Kind::Months && step.kind != Kind::Years)
        return QCPAxisTicker::createTickVector(tickStep, range);
    QVector<double> ticks;
    if (!isWritableTime(range.lower) || !isWritableTime(range.upper)) return ticks;
    const Civil first = civilFromDays(floorDiv((long long)std::floor(range.lower), 86400));
    const long long every = (long long)step.length * (step.kind == Kind::Years ? 12 : 1);
    long long month = floorDiv(first.year * 12 + first.month - 1, every) * every;
    for (; ticks.size() < 1000; month += every) {
        const double at = monthStart(month);
        if (at > range.upper) break;
        if (at >= range.lower) ticks.append(at);
    }
    return ticks;
}

QVector<QString> TimeTicker::createLabelVector(const QVector<double> &ticks, const QLocale &, QChar, int)
{
    QVector<QString> labels;
    labels.reserve(ticks.size());
    for (double tick : ticks) labels.append(isWritableTime(tick) ? tickLabel(tick, TickSteps[m_unit]) : QString());
    return labels;
}

}  // namespace graph
