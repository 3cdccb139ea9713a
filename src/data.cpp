// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * data.cpp - the column store and the label texts, and the Open command that
 * fills them: Open reads a file into them with the reader (reader.h), then
 * has the window show it (Present_open, open_present.cpp).
 *
 * The whole capacity is taken once at start-up, so that opening a file never
 * allocates sample memory: one block, its columns one after the other, which
 * the graph draws from as it is.  The block starts on a 2 MiB boundary, so
 * that a big file's rows can go into huge pages (a few page faults instead of
 * thousands on the first Open); until a big file comes, it stays in small
 * pages, so that a small file takes little memory.
 */
#include <cstdint>
#include <cstdlib>

#include "huge_pages.h"
#include "lumetra2.h"

Data data;
Status status;
ReadReport open_report;
ReadOutcome open_outcome;
bool file_shown;
void *(*store_alloc)(size_t count, size_t size) = calloc;

namespace {

constexpr size_t STORE_BYTES = size_t{MAX_COLUMNS} * MAX_POINTS * sizeof(double);
/* Whole huge pages: the part of a page past the columns' end would otherwise
 * be left in small pages, and the last column of a full file would take four
 * hundred page faults to fill. */
constexpr size_t STORE_SPAN = (STORE_BYTES + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
/* The block as it was taken, and whether its pages may be huge yet. */
void *store_block;
bool huge_pages_advised;

}  // namespace

void Initialize_DATA(void)
{
    data.num_points = 0;
    data.num_columns = 0;
    for (double *&column : data.column)
        column = nullptr;
    store_block = store_alloc(STORE_SPAN + HugePageBytes, 1);
    if (store_block == nullptr) {
        MessagePopup("Memory Allocation Error", "Memory not allocated!\nProgram will exit");
        Finish();
        /* A failed start is a failure, like a panel that cannot be loaded. */
        exit(-1);
    }
    uintptr_t start = reinterpret_cast<uintptr_t>(store_block);
    double *first = reinterpret_cast<double *>(start + (-start & (HugePageBytes - 1)));
    for (int c = 0; c < MAX_COLUMNS; ++c)
        data.column[c] = first + size_t{MAX_POINTS} * c;
    adviseHugePages(data.column[0], STORE_SPAN, false);
    huge_pages_advised = false;
}

void Ready_store_for(long long file_bytes)
{
    if (huge_pages_advised || store_block == nullptr || file_bytes < static_cast<long long>(HugePageBytes))
        return;
    adviseHugePages(data.column[0], STORE_SPAN, true);
    huge_pages_advised = true;
}

void Finish(void)
{
    free(store_block);
    store_block = nullptr;
    for (double *&column : data.column)
        column = nullptr;
}

void Initialize_Lumetra(void)
{
    file_shown = false;
    status.x_axis_name[0] = '\0';
    status.y_axis_name[0] = '\0';
    status.graph_title[0] = '\0';
}

/* A file that cannot be read changes nothing: the reader leaves the records
 * as they were, and the window still shows the file before it. */
int Open(const char *path)
{
    const ReadDestination records = {&data, &status, &open_report, Ready_store_for};
    open_outcome = Read_data_file(path, &records);
    Present_open(path, open_outcome);
    return open_outcome.result == READ_DONE ? 1 : 0;
}

void mnuOpen(int menuBar, int menuItem, void *callbackData, int panel)
{
    (void)menuBar; (void)menuItem; (void)callbackData; (void)panel;
    char path[MAX_PATHNAME_LEN];

    if (FileSelectPopup("", "*.dat", "*.dat", "Open Data File", BUTTON_LOAD, 0, 0, 1, 0, path) != 1)
        return;
    if (Open(path) == 0) {
        char message[MAX_PATHNAME_LEN + 256];
        Open_failure_text(path, open_outcome, FOR_MESSAGE, message, sizeof message);
        MessagePopup("Open Data File", message);
    }
}
