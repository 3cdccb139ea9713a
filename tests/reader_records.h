// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_records.h - records of a test's own for the reader to fill: a column
 * store, the three label texts and a report, and the destination that names
 * them.  fill() makes them look as an earlier file left them, so that a value
 * the reader should write but does not, or writes where it should not, shows.
 * Standard library only, so the reader's tests stay free of Qt.
 */
#ifndef LUMETRA2_READER_RECORDS_H
#define LUMETRA2_READER_RECORDS_H

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "reader.h"

struct ReaderRecords {
    ReaderRecords()
    {
        for (int c = 0; c < MAX_COLUMNS; ++c)
            data.column[c] = &storage[static_cast<size_t>(c) * MAX_POINTS];
    }
    ReaderRecords(const ReaderRecords &) = delete;  /* the store's columns point into storage */
    ReaderRecords &operator=(const ReaderRecords &) = delete;

    /* Every element `value`, `points` rows of `columns` read, labels "old x",
     * "old y" and "old title". */
    void fill(double value, int points, int columns)
    {
        std::fill(storage.begin(), storage.end(), value);
        data.num_points = points;
        data.num_columns = columns;
        snprintf(status.x_axis_name, LABEL_SIZE, "old x");
        snprintf(status.y_axis_name, LABEL_SIZE, "old y");
        snprintf(status.graph_title, LABEL_SIZE, "old title");
    }

    ReadOutcome read(const std::string &path)
    {
        const ReadDestination to = {&data, &status, &report, nullptr};
        return Read_data_file(path.c_str(), &to);
    }

    std::vector<double> storage = std::vector<double>(size_t{MAX_COLUMNS} * MAX_POINTS);
    Data data{};
    Status status{};
    ReadReport report{};
};

#endif
