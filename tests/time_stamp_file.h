// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * time_stamp_file.h - the rows of a data logger's file: Unix times in
 * hundredths of a second and a level with a large offset, both columns that
 * single-precision floats would read as constants.
 */
#ifndef LUMETRA2_TIME_STAMP_FILE_H
#define LUMETRA2_TIME_STAMP_FILE_H

#include <cmath>
#include <cstdio>
#include <string>

constexpr long firstTimeStamp = 1700000000;

/* Row r: the time 1700000000 + r / 100 s as "1700000000.00", "1700000000.01",
 * ..., and the level 1000000 + 0.001 sin(r / 50) to a millionth. */
inline std::string timeStampRows(int rows)
{
    std::string text;
    char row[64];
    for (int r = 0; r < rows; ++r) {
        std::snprintf(row, sizeof row, "%ld.%02d %.6f\n", firstTimeStamp + r / 100, r % 100,
                      1000000 + 0.001 * std::sin(r / 50.0));
        text += row;
    }
    return text;
}

#endif
