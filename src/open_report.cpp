// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * open_report.cpp - the words for what an Open read: the status line says
 * what was read ("sines.dat: 400 rows x 3 columns") and what was left out or
 * read oddly: lines after the blank line that ended the rows, rows past the
 * store's size, values past the columns, items read as the number they begin
 * with though text follows it, gaps, a heading or comment row and
 * whether its words name the traces, commas, a file that is no text, a read
 * that failed.  Each of those is one point, on a line of its own: the status
 * line joins them and shows them all (a long report in a dialog).  Why a file
 * was not read, or not all of it, is worded here too, for the status line and
 * for the Open command's message alike (Open_failure_text).
 * The reader gathers the facts into open_report as it reads; this file only
 * words them.  Start at Open_report_text.
 */
#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "lumetra2.h"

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

/* What a failure leaves said, in the form of `where`. */
void add_failure(Text &t, const char *path, ReadOutcome outcome, FailureWording where)
{
    if (outcome.result == READ_DONE)
        return;
    const char *reason = Read_failure_reason(outcome);
    bool rows_kept = outcome.result == READ_CUT_SHORT;  /* and drawn: no failure to open */
    if (where == FOR_MESSAGE)
        add(t, "%s \"%s\":\n%s", rows_kept ? "Could not read all of" : "Cannot open", path ? path : "", reason);
    else if (rows_kept)
        add(t, "could not read all of it: %s", reason);
    else {
        add_name(t, path, "Cannot open %s: ");
        add(t, "%s", reason);
    }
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

/* Rows that a line without items hid: the reader stops there, and the user
 * should know that the file goes on. */
void add_data_end(Text &t)
{
    const ReadReport &r = open_report;
    if (r.lines_after_blank == 0)
        return;
    if (r.blank_line > 0)
        add(t, "\nthe data ends at the blank line on line %lld", r.blank_line);
    else
        add(t, "\nthe data ends at a blank line");
    long long after = r.lines_after_blank;
    add(t, "; %lld more %s", after, after == 1 ? "line follows it" : "lines follow it");
}

/* What the first row is besides a row: a heading or a comment line, and
 * why its words name no trace when they do not. */
void add_first_row(Text &t)
{
    const ReadReport &r = open_report;
    if (r.comment_mark)
        add(t, "\nthe first row looks like a comment line%s",
            r.heading_word[0][0] != '\0' ? ": its words name the traces" : "");
    else if (r.heading)
        add(t, "\nthe first row is a heading");
    else
        return;
    int words = r.heading_words, values = r.widest_later_row;
    if (r.heading && words > 0 && values > 0 && words != values)
        add(t, ", but its %d %s not match the %d %s of the rows below: %s no trace", words,
            plural(words, "word does", "words do"), values, plural(values, "value", "values"),
            plural(words, "it names", "they name"));
}

/* Below a heading the rows hold the values, yet the heading set the column
 * count: columns they leave empty are empty traces, values past it are not
 * shown. */
void add_heading_widths(Text &t)
{
    int columns = data.num_columns, values = open_report.widest_later_row;
    if (values == 0 || values == columns)
        return;
    if (columns == MAX_COLUMNS && values > columns) {
        add(t, "\nthe rows below it hold up to %d values: the first %d are shown", values, MAX_COLUMNS);
        return;
    }
    add(t, "\nthe first row sets the column count to %d, but the rows below it hold up to %d %s: ", columns,
        values, plural(values, "value", "values"));
    if (values > columns && columns == 1)
        add(t, "only the first is shown");
    else if (values > columns)
        add(t, "only the first %d are shown", columns);
    else if (columns - values == 1)
        add(t, "trace %d is empty", columns);
    else
        add(t, "traces %d to %d are empty", values + 1, columns);
}

/* How many values the data rows hold against how many columns are drawn. */
void add_widths(Text &t)
{
    const ReadReport &r = open_report;
    if (r.heading) {
        add_heading_widths(t);
        return;
    }
    int columns = data.num_columns;
    int widest = std::max(r.first_row_items, r.widest_later_row);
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

/* Values missing from rows shorter than others: columns that no row below a
 * heading reaches are said to be empty traces instead. */
int short_row_gaps(void)
{
    const ReadReport &r = open_report;
    int empty_columns = r.heading ? std::max(0, data.num_columns - r.widest_later_row) : 0;
    return r.missing_values - empty_columns * data_rows();
}

/* Items such as "7kg" or "04/10/93" are drawn as the number they begin
 * with (7, 4): files may rely on it ("12.5V"), but a column of dates drawn
 * as days of the month must not pass without a word. */
void add_glued_items(Text &t)
{
    const ReadReport &r = open_report;
    int count = r.glued_items;
    if (count == 0)
        return;
    add(t, "\n%d %s text after the number and %s read as the number before it", count,
        plural(count, "value has", "values have"), plural(count, "is", "are"));
    char number[32];
    auto written = std::to_chars(number, number + sizeof number - 1, r.glued_value);
    *written.ptr = '\0';
    if (r.glued_row < 0)
        add(t, " (\"%s\" read as %s)", r.glued_item, number);
    else if (r.first_row_line <= 0)
        add(t, " (row %d: \"%s\" read as %s)", r.glued_row, r.glued_item, number);
    else
        add(t, " (row %d, line %lld: \"%s\" read as %s)", r.glued_row, r.first_row_line + r.glued_row,
            r.glued_item, number);
}

void add_notes(Text &t)
{
    const ReadReport &r = open_report;
    add_data_end(t);
    add_first_row(t);
    add_widths(t);
    if (r.more_rows)
        add(t, "\nthe file holds more rows: the first %d are shown", MAX_POINTS);
    add_glued_items(t);
    if (r.not_numbers > 0)
        add(t, "\n%d %s (shown as %s)", r.not_numbers,
            plural(r.not_numbers, "value is not a number", "values are not numbers"),
            plural(r.not_numbers, "a gap", "gaps"));
    int gaps = short_row_gaps();
    if (gaps > 0)
        add(t, "\n%d %s missing from short rows (shown as %s)", gaps, plural(gaps, "value is", "values are"),
            plural(gaps, "a gap", "gaps"));
    if (r.separator != 0)
        add(t, "\nthe values look separated by %s, but this format separates them by blanks or tabs",
            r.separator == ',' ? "commas" : "semicolons");
}

}  // namespace

void Open_title_text(const char *path, char *text, size_t size)
{
    snprintf(text, size, "%s - %s", file_name(path != nullptr ? path : ""), lumetra2_program.title);
}

void Open_failure_text(const char *path, ReadOutcome outcome, FailureWording where, char *text, size_t size)
{
    if (size == 0)
        return;
    Text t{text, size, 0};
    text[0] = '\0';
    add_failure(t, path, outcome, where);
}

void Open_report_text(const char *path, ReadOutcome outcome, char *text, size_t size)
{
    if (size == 0)
        return;
    Text t{text, size, 0};
    text[0] = '\0';
    if (outcome.result != READ_DONE && outcome.result != READ_CUT_SHORT) {
        add_failure(t, path, outcome, FOR_STATUS_LINE);
        return;
    }
    add_name(t, path, "%s: ");
    if (open_report.not_text) {
        add(t, "does not look like a text file (it holds NUL or control bytes); read as ");
        add_size(t);
    } else if (data.num_points == 0) {
        add(t, "%s", open_report.file_bytes == 0 ? "the file is empty" : "no rows of numbers found");
        add_data_end(t);
    } else if (!any_number_drawn()) {
        add(t, "no rows of numbers found (");
        add_size(t);
        add(t, " of other items)");
        add_data_end(t);
    } else {
        add_size(t);
        add_notes(t);
    }
    if (outcome.result == READ_CUT_SHORT) {
        add(t, "\n");
        add_failure(t, path, outcome, FOR_STATUS_LINE);
    }
}
