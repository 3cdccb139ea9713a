// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * nothing_drawn.cpp - what the graph says in its plot area when a file is
 * shown but nothing of it can be drawn: why (one column while X data is on,
 * only gaps, no rows), in place of the hint for a viewer without a file,
 * which would tell the user to open the file they just opened.  The graph
 * shows the text only while it draws no sample, so it is written after every
 * drawing, empty when the file draws.  Start at Refresh_Graph_hint.
 */
#include <cmath>

#include "lumetra2.h"

namespace {

/* Rows below a heading row hold the data; without a heading every row does. */
int first_data_row(void)
{
    return open_report.heading ? 1 : 0;
}

bool column_has_a_number(int c)
{
    for (int r = first_data_row(); r < data.num_points; ++r)
        if (std::isfinite(data.column[c][r]))
            return true;
    return false;
}

bool columns_have_a_number(int first, int end)
{
    for (int c = first; c < end; ++c)
        if (column_has_a_number(c))
            return true;
    return false;
}

/* A row with x and some y both finite: a point the graph can draw. */
bool a_row_has_x_and_y(void)
{
    for (int r = first_data_row(); r < data.num_points; ++r) {
        if (!std::isfinite(data.column[0][r]))
            continue;
        for (int c = 1; c < data.num_columns; ++c)
            if (std::isfinite(data.column[c][r]))
                return true;
    }
    return false;
}

const char *why_no_rows(void)
{
    if (data.num_points > 0)
        return "the file holds a heading and no rows of numbers below it";
    return open_report.file_bytes == 0 ? "the file is empty" : "the file holds no rows of numbers";
}

}  // namespace

const char *Why_nothing_drawn(void)
{
    int columns = data.num_points > 0 ? data.num_columns : 0;
    bool x_data = drawn_setting.x_data != 0;
    if (data.num_points - first_data_row() <= 0)
        return why_no_rows();
    if (x_data && columns == 1)
        return "X data is on and the file has one column: there is nothing to draw against it";
    if (!x_data)
        return columns_have_a_number(0, columns) ? "" : "every value is a gap";
    if (!column_has_a_number(0))
        return "every x (column 1) is a gap: there is nothing to draw the others against";
    if (!columns_have_a_number(1, columns))
        return "every y value is a gap";
    return a_row_has_x_and_y() ? "" : "no row holds both an x (column 1) and a y value";
}

void Refresh_Graph_hint(void)
{
    if (file_shown)
        SetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_EMPTY_GRAPH_TEXT, Why_nothing_drawn());
}
