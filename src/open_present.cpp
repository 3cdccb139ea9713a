// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * open_present.cpp - what the window shows after an Open, all in one place
 * and in one order: the graph redrawn from the records the reader filled, the
 * status line's report, the window title, the settings rows' names (a
 * heading's words), the line of the file where the rows begin (the graph's
 * readout names it), and the suggestions about the graph.
 *
 * The reader (reader.h) only fills records; the words are open_report.cpp's,
 * the suggestions suggestions.cpp's.  A file left unread changes nothing but
 * the status line, which says why.
 */
#include <climits>

#include "lumetra2.h"

namespace {

void show_report(const char *path, ReadOutcome outcome)
{
    char text[4096];
    Open_report_text(path, outcome, text, sizeof text);
    SetCtrlVal(panelHandle, MAIN_STATUS, text);
}

void show_title(const char *path)
{
    char title[MAX_PATHNAME_LEN + 64];
    Open_title_text(path, title, sizeof title);
    SetPanelAttribute(panelHandle, ATTR_TITLE, title);
}

/* Row r is on file line first_row_line + r: the readout names both, while
 * the last row's line is an int. */
void show_first_row_line(void)
{
    long long line = open_report.first_row_line;
    bool fits = line + data.num_points <= INT_MAX;
    SetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_FIRST_ROW_LINE, fits ? static_cast<int>(line) : 0);
}

}  // namespace

void Present_open(const char *path, ReadOutcome outcome)
{
    bool read = outcome.result == READ_DONE || outcome.result == READ_CUT_SHORT;
    if (read) {
        file_shown = true;
        Refresh_Graph_all();
    }
    show_report(path, outcome);
    if (!read)
        return;  /* the window still shows the file it showed */
    show_title(path);
    Refresh_Setting_names();
    show_first_row_line();
    Forget_suggestions();
    Refresh_Suggestions();
}
