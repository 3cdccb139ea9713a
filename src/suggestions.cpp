// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * suggestions.cpp - what the status line suggests about the graph shown: a
 * view the graph offers that suits the file better.  Today one: when x is
 * drawn from the file's first column and every x looks like seconds since
 * 1970, the graph's Time axis.
 *
 * Each suggestion is made once per file, when it first fits, and taken back
 * when it no longer does (the user drew x otherwise); it is not made again
 * for that file.  The suggestions that stand go onto the status line as their
 * own part, after the message's points (ATTR_STATUS_SUGGESTIONS), so that a
 * new message leaves them be.  Start at Refresh_Suggestions.
 */
#include <cmath>

#include "lumetra2.h"

namespace {

enum SuggestionState { NOT_YET, SHOWN, TAKEN_BACK };

SuggestionState time_axis = NOT_YET;

/* Seconds since 1970 from 1973 to 2099: a logger's time stamps, not
 * readings that happen to be large (those are seldom all in this range). */
bool x_looks_like_unix_times(void)
{
    int times = 0;
    for (int r = 0; r < data.num_points; ++r) {
        double x = data.column[0][r];
        if (std::isnan(x))
            continue;  /* a gap, or a heading's word */
        if (!(x >= 1e8 && x <= 4.1e9))
            return false;
        ++times;
    }
    return times > 0;
}

bool x_drawn_from_the_file(void)
{
    return drawn_setting.x_data != 0 && data.num_columns > 1;
}

}  // namespace

void Forget_suggestions(void)
{
    time_axis = NOT_YET;
}

void Refresh_Suggestions(void)
{
    bool x_drawn = x_drawn_from_the_file();
    if (time_axis == NOT_YET && x_drawn && x_looks_like_unix_times())
        time_axis = SHOWN;
    else if (time_axis == SHOWN && !x_drawn)
        time_axis = TAKEN_BACK;
    const char *text = time_axis == SHOWN ? "x looks like seconds since 1970: right-click > Time axis" : "";
    SetCtrlAttribute(panelHandle, MAIN_STATUS, ATTR_STATUS_SUGGESTIONS, text);
}
