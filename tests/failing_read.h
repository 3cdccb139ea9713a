// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * failing_read.h - a read(2) that fails part way, for reader_hooks.read_file:
 * it reads as read does until bytes_before_failure bytes have been read in
 * all (bytes_read counts them), then fails with EIO.  Standard library and
 * POSIX only, so the reader's tests stay free of Qt.
 */
#ifndef LUMETRA2_FAILING_READ_H
#define LUMETRA2_FAILING_READ_H

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include <unistd.h>

inline size_t bytes_before_failure, bytes_read;

inline ssize_t read_failing_later(int fd, void *buffer, size_t count)
{
    if (bytes_read >= bytes_before_failure) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = read(fd, buffer, std::min(count, bytes_before_failure - bytes_read));
    bytes_read += got > 0 ? size_t(got) : 0;
    return got;
}

#endif
