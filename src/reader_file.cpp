// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_file.cpp - which files the reader reads, and why it did not: only a
 * regular file is read (a FIFO or a device could block or never end).  The
 * reason for a refusal is the outcome's, which Read_failure_reason words.
 */
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "reader_p.h"

/* FIFOs and devices are refused before any read.  O_NONBLOCK keeps open
 * itself from waiting on a FIFO. */
int open_regular_file(const char *path, long long *bytes, ReadOutcome *refused)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *refused = {READ_CANNOT_OPEN, errno};
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0)
        *refused = {READ_CANNOT_OPEN, errno};
    else if (S_ISDIR(st.st_mode))
        *refused = {READ_IS_FOLDER, 0};
    else if (!S_ISREG(st.st_mode))
        *refused = {READ_NOT_REGULAR_FILE, 0};
    else {
        *bytes = st.st_size;
        return fd;
    }
    close(fd);
    return -1;
}
