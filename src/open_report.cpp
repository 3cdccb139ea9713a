// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * open_report.cpp - what the main window says after an Open: the window title
 * names the file, and the status line says what was read ("sines.dat: 400
 * rows x 3 columns") and what was left out or read oddly: rows past the
 * store's size, values past the columns, gaps, a heading row, commas, a file
 * that is no text.  Each of those is one point, on a line of its own: the
 * status line joins them and shows them all (a long report in a dialog).
 * The reader gathers the facts into open_report as it reads; this file only
 * words them.  Start at Open_report_text.
 */
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "lumetra2.h"

OpenReport open_report;

namespace {

/* A text put together piece by piece, cut (never overrun) when full. */
struct Text {
    char *text;
    size_t size;
    size_t length;
};

__attribute__((format(printf, 2, 3))) void add(Text &t, const char *format, ...)
{
    if (t.length + 1 >= t.size)
        return;
    va_list args;
    va_start(args, format);
    int written = vsnprintf(t.text + t.length, t.size - t.length, format, args);
    va_end(args);
    if (written > 0)
        t.length = std::min(t.length + written, t.size - 1);
}

const char *plural(int count, const char *one, const char *many)
{
    return count == 1 ? one : many;
}

/* The name without its folder: the title and the status line are narrow. */
const char *file_name(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash != nullptr && slash[1] != '\0' ? slash + 1 : path;
}

/* The name as one point of the status line: a line break in it (a file name
 * may hold one) would start another point. */
void add_name(Text &t, const char *path, const char *format)
{
    char name[MAX_PATHNAME_LEN];
    snprintf(name, sizeof name, "%s", path != nullptr ? file_name(path) : "");
    for (char *c = name; *c != '\0'; ++c)
        if (*c == '\n' || *c == '\r')
            *c = ' ';
    add(t, format, name);
}

/* Rows below a heading row hold the data; without a heading every row does. */
int data_rows(void)
{
    return data.num_points - (open_report.heading ? 1 : 0);
}

bool any_number_drawn(void)
{
    long long elements = static_cast<long long>(data_rows()) * data.num_columns;
    return elements > open_report.not_numbers + open_report.missing_values;
}

void add_size(Text &t)
{
    add(t, "%d %s x %d %s", data.num_points, plural(data.num_points, "row", "rows"), data.num_columns,
        plural(data.num_columns, "column", "columns"));
}

/* How many values the data rows hold against how many columns are drawn. */
void add_widths(Text &t)
{
    const OpenReport &r = open_report;
    int columns = data.num_columns;
    int widest = r.heading ? r.widest_later_row : std::max(r.first_row_items, r.widest_later_row);
    if (r.heading) {
        if (widest == r.first_row_items && widest <= MAX_COLUMNS) {
            add(t, "\nthe first row is a heading");
            return;
        }
        add(t, "\nthe first row holds no number, yet sets the column count to %d (a heading or comment line?)",
            columns);
        if (widest > 0)
            add(t, "\nthe rows below it hold up to %d %s", widest, plural(widest, "value", "values"));
        if (widest > columns && columns == 1)
            add(t, ": only the first is shown");
        else if (widest > columns)
            add(t, ": only the first %d are shown", columns);
        return;
    }
    if (widest <= columns)
        return;
    bool uniform = widest == r.first_row_items && (r.widest_later_row == widest || data.num_points == 1);
    add(t, "\nrows hold %s%d values", uniform ? "" : "up to ", widest);
    if (columns == MAX_COLUMNS)
        add(t, ": the first %d are shown", MAX_COLUMNS);
    else
        add(t, ", but the first row sets the column count to %d: only %s shown", columns,
            plural(columns, "that one is", "those are"));
}

void add_notes(Text &t)
{
    const OpenReport &r = open_report;
    add_widths(t);
    if (r.more_rows)
        add(t, "\nthe file holds more rows: the first %d are shown", MAX_POINTS);
    if (r.not_numbers > 0)
        add(t, "\n%d %s (shown as %s)", r.not_numbers,
            plural(r.not_numbers, "value is not a number", "values are not numbers"),
            plural(r.not_numbers, "a gap", "gaps"));
    if (r.missing_values > 0)
        add(t, "\n%d %s missing from short rows (shown as %s)", r.missing_values,
            plural(r.missing_values, "value is", "values are"), plural(r.missing_values, "a gap", "gaps"));
    if (r.separator != 0)
        add(t, "\nthe values look separated by %s, but this format separates them by blanks or tabs",
            r.separator == ',' ? "commas" : "semicolons");
}

}  // namespace

void Open_report_text(const char *path, int result, char *text, size_t size)
{
    (void)result;  /* open_report says both what failed and what was read */
    if (size == 0)
        return;
    Text t{text, size, 0};
    text[0] = '\0';
    if (!open_report.opened) {
        add_name(t, path, "Cannot open %s: ");
        add(t, "%s", Open_failure_reason());
        return;
    }
    add_name(t, path, "%s: ");
    if (open_report.not_text) {
        add(t, "does not look like a text file (it holds NUL or control bytes); read as ");
        add_size(t);
    } else if (data.num_points == 0) {
        add(t, "%s", open_report.file_bytes == 0 ? "the file is empty" : "no rows of numbers found");
    } else if (!any_number_drawn()) {
        add(t, "no rows of numbers found (");
        add_size(t);
        add(t, " of other items)");
    } else {
        add_size(t);
        add_notes(t);
    }
    if (open_report.read_error != 0)
        add(t, "\ncould not read all of it: %s", strerror(open_report.read_error));
}

void Refresh_Status_line(const char *path, int result)
{
    char text[4096];
    Open_report_text(path, result, text, sizeof text);
    SetCtrlVal(panelHandle, MAIN_STATUS, text);
    if (!open_report.opened)
        return;  /* the window still shows the file it showed */
    char title[MAX_PATHNAME_LEN + 64];
    snprintf(title, sizeof title, "%s - %s", file_name(path), lumetra2_program.title);
    SetPanelAttribute(panelHandle, ATTR_TITLE, title);
}
