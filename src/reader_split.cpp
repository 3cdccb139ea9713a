// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_split.cpp - the rows of a big file read by two threads at once.
 *
 * Parsing numbers is most of a read, and one thread cannot read a full
 * store's file within one frame.  When the whole file is in the buffer, its
 * rows are cut in two at a newline near the middle: a second thread reads the
 * rows after the cut while the caller's thread reads those before it, each
 * straight into the store.  The second part's first row is the number of lines
 * before the cut, counted first (with SSE2, at about the speed of memory);
 * that count also finds a line without items before the cut, which ends the
 * data there, and then nothing is split.  So both parts store exactly the
 * rows, and note exactly the counts and facts, that one thread would, and
 * nothing is written that one thread would not write.
 *
 * The two threads never touch the same bytes: the count is done before the
 * second thread starts, a thread lends a byte after an item (Parse_item) only
 * inside its own part, and the second thread's stop is looked past (whether a
 * row follows the store's last) only after it has ended.  Below
 * reader_hooks.split_rows_from bytes of rows, one thread does it all: starting
 * a thread costs more than it saves.
 */
#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>

#include "reader_p.h"
#include "sse2_or_scalar.h"
#include "thread_on_idle_core.h"

namespace {

/* Counting lines: whether an item byte came since the last newline. */
struct LineCount {
    long lines = 0;
    bool item_seen = false;
    bool line_without_items = false;

    void take(unsigned char byte)
    {
        if (byte == '\n') {
            line_without_items |= !item_seen;
            ++lines;
            item_seen = false;
        } else {
            item_seen |= Is_item_byte(byte);
        }
    }
};

#ifdef LUMETRA2_SSE2
/* 16 bytes a step: a newline mask and an item byte mask, and the items
 * between newlines looked at by masks. */
const char *count_wide(const char *p, const char *end, LineCount &count)
{
    const __m128i newline = _mm_set1_epi8('\n'), first_item = _mm_set1_epi8(33), last_step = _mm_set1_epi8(93);
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        unsigned newlines = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, newline)));
        const __m128i from_first = _mm_sub_epi8(bytes, first_item);  /* item bytes: 0..93, unsigned */
        const unsigned items =
            unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(from_first, last_step), from_first)));
        if (newlines == 0) {
            count.item_seen |= items != 0;
            continue;
        }
        count.lines += __builtin_popcount(newlines);
        unsigned done = 0;  /* bits up to the last newline looked at */
        for (; newlines != 0; newlines &= newlines - 1) {
            const unsigned upto = newlines ^ (newlines - 1);  /* this newline and the bits below it */
            count.line_without_items |= !count.item_seen && (items & upto & ~done) == 0;
            count.item_seen = false;
            done = upto;
        }
        count.item_seen = (items & ~done) != 0;
    }
    return p;
}
#endif

/* Lines in [from, to), which ends with a newline; -1 when one of them holds
 * no item. */
long count_rows(const char *from, const char *to)
{
    LineCount count;
    const char *p = from;
#ifdef LUMETRA2_SSE2
    p = count_wide(p, to, count);
#endif
    for (; p < to; ++p)
        count.take(static_cast<unsigned char>(*p));
    return count.line_without_items ? -1 : count.lines;
}

/* The rows after the cut, read by the second thread. */
struct SecondPart {
    Stream s;
    double *const *column;
    int first_row;
    int columns;
    int row;
    RowCounts counts;
    LineFacts facts;
};

void read_second_part(SecondPart *part)
{
    if (reader_hooks.second_thread_begins != nullptr)
        reader_hooks.second_thread_begins();
    clear_upper_vector_halves();
    Take_line_facts();
    part->row = read_rows_from(part->s, part->column, part->first_row, part->columns, part->counts);
    part->facts = Take_line_facts();
}

/* Where the rows from pos are cut: after a newline near their middle, with
 * rows on both sides; null when there is no such place. */
char *cut(const Stream &s)
{
    char *middle = s.pos + (s.end - s.pos) / 2;
    char *newline = static_cast<char *>(memchr(middle, '\n', s.end - middle));
    return newline != nullptr && newline + 1 < s.end ? newline + 1 : nullptr;
}

}  // namespace

int read_rows_in_two(Stream &s, double *const *column, const char *rows_begin, int columns, RowCounts &counts,
                    LineFacts &facts)
{
    if (!s.at_eof || s.error != 0 || static_cast<size_t>(s.end - s.pos) < reader_hooks.split_rows_from)
        return 0;
    char *split = cut(s);
    long rows_before = split ? count_rows(rows_begin, split) : -1;
    if (rows_before < 0 || rows_before >= MAX_POINTS)
        return 0;
    Stream after = {s.fd, s.buffer, s.buffer_end, split, s.end, s.buffer, s.end_offset, true, 0};
    SecondPart part = {after, column, static_cast<int>(rows_before), columns, 0, {0, 0}, {}};
    std::thread second;
    try {
        second = threadOnIdleCore([&part] { read_second_part(&part); });
    } catch (const std::system_error &) {
        return 0;  /* no thread to be had: one reads it all */
    }
    Stream before = s;
    before.end = split;
    before.end_offset = s.end_offset - (s.end - split);
    before.lines_end = s.buffer;
    read_rows_from(before, column, 1, columns, counts);  /* every line before the cut is a row: rows_before of them */
    add_line_facts(facts, Take_line_facts());
    second.join();
    counts.widest = std::max(counts.widest, part.counts.widest);
    counts.missing += part.counts.missing;
    add_line_facts(facts, part.facts);
    s = part.s;
    return part.row;
}
