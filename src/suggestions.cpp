// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * suggestions.cpp - what the status line suggests about the graph shown: a
 * view the graph offers that suits the file better.  Two today: when x is
 * drawn from the file's first column and every x looks like seconds since
 * 1970, the graph's Time axis; when x is the row number but the first column
 * rises or falls steadily over every row (wavelengths, times, depths), X data.
 *
 * Each suggestion is made once per file, when it first fits, and taken back
 * when it no longer does (the user took it, or drew x otherwise); it is not
 * made again for that file.  The suggestions that stand go onto the status
 * line as their own part, after the message's points
 * (ATTR_STATUS_SUGGESTIONS), so that a new message leaves them be.  Start at
 * Refresh_Suggestions.
 */
#include <cmath>
#include <cstring>

#include "lumetra2.h"

namespace {

enum SuggestionState { NOT_YET, SHOWN, TAKEN_BACK };

/* Rows below a heading row hold the data; without a heading every row does. */
int first_data_row(void)
{
    return open_report.heading ? 1 : 0;
}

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

/* Every row's first value finite, and each above the one before it, or each
 * below it: a column that reads as x.  Three rows at least: two values that
 * differ always rise or fall, and say nothing. */
bool first_column_runs_steadily(void)
{
    int first = first_data_row();
    if (data.num_points - first < 3)
        return false;
    const double *x = data.column[0];
    bool rising = x[first + 1] > x[first];
    for (int r = first; r < data.num_points; ++r) {
        if (!std::isfinite(x[r]))
            return false;
        if (r > first && (rising ? !(x[r] > x[r - 1]) : !(x[r] < x[r - 1])))
            return false;
    }
    return true;
}

bool x_drawn_from_the_file(void)
{
    return drawn_setting.x_data != 0 && data.num_columns > 1;
}

bool time_axis_on(void)
{
    int on = 0;
    GetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_TIME_AXIS, &on);
    return on != 0;
}

bool time_axis_fits(void)
{
    return x_drawn_from_the_file() && !time_axis_on() && x_looks_like_unix_times();
}

bool time_axis_still_fits(void)
{
    return x_drawn_from_the_file() && !time_axis_on();
}

bool x_data_fits(void)
{
    return drawn_setting.x_data == 0 && data.num_columns > 1 && first_column_runs_steadily();
}

bool x_data_still_fits(void)
{
    return drawn_setting.x_data == 0;
}

struct Suggestion {
    SuggestionState state;
    bool (*fits)(void);        /* made, once per file, when this first holds */
    bool (*still_fits)(void);  /* taken back when this no longer holds */
    const char *text;
};

Suggestion suggestions[] = {
    {NOT_YET, time_axis_fits, time_axis_still_fits, "x looks like seconds since 1970: right-click > Time axis"},
    {NOT_YET, x_data_fits, x_data_still_fits,
     "column 1 looks like x: File > Setting > X data draws the others against it"},
};

}  // namespace

void Forget_suggestions(void)
{
    for (Suggestion &s : suggestions)
        s.state = NOT_YET;
}

void Refresh_Suggestions(void)
{
    char text[512] = "";
    for (Suggestion &s : suggestions) {
        if (s.state == NOT_YET && s.fits())
            s.state = SHOWN;
        else if (s.state == SHOWN && !s.still_fits())
            s.state = TAKEN_BACK;
        if (s.state != SHOWN)
            continue;
        if (text[0] != '\0')
            strncat(text, "\n", sizeof text - strlen(text) - 1);
        strncat(text, s.text, sizeof text - strlen(text) - 1);
    }
    SetCtrlAttribute(panelHandle, MAIN_STATUS, ATTR_STATUS_SUGGESTIONS, text);
}
