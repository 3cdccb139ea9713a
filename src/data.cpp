// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * data.cpp - the column store and the label texts, and the Open command that
 * fills them (the reader itself is in reader.cpp and its rooms).
 *
 * The whole capacity is taken once at start-up, so that opening a file never
 * allocates sample memory.
 */
#include <cstdio>
#include <cstdlib>

#include "lumetra2.h"

Data data;
Status status;

void Initialize_DATA(void)
{
    data.num_points = 0;
    data.num_columns = 0;
    for (double *&column : data.column)
        column = nullptr;
    for (double *&column : data.column)
        column = static_cast<double *>(reader_hooks.column_alloc(MAX_POINTS, sizeof(double)));

    for (const double *column : data.column) {
        if (column == nullptr) {
            MessagePopup("Memory Allocation Error", "Memory not allocated!\nProgram will exit");
            Finish();
            /* A failed start is a failure, like a panel that cannot be loaded. */
            exit(-1);
        }
    }
}

void Finish(void)
{
    for (double *&column : data.column) {
        free(column);
        column = nullptr;
    }
}

void Initialize_Lumetra(void)
{
    status.x_axis_name[0] = '\0';
    status.y_axis_name[0] = '\0';
    status.graph_title[0] = '\0';
}

void mnuOpen(int menuBar, int menuItem, void *callbackData, int panel)
{
    (void)menuBar; (void)menuItem; (void)callbackData; (void)panel;
    char path[MAX_PATHNAME_LEN];

    if (FileSelectPopup("", "*.dat", "*.dat", "Open Data File", BUTTON_LOAD, 0, 0, 1, 0, path) != 1)
        return;
    if (Open(path) == 0) {
        /* A failure after the rows began is no failure to open: what was read is drawn. */
        const char *what = Open_failed_while_reading() ? "Could not read all of" : "Cannot open";
        char message[MAX_PATHNAME_LEN + 256];
        snprintf(message, sizeof message, "%s \"%s\":\n%s", what, path, Open_failure_reason());
        MessagePopup("Open Data File", message);
    }
}
