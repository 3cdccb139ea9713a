// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_facts.cpp - what the reader tells the status line beside the rows it
 * stores, each fact found off the path that plain rows of numbers take: a
 * file that is no text (judged on its first bytes), a first row that is a
 * heading (its words name the traces), how many drawn values are no
 * numbers, and the file line where the rows begin.  The rest of open_report is counted where it is seen: in the row
 * loop (reader_rows.cpp) and in the item parser (line_items.cpp).
 * open_report.cpp words it all.
 */
#include <algorithm>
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

/* A first row whose items all begin with no number is a heading (or a
 * comment): its words name the columns. */
void note_heading(const char *line, const char *line_end, const double *value, int items)
{
    int read = std::min(items, int{MAX_COLUMNS});
    for (int c = 0; c < read; ++c)
        if (!std::isnan(value[c]))
            return;
    open_report.heading = true;
    const char *p = line;
    for (int c = 0; c < read && line != nullptr; ++c) {
        while (p < line_end && !Is_item_byte(*p))
            ++p;
        const char *word = p;
        while (p < line_end && Is_item_byte(*p))
            ++p;
        size_t length = std::min(static_cast<size_t>(p - word), size_t{HEADING_SIZE - 1});
        memcpy(open_report.heading_word[c], word, length);
        open_report.heading_word[c][length] = '\0';
    }
}

void count_not_numbers(int rows, int columns)
{
    int first = open_report.heading ? 1 : 0;
    int gaps = 0;
    for (int c = 0; c < columns; ++c)
        for (int r = first; r < rows; ++r)
            gaps += std::isnan(data.column[c][r]);
    open_report.not_numbers = gaps - open_report.missing_values;
}

namespace {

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
    if (offset_of(s, read_buffer) == 0 && offset <= s.end_offset)
        return 1 + static_cast<long long>(newlines_in(read_buffer, read_buffer + offset));
    static char step[1 << 16];  /* allocated once, like the rest of the reader's memory */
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
