// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader.cpp - Open: a data file into data and status, then the graph redrawn.
 *
 * A data file holds key lines (X_AXIS_NAME=, Y_AXIS_NAME=, GRAPH_TITLE= at the
 * very start of a line) and rows of up to 10 numbers.  Open reads it through
 * one fixed buffer in two streams: scan_keys (reader_keys.cpp) looks at the
 * start of every line of the whole file and notes where the rows begin;
 * read_rows (reader_rows.cpp) then takes rows from there.  When the file fits
 * in the buffer, the rows are taken from the bytes the scan read, so the disk
 * is read once.  This file holds the order of those steps and what a failure
 * leaves behind; reader_p.h names the reader's other rooms.  Start reading at
 * Open, at the bottom.
 */
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "reader_p.h"

/* Two threads pay from about this many bytes of rows (bench/reader_bench.cpp). */
const size_t SPLIT_ROWS_FROM = size_t{1} << 20;

ReaderHooks reader_hooks = {calloc, read, READ_BUFFER_CAPACITY, SPLIT_ROWS_FROM};

namespace {

bool failed_while_reading;

/* Nothing is changed until the key scan has read the whole file.  A read that
 * fails later, while the rows are read, leaves the rows read so far in the
 * store, drawn with the file's labels, and still returns 0 with the reason. */
int read_data_file(const char *path)
{
    clear_upper_vector_halves();
    failed_while_reading = false;
    open_report = OpenReport{};
    if (path == nullptr) {
        note_failure(strerror(EINVAL));
        return 0;
    }
    int fd = open_regular_file(path);
    if (fd < 0)
        return 0;
    size_t buffer_size;
    char *buffer = read_buffer_for(open_report.file_bytes, reader_hooks.read_buffer_size, &buffer_size);
    Stream s = {fd, buffer, buffer + buffer_size, buffer, buffer, buffer, 0, false, 0};
    KeySearch keys[KEY_COUNT] = {{"X_AXIS_NAME=", "", false},
                                 {"Y_AXIS_NAME=", "", false},
                                 {"GRAPH_TITLE=", "", false}};
    off_t rows_offset = scan_keys(s, keys);
    open_report.first_row_line = line_at(s, rows_offset);
    if (s.error != 0 || !seek(s, rows_offset)) {
        note_failure(strerror(s.error));
        close(fd);
        return 0;
    }
    Ready_store_for(open_report.file_bytes);
    int columns = data.num_columns;
    data.num_points = read_rows(s, columns);
    keep_heading_words_that_fit();
    if (s.error == 0 && !open_report.more_rows)
        note_lines_after_rows(s, data.num_points);
    data.num_columns = columns;
    close(fd);
    open_report.opened = true;
    if (open_report.no_number_items > 0)
        count_not_numbers(data.num_points, data.num_points > 0 ? columns : 0);
    store_labels(keys);
    Refresh_Graph_all();
    if (s.error != 0) {
        open_report.read_error = s.error;
        note_failure(strerror(s.error));
        failed_while_reading = true;
        return 0;
    }
    return 1;
}

}  // namespace

bool Open_failed_while_reading(void)
{
    return failed_while_reading;
}

/* A file that cannot be opened changes nothing: the graph still shows the
 * file before it, whose report (its heading's words name the traces) stays. */
int Open(const char *path)
{
    const OpenReport shown = open_report;
    int result = read_data_file(path);
    Refresh_Status_line(path, result);
    if (!open_report.opened)
        open_report = shown;
    return result;
}
