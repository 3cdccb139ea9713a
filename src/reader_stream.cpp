// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_stream.cpp - the reader's one buffer and the open file behind it:
 * a Stream reads the file one step at a time into the buffer, keeps the bytes
 * still needed when the buffer is full, and seeks back to where the rows
 * begin, from the buffer when the file fits in it (then the disk is read
 * once).
 *
 * The viewer allocates nothing after start-up, and a file or a single line may
 * be gigabytes: the buffer is fixed, and what does not fit streams through it.
 */
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "reader_p.h"

namespace {

/* The buffer sits in huge pages where the system has them: a fresh process
 * then takes a few page faults to read a file of megabytes, not thousands.
 * The hint is Linux's alone; elsewhere the buffer is aligned all the same.
 * Its pages are taken from the system only as far as files fill it; the one
 * byte past the end is lent to Parse_item when an item ends there. */
constexpr size_t HUGE_PAGE = size_t{2} << 20;
char buffer_storage[READ_BUFFER_CAPACITY + 1 + HUGE_PAGE];

char *huge_page_aligned_buffer()
{
    uintptr_t start = reinterpret_cast<uintptr_t>(buffer_storage);
    char *aligned = buffer_storage + (-start & (HUGE_PAGE - 1));
#ifdef MADV_HUGEPAGE
    madvise(aligned, READ_BUFFER_CAPACITY, MADV_HUGEPAGE);  /* only a hint: no huge pages, no harm */
#endif
    return aligned;
}

}  // namespace

char *const read_buffer = huge_page_aligned_buffer();

void refill(Stream &s, char *keep)
{
    if (s.end == s.buffer_end) {
        size_t kept = s.end - keep;
        memmove(read_buffer, keep, kept);
        keep = read_buffer;
        s.end = read_buffer + kept;
    }
    s.pos = keep;
    s.lines_end = read_buffer;  /* to be looked for again */
    size_t step = std::min(READ_STEP, static_cast<size_t>(s.buffer_end - s.end));
    while (!s.at_eof && step > 0) {
        ssize_t got = reader_hooks.read_file(s.fd, s.end, step);
        if (got > 0) {
            s.end += got;
            s.end_offset += got;
            return;
        }
        if (got == 0) {
            s.at_eof = true;
        } else if (errno != EINTR) {
            s.error = errno;
            s.at_eof = true;
        }
    }
}

bool seek(Stream &s, off_t offset)
{
    off_t buffer_offset = offset_of(s, read_buffer);
    s.lines_end = read_buffer;
    if (offset >= buffer_offset && offset <= s.end_offset) {
        s.pos = read_buffer + (offset - buffer_offset);
        return true;
    }
    if (lseek(s.fd, offset, SEEK_SET) < 0) {
        s.error = errno;
        return false;
    }
    s.pos = s.end = s.lines_end = read_buffer;
    s.end_offset = offset;
    s.at_eof = false;
    return true;
}

char *next_line_start(Stream &s, char *newline)
{
    while (newline == nullptr) {
        if (s.at_eof)
            return s.end;
        refill(s, s.end);
        newline = static_cast<char *>(memchr(s.pos, '\n', s.end - s.pos));
    }
    return newline + 1;
}
