// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * store_filler.h - the column store filled as a read file leaves it, without
 * a file: for tests of what the viewer does with what it holds (the graph,
 * the settings window, the status line), not of how it reads.
 */
#ifndef LUMETRA2_STORE_FILLER_H
#define LUMETRA2_STORE_FILLER_H

#include <functional>

#include "lumetra2.h"

/* `columns` columns of `points` rows; sample(c, r) is column c's value in
 * row r.  The store must have been allocated (the viewer started). */
inline void fillStore(int columns, int points, const std::function<double(int column, int row)> &sample)
{
    data.num_columns = columns;
    data.num_points = points;
    for (int c = 0; c < columns; c++)
        for (int r = 0; r < points; r++)
            data.column[c][r] = sample(c, r);
}

#endif
