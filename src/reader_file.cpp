// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_file.cpp - which files Open reads, and why it did not: only a
 * regular file is read (a FIFO or a device could block or never end), and
 * the reason for a failure is kept, as the system words it, for the message
 * the Open command shows (Open_failure_reason).
 */
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "reader_p.h"

namespace {

char failure_reason[160];

}  // namespace

void note_failure(const char *reason)
{
    snprintf(failure_reason, sizeof failure_reason, "%s", reason);
}

const char *Open_failure_reason(void)
{
    return failure_reason;
}

/* FIFOs and devices are refused before any read.  O_NONBLOCK keeps open
 * itself from waiting on a FIFO. */
int open_regular_file(const char *path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        note_failure(strerror(errno));
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0)
        note_failure(strerror(errno));
    else if (S_ISDIR(st.st_mode))
        note_failure("is a folder");
    else if (!S_ISREG(st.st_mode))
        note_failure("not a regular file");
    else {
        open_report.file_bytes = st.st_size;
        return fd;
    }
    close(fd);
    return -1;
}
