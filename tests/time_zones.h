// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * time_zones.h - the time zones that tests of times run in, set by the test
 * itself, so that a time shown in the machine's local time instead of UTC
 * fails on any machine, also on one that runs in UTC.  UTC itself; St
 * John's, half an hour off the hour and with daylight saving; Kolkata, east
 * of Greenwich.  Each comes with its offset on 2025-12-15, by which a test
 * knows that the zone took: without the zone files (Debian's tzdata) the C
 * library quietly keeps UTC.
 */
#ifndef LUMETRA2_TIME_ZONES_H
#define LUMETRA2_TIME_ZONES_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

struct TimeZone {
    const char *name;
    long offsetInDecember;  /* seconds east of UTC on 2025-12-15 */
};

inline const TimeZone testTimeZones[] = {
    {"UTC", 0},
    {"America/St_Johns", -(3 * 3600 + 1800)},
    {"Asia/Kolkata", 5 * 3600 + 1800},
};

/* The process runs in a zone (TZ) while this lives; the zone it had comes
 * back after. */
class InTimeZone {
public:
    explicit InTimeZone(const char *zone)
    {
        if (const char *before = std::getenv("TZ")) before_ = before;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~InTimeZone()
    {
        if (before_) setenv("TZ", before_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    InTimeZone(const InTimeZone &) = delete;
    InTimeZone &operator=(const InTimeZone &) = delete;

    /* Seconds east of UTC of the local time at a moment, as the C library
     * sees the zone now. */
    static long offsetAt(std::time_t moment)
    {
        std::tm local{};
        localtime_r(&moment, &local);
        return local.tm_gmtoff;
    }

private:
    std::optional<std::string> before_;
};

/* 2025-12-15 12:20:00 UTC, the moment the offsets above are for. */
constexpr std::time_t decemberMoment = 1765801200;

/* A fixture's part that runs each of its tests in one of the zones above,
 * its parameter: INSTANTIATE_TEST_SUITE_P(Zones, Fixture,
 * testing::ValuesIn(testTimeZones), zoneTestName).  The fixture's SetUp
 * asserts zoneInEffect() before anything else. */
class InEachTimeZone : public testing::WithParamInterface<TimeZone> {
protected:
    testing::AssertionResult zoneInEffect() const
    {
        const long offset = InTimeZone::offsetAt(decemberMoment);
        if (offset == GetParam().offsetInDecember) return testing::AssertionSuccess();
        return testing::AssertionFailure() << GetParam().name << " is not in effect (" << offset
                                           << " s east of UTC): are the zone files (tzdata) installed?";
    }

private:
    InTimeZone zone_{GetParam().name};
};

inline void PrintTo(const TimeZone &zone, std::ostream *out) { *out << zone.name; }

/* "America/St_Johns" -> "America_St_Johns", for the tests' names. */
inline std::string zoneTestName(const testing::TestParamInfo<TimeZone> &info)
{
    std::string name = info.param.name;
    for (char &c : name)
        if (c == '/') c = '_';
    return name;
}

#endif
