// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_facts.cpp - what the reader's report tells beside the rows it
 * stores, each fact found off the path that plain rows of numbers take: a
 * file that is no text (judged on its first bytes), a first row that is a
 * heading (its words name the traces when they are as many as the values of
 * the rows below) or a comment line, how many drawn values are no numbers,
 * the file line where the rows begin, and what follows the line that ended
 * them.  The rest of the report is counted where it is seen: in the row
 * loop (reader_rows.cpp) and in the item parser (line_items.cpp); whoever
 * reads a file words it.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <unistd.h>

#include "reader_p.h"

/* Text as a person writes it: judged on the file's first bytes, as tools that
 * tell text from binary do, so the cost does not grow with the file.  A NUL,
 * or more than one control byte in 32 (blanks, tabs, line ends and page
 * breaks are no control bytes here), is not text. */
bool looks_like_text(const char *from, const char *end)
{
    const size_t JUDGED = 8192;
    size_t length = std::min(static_cast<size_t>(end - from), JUDGED);
    size_t control = 0;
    for (size_t i = 0; i < length; ++i) {
        unsigned char byte = from[i];
        if (byte == 0)
            return false;
        control += (byte < 32 && (byte < '\t' || byte > '\r')) || byte == 127;
    }
    return control * 32 <= length;
}

namespace {

/* The mark that other programs write before a comment or a column heading
 * (savetxt's "# t x y", MATLAB's %, C's //, Lisp's and INI's ;, Fortran's !):
 * a run of '#', '%', ';' or '!', or of two or more '/'.  Its length at the
 * start of the item [word, word_end); 0 when there is none. */
size_t comment_mark_length(const char *word, const char *word_end)
{
    const char mark = *word;
    if (mark != '#' && mark != '%' && mark != ';' && mark != '!' && mark != '/')
        return 0;
    const char *p = word;
    while (p < word_end && *p == mark)
        ++p;
    return mark == '/' && p - word < 2 ? 0 : static_cast<size_t>(p - word);
}

const char *skip_separators(const char *p, const char *end)
{
    while (p < end && !Is_item_byte(*p))
        ++p;
    return p;
}

const char *item_end(const char *p, const char *end)
{
    while (p < end && Is_item_byte(*p))
        ++p;
    return p;
}

/* The first MAX_COLUMNS words from p into heading_word. */
void keep_words(const char *p, const char *line_end, ReadReport &report)
{
    for (int c = 0; c < MAX_COLUMNS; ++c) {
        p = skip_separators(p, line_end);
        const char *word_end = item_end(p, line_end);
        size_t length = std::min(static_cast<size_t>(word_end - p), size_t{HEADING_SIZE - 1});
        memcpy(report.heading_word[c], p, length);
        report.heading_word[c][length] = '\0';
        p = word_end;
    }
}

}  // namespace

/* A first row whose items all begin with no number is a heading (or a
 * comment): its words, after a comment mark, may name the columns.  A mark
 * standing alone ("# t x y") is no word; one glued to the first word
 * ("#time") is cut off it. */
void note_heading(const char *line, const char *line_end, const double *value, int items, ReadReport &report)
{
    int read = std::min(items, int{MAX_COLUMNS});
    report.heading = std::all_of(value, value + read, [](double v) { return std::isnan(v); });
    if (line == nullptr)
        return;
    const char *first = skip_separators(line, line_end);
    const char *first_end = item_end(first, line_end);
    size_t mark = comment_mark_length(first, first_end);
    report.comment_mark = mark > 0;
    if (!report.heading)
        return;
    bool mark_alone = mark > 0 && first + mark == first_end;
    report.heading_words = items - (mark_alone ? 1 : 0);
    keep_words(first + mark, line_end, report);
}

void keep_heading_words_that_fit(ReadReport &report)
{
    if (report.heading_words == report.widest_later_row)
        return;
    for (char *word : report.heading_word)
        word[0] = '\0';
}

void count_not_numbers(double *const *column, int rows, int columns, ReadReport &report)
{
    int first = report.heading ? 1 : 0;
    int gaps = 0;
    for (int c = 0; c < columns; ++c)
        for (int r = first; r < rows; ++r)
            gaps += std::isnan(column[c][r]);
    report.not_numbers = gaps - report.missing_values;
}

namespace {

/* For what is read again past the buffer; allocated once, like the rest of
 * the reader's memory. */
char step[1 << 16];

size_t newlines_in(const char *from, const char *end)
{
    size_t count = 0;
    while (from < end) {
        const char *newline = static_cast<const char *>(memchr(from, '\n', static_cast<size_t>(end - from)));
        if (newline == nullptr)
            break;
        ++count;
        from = newline + 1;
    }
    return count;
}

}  // namespace

long long line_at(Stream &s, off_t offset)
{
    if (offset <= 0)
        return 1;
    if (offset_of(s, s.buffer) == 0 && offset <= s.end_offset)
        return 1 + static_cast<long long>(newlines_in(s.buffer, s.buffer + offset));
    long long lines = 1;
    for (off_t at = 0; at < offset;) {
        ssize_t got = pread(s.fd, step, static_cast<size_t>(std::min<off_t>(offset - at, sizeof step)), at);
        if (got <= 0)
            return 0;  /* not known */
        lines += static_cast<long long>(newlines_in(step, step + got));
        at += got;
    }
    return lines;
}

namespace {

/* What follows the rows: lines counted by their newlines, and whether any
 * byte of them is an item byte (only the bytes up to the first such are
 * looked at). */
struct Tail {
    long long newlines;
    bool items;
    char last;  /* the last byte seen */
};

void take_tail(Tail &t, const char *from, const char *end)
{
    if (from == end)
        return;
    for (const char *p = from; !t.items && p < end; ++p)
        t.items = Is_item_byte(*p);
    t.newlines += static_cast<long long>(newlines_in(from, end));
    t.last = end[-1];
}

/* The rest of the file after the bytes in the buffer, read again in steps;
 * false when a read fails. */
bool take_rest_of_file(Tail &t, const Stream &s)
{
    for (off_t at = s.end_offset;;) {
        ssize_t got = pread(s.fd, step, sizeof step, at);
        if (got == 0)
            return true;
        if (got < 0 && errno != EINTR)
            return false;
        if (got < 0)
            continue;
        take_tail(t, step, step + got);
        at += got;
    }
}

}  // namespace

void note_lines_after_rows(Stream &s, int rows, ReadReport &report)
{
    Tail t = {0, false, '\n'};
    take_tail(t, s.pos, s.end);
    if (!s.at_eof && !take_rest_of_file(t, s))
        return;  /* not known: nothing said */
    if (!t.items)
        return;  /* blank lines at the end leave nothing out */
    report.lines_after_blank = t.newlines + (t.last != '\n' ? 1 : 0);
    report.blank_line = report.first_row_line > 0 ? report.first_row_line + rows : 0;
}
