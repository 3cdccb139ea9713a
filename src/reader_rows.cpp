// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_rows.cpp - rows into the column store: read_rows takes rows from
 * where the key scan said they begin until the first line without items, the
 * store's last row or the end of the file.  The first row sets the column
 * count (and may be a heading); a drawn column that a row does not supply
 * becomes a gap.
 *
 * Lines are read whole from the buffer by Read_line (line_items.cpp) as long
 * as they fit in it; a line longer than the buffer streams through, item by
 * item, and only its first 10 items are read.  Start at read_rows, at the
 * bottom.  The per-row steps stay together here, where the compiler can fold
 * them into the loop.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "reader_p.h"

namespace {

const double not_a_number = std::numeric_limits<double>::quiet_NaN();

/* The end of the whole lines from pos on that are in the buffer (after the
 * last newline, or the end of the file), reading on when the line at pos runs
 * past the buffer; null when that line is longer than the buffer.  Looked
 * for once per buffer, not once per line. */
char *whole_lines_end(Stream &s)
{
    size_t searched = 0;
    while (s.pos >= s.lines_end) {
        void *newline = memrchr(s.pos + searched, '\n', s.end - s.pos - searched);
        if (newline)
            s.lines_end = static_cast<char *>(newline) + 1;
        else if (s.at_eof)
            s.lines_end = s.end;
        else if (full_from_pos(s))
            return nullptr;
        else {
            searched = s.end - s.pos;
            refill(s, s.pos);
        }
    }
    return s.lines_end;
}

/* Moves pos to the next item byte or newline of the line; false at the end of
 * the file. */
bool skip_separators(Stream &s)
{
    for (;;) {
        while (s.pos < s.end && !Is_item_byte(*s.pos) && *s.pos != '\n')
            ++s.pos;
        if (s.pos < s.end)
            return true;
        if (s.at_eof)
            return false;
        refill(s, s.end);
    }
}

/* Reads the item at pos, reading on while it runs past the end (moving it to
 * the front of the buffer when that is full).  An item longer than the buffer
 * is read from its first bytes and the rest of it is skipped. */
double read_item_across_refills(Stream &s)
{
    char *item_end = s.pos;
    for (;;) {
        while (item_end < s.end && Is_item_byte(*item_end))
            ++item_end;
        if (item_end < s.end || s.at_eof || full_from_pos(s))
            break;
        ptrdiff_t scanned = item_end - s.pos;
        refill(s, s.pos);
        item_end = s.pos + scanned;
    }
    double value;
    s.pos = Parse_item(s.pos, item_end, &value);
    while (s.pos == s.end && !s.at_eof) {
        refill(s, s.end);
        while (s.pos < s.end && Is_item_byte(*s.pos))
            ++s.pos;
    }
    return value;
}

/* Moves pos past the item at pos, reading on while it runs past the end. */
void skip_item(Stream &s)
{
    for (;;) {
        while (s.pos < s.end && Is_item_byte(*s.pos))
            ++s.pos;
        if (s.pos < s.end || s.at_eof)
            return;
        refill(s, s.end);
    }
}

/* A line longer than the buffer: its first items are read as they stream by,
 * the rest only counted. */
int read_long_row(Stream &s, double *value)
{
    int items = 0;
    while (skip_separators(s)) {
        if (*s.pos == '\n') {
            ++s.pos;
            break;
        }
        if (items < MAX_COLUMNS)
            value[items] = read_item_across_refills(s);
        else
            skip_item(s);
        ++items;
    }
    return items;
}

int read_row(Stream &s, double *value)
{
    char *lines_end = whole_lines_end(s);
    if (lines_end == nullptr)
        return read_long_row(s, value);
    int items;
    s.pos = Read_line(s.pos, lines_end, value, &items);
    return items;
}

/* A drawn column that the row does not supply becomes NaN, a gap in its
 * trace, never a value left from an earlier file. */
void store_row(double *const *column, int row, const double *value, int items, int columns)
{
    for (int c = 0; c < items; ++c)
        column[c][row] = value[c];
    for (int c = items; c < columns; ++c)
        column[c][row] = not_a_number;
}

/* A line that ends where a read failed is cut short: it is no row.  (A long
 * line streamed through the buffer may leave nothing of itself there.) */
bool cut_by_failed_read(const Stream &s)
{
    return s.error != 0 && s.pos == s.end && (s.pos == s.buffer || s.pos[-1] != '\n');
}

/* Row 0, which sets the column count, and may be a heading.  Its words are
 * kept only when the line is in the buffer whole (not a line of megabytes). */
int read_first_row(Stream &s, double *value, ReadReport &report)
{
    char *lines_end = whole_lines_end(s);
    char *line = s.pos;
    int items;
    if (lines_end == nullptr) {
        items = read_long_row(s, value);
        line = nullptr;
    } else {
        s.pos = Read_line(s.pos, lines_end, value, &items);
    }
    report.first_row_items = items;
    if (items > 0)
        note_heading(line, s.pos, value, items, report);
    return items;
}

}  // namespace

