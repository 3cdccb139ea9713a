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

#include <unistd.h>

#include "huge_pages.h"
#include "reader_p.h"

namespace {

/* A file of megabytes is read into huge pages where the system has them: a
 * fresh process then takes a few page faults to read it, not thousands.  A
 * small file is read into a part of the buffer in small pages of its own, so
 * that it does not take a 2 MiB page (huge_pages.h).  Pages are taken from
 * the system only as far as files fill them. */
constexpr size_t SMALL_PART = HugePageBytes;  /* with its lent byte */
char buffer_storage[HugePageBytes + SMALL_PART + READ_BUFFER_CAPACITY + 1];

struct Parts {
    char *small, *big;
};

Parts buffer_parts()
{
    uintptr_t start = reinterpret_cast<uintptr_t>(buffer_storage);
    char *aligned = buffer_storage + (-start & (HugePageBytes - 1));
    adviseHugePages(aligned, SMALL_PART, false);
    adviseHugePages(aligned + SMALL_PART, READ_BUFFER_CAPACITY, true);
    return {aligned, aligned + SMALL_PART};
}

const Parts parts = buffer_parts();

}  // namespace

char *read_buffer_for(long long file_bytes, size_t wanted, size_t *size)
{
    wanted = std::clamp(wanted, READ_BUFFER_MIN, READ_BUFFER_CAPACITY);
    if (file_bytes >= 0 && static_cast<unsigned long long>(file_bytes) < SMALL_PART - 1) {
        *size = std::min(wanted, SMALL_PART - 1);
        return parts.small;
    }
    *size = wanted;
    return parts.big;
}

void refill(Stream &s, char *keep)
{
    if (s.end == s.buffer_end) {
        size_t kept = s.end - keep;
        memmove(s.buffer, keep, kept);
        keep = s.buffer;
        s.end = s.buffer + kept;
    }
    s.pos = keep;
    s.lines_end = s.buffer;  /* to be looked for again */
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
    off_t buffer_offset = offset_of(s, s.buffer);
    s.lines_end = s.buffer;
    if (offset >= buffer_offset && offset <= s.end_offset) {
        s.pos = s.buffer + (offset - buffer_offset);
        return true;
    }
    if (lseek(s.fd, offset, SEEK_SET) < 0) {
        s.error = errno;
        return false;
    }
    s.pos = s.end = s.lines_end = s.buffer;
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
