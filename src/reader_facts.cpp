// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_facts.cpp - what the reader tells the status line beside the rows it
 * stores, each fact found off the path that plain rows of numbers take: a
 * file that is no text (judged on its first bytes), a first row that is a
 * heading (its words name the traces), and how many drawn values are no
 * numbers.  The rest of open_report is counted where it is seen: in the row
 * loop (reader_rows.cpp) and in the item parser (line_items.cpp).
 * open_report.cpp words it all.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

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
