// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader.cpp - Read_data_file: a data file into the store, labels and report
 * it is handed, and the outcome worded.
 *
 * A data file holds key lines (X_AXIS_NAME=, Y_AXIS_NAME=, GRAPH_TITLE= at the
 * very start of a line) and rows of up to 10 numbers.  It is read through
 * one fixed buffer in two streams: scan_keys (reader_keys.cpp) looks at the
 * start of every line of the whole file and notes where the rows begin;
 * read_rows (reader_rows.cpp) then takes rows from there.  When the file fits
 * in the buffer, the rows are taken from the bytes the scan read, so the disk
 * is read once.  This file holds the order of those steps and what a failure
 * leaves behind; reader_p.h names the reader's other rooms.  Start reading at
 * Read_data_file, at the bottom.
 */
#include <cerrno>
#include <cstring>

#include <unistd.h>

#include "reader_p.h"

/* Two threads pay from about this many bytes of rows (bench/reader_bench.cpp). */
const size_t SPLIT_ROWS_FROM = size_t{1} << 20;

ReaderHooks reader_hooks = {read, READ_BUFFER_CAPACITY, SPLIT_ROWS_FROM, nullptr};

namespace {

/* The rows, the labels and the report, once the key scan has read the whole
 * file: only from here on is the destination written. */
ReadOutcome read_rows_into(Stream &s, off_t rows_offset, const KeySearch *keys, ReadReport &report,
                           const ReadDestination *to)
{
    if (to->ready_store != nullptr)
        to->ready_store(report.file_bytes);
    Data &store = *to->data;
    int columns = store.num_columns;
    store.num_points = read_rows(s, RowStore{store.column, &report}, columns);
    keep_heading_words_that_fit(report);
    if (s.error == 0 && !report.more_rows)
        note_lines_after_rows(s, store.num_points, report);
    store.num_columns = columns;
    if (report.no_number_items > 0)
        count_not_numbers(store.column, store.num_points, store.num_points > 0 ? columns : 0, report);
    int error = s.error;
    if (report.glued_items > 0 && error == 0)
        report.glued_row = row_of_first_glued_item(s, rows_offset, store.num_points);
    store_labels(keys, *to->status);
    *to->report = report;
    if (error != 0)
        return {READ_CUT_SHORT, error};
    return {READ_DONE, 0};
}

}  // namespace

/* Nothing is changed until the key scan has read the whole file.  A read that
 * fails later, while the rows are read, leaves the rows read so far in the
 * store, with the file's labels and report: READ_CUT_SHORT. */
ReadOutcome Read_data_file(const char *path, const ReadDestination *to)
{
    clear_upper_vector_halves();
    if (path == nullptr)
        return {READ_CANNOT_OPEN, EINVAL};
    ReadReport report{};
    ReadOutcome refused;
    int fd = open_regular_file(path, &report.file_bytes, &refused);
    if (fd < 0)
        return refused;
    size_t buffer_size;
    char *buffer = read_buffer_for(report.file_bytes, reader_hooks.read_buffer_size, &buffer_size);
    Stream s = {fd, buffer, buffer + buffer_size, buffer, buffer, buffer, 0, false, 0};
    KeySearch keys[KEY_COUNT] = {{"X_AXIS_NAME=", "", false},
                                 {"Y_AXIS_NAME=", "", false},
                                 {"GRAPH_TITLE=", "", false}};
    off_t rows_offset = scan_keys(s, keys, report);
    report.first_row_line = line_at(s, rows_offset);
    ReadOutcome outcome;
    if (s.error == 0 && seek(s, rows_offset))
        outcome = read_rows_into(s, rows_offset, keys, report, to);
    else
        outcome = {READ_FAILED, s.error};
    close(fd);
    return outcome;
}

const char *Read_failure_reason(ReadOutcome outcome)
{
    switch (outcome.result) {
    case READ_DONE:
        return "";
    case READ_IS_FOLDER:
        return "is a folder";
    case READ_NOT_REGULAR_FILE:
        return "not a regular file";
    case READ_CANNOT_OPEN:
    case READ_FAILED:
    case READ_CUT_SHORT:
        break;
    }
    return strerror(outcome.error);
}
