// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_keys.cpp - the key scan: X_AXIS_NAME=, Y_AXIS_NAME= and GRAPH_TITLE=
 * at the very start of a line, anywhere in the file.  scan_keys looks at the
 * start of every line of the whole file, as the three key searches would, and
 * notes where the rows begin (after the last key line found).  It runs at
 * about the speed of memory: 64 bytes are looked at in one step, and rows of
 * numbers hold none of the keys' first letters.  A key line's value itself is
 * line_items.cpp's business (GetStringItem_mode).
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "reader_p.h"

namespace {

bool may_start_key(char first)
{
    return first == 'X' || first == 'Y' || first == 'G';
}

typedef unsigned char Bytes16 __attribute__((vector_size(16)));

Bytes16 load16(const char *p)
{
    Bytes16 bytes;
    memcpy(&bytes, p, 16);
    return bytes;
}

/* Where one of the 16 bytes at p is X, Y or G. */
inline Bytes16 key_letters(const char *p)
{
    Bytes16 bytes = load16(p);
    /* 'X' and 'Y' differ in their lowest bit only. */
    return ((bytes | 1) == 'Y') | (bytes == 'G');
}

/* Where a newline at one of the 16 bytes at p is followed by X, Y or G. */
inline Bytes16 lines_before_key(const char *p)
{
    return (load16(p) == '\n') & key_letters(p + 1);
}

bool any_set(Bytes16 v)
{
    uint64_t halves[2];
    memcpy(halves, &v, 16);
    return (halves[0] | halves[1]) != 0;
}

/* The first newline in [from, limit) that is followed by X, Y or G: the end
 * of a line before one that may be a key line.  Null when there is none.
 * Bytes are read up to end.  64 bytes are looked at in one step, and rows of
 * numbers hold none of those letters, so they go by at about the speed of
 * memory. */
const char *find_line_before_key(const char *from, const char *limit, const char *end)
{
    const char *p = from;
    for (; p < limit && end - p >= 65; p += 64) {
        if (any_set(key_letters(p + 1) | key_letters(p + 17) | key_letters(p + 33) | key_letters(p + 49))
            && any_set(lines_before_key(p) | lines_before_key(p + 16) | lines_before_key(p + 32)
                       | lines_before_key(p + 48)))
            break;
    }
    for (; p < limit && p + 1 < end; ++p)
        if (*p == '\n' && may_start_key(p[1]))
            return p;
    return nullptr;
}

/* The next line start after from that may be a key line, with the whole
 * width of a key line in the buffer from it (or the end of the file); null
 * at the end of the file.  Refills keep the bytes from the search point on. */
char *next_key_candidate(Stream &s, char *from)
{
    for (;;) {
        char *limit = s.end;
        if (!s.at_eof)
            limit = s.end - from > static_cast<ptrdiff_t>(KEY_LINE_WINDOW) ? s.end - KEY_LINE_WINDOW : from;
        const char *newline = find_line_before_key(from, limit, s.end);
        if (newline)
            return const_cast<char *>(newline) + 1;
        if (s.at_eof)
            return nullptr;
        refill(s, limit);
        from = s.pos;
    }
}

bool take_key_line(KeySearch *keys, const char *line, size_t length)
{
    for (int k = 0; k < KEY_COUNT; ++k) {
        if (keys[k].found || !GetStringItem_mode(line, length, keys[k].key, keys[k].value))
            continue;
        keys[k].found = true;
        for (int later = k + 1; later < KEY_COUNT; ++later)
            keys[later].found = false;
        return true;
    }
    return false;
}

/* Reads until the whole width of a key line from pos is in the buffer, or
 * the file ends: a read may return fewer bytes than asked, and the first
 * line is judged on as many bytes as every later one. */
void fill_key_window(Stream &s)
{
    do
        refill(s, s.pos);
    while (!s.at_eof && s.end - s.pos < static_cast<ptrdiff_t>(KEY_LINE_WINDOW));
}

}  // namespace

off_t scan_keys(Stream &s, KeySearch *keys, ReadReport &report)
{
    off_t rows_offset = 0;
    fill_key_window(s);
    report.not_text = !looks_like_text(s.pos, s.end);
    char *line = s.pos < s.end && may_start_key(*s.pos) ? s.pos : next_key_candidate(s, s.pos);
    while (line != nullptr) {
        size_t room = std::min(static_cast<size_t>(s.end - line), KEY_LINE_WINDOW);
        char *newline = static_cast<char *>(memchr(line, '\n', room));
        if (!take_key_line(keys, line, newline ? newline - line : room)) {
            line = next_key_candidate(s, line);
            continue;
        }
        if (newline == nullptr)
            newline = static_cast<char *>(memchr(line + room, '\n', s.end - line - room));
        char *next = next_line_start(s, newline);
        rows_offset = offset_of(s, next);
        if (next == s.end && s.at_eof)
            break;
        line = next_key_candidate(s, next - 1);  /* from its newline: the next line is looked at too */
    }
    return rows_offset;
}

void store_labels(const KeySearch *keys, Status &labels)
{
    char *label[KEY_COUNT] = {labels.x_axis_name, labels.y_axis_name, labels.graph_title};
    for (int k = 0; k < KEY_COUNT; ++k)
        snprintf(label[k], LABEL_SIZE, "%s", keys[k].found ? keys[k].value : "");
}