bool row_follows(Stream &s)
{
    double scratch[MAX_COLUMNS];
    return another_line(s) && read_row(s, scratch) > 0 && !cut_by_failed_read(s);
}

int read_rows_from(Stream &s, double *const *column, int row, int columns, RowCounts &counts)
{
    double value[MAX_COLUMNS];
    while (row < MAX_POINTS && another_line(s)) {
        int items = read_row(s, value);
        if (items == 0 || cut_by_failed_read(s))
            break;
        counts.widest = std::max(counts.widest, items);
        int stored = std::min(items, int{MAX_COLUMNS});
        counts.missing += std::max(columns - stored, 0);
        store_row(column, row, value, stored, columns);
        ++row;
    }
    return row;
}

void add_line_facts(LineFacts &into, const LineFacts &later)
{
    into.no_number_items += later.no_number_items;
    if (into.separator == 0)
        into.separator = later.separator;
    if (into.glued_items == 0) {
        memcpy(into.glued_item, later.glued_item, sizeof into.glued_item);
        into.glued_value = later.glued_value;
    }
    into.glued_items += later.glued_items;
}

int row_of_first_glued_item(Stream &s, off_t rows_offset, int rows)
{
    if (!seek(s, rows_offset))
        return -1;
    double value[MAX_COLUMNS];
    Take_line_facts();  /* afresh */
    for (int row = 0; row < rows && another_line(s); ++row) {
        read_row(s, value);
        if (Take_line_facts().glued_items > 0)
            return row;
    }
    return -1;
}

namespace {

/* The first row sets columns; without one it keeps its value.  Big files
 * are read by two threads where that pays (reader_split.cpp). */
int read_all_rows(Stream &s, const RowStore &store, int &columns, LineFacts &facts)
{
    double value[MAX_COLUMNS];
    if (!another_line(s))
        return 0;
    const char *rows_begin = s.pos;
    ReadReport &report = *store.report;
    int items = read_first_row(s, value, report);
    if (items == 0 || cut_by_failed_read(s))
        return 0;
    columns = std::min(items, int{MAX_COLUMNS});
    store_row(store.column, 0, value, columns, columns);
    RowCounts counts = {0, 0};
    int row = read_rows_in_two(s, store.column, rows_begin, columns, counts, facts);
    if (row == 0)
        row = read_rows_from(s, store.column, 1, columns, counts);
    report.widest_later_row = counts.widest;
    report.missing_values = counts.missing;
    add_line_facts(facts, Take_line_facts());
    report.more_rows = row == MAX_POINTS && row_follows(s);
    Take_line_facts();  /* of the row past the store's last: not shown, so not told */
    return row;
}

}  // namespace

/* What the report needs is counted on the way: a max and a sum per row, and
 * the line facts of every thread that read, in the order of the file. */
int read_rows(Stream &s, const RowStore &store, int &columns)
{
    Take_line_facts();  /* afresh */
    LineFacts facts{};
    int rows = read_all_rows(s, store, columns, facts);
    add_line_facts(facts, Take_line_facts());
    ReadReport &report = *store.report;
    report.no_number_items = facts.no_number_items;
    report.separator = facts.separator;
    report.glued_items = facts.glued_items;
    memcpy(report.glued_item, facts.glued_item, sizeof report.glued_item);
    report.glued_value = facts.glued_value;
    report.glued_row = -1;  /* found once the rows are read (row_of_first_glued_item) */
    return rows;
}
