// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * extreme_file.h - tests/data/extreme.dat, samples of every magnitude a
 * double has (1e-300 to +-1e299 and +-1.7e308), read as the graph gets them.
 */
#ifndef LUMETRA2_EXTREME_FILE_H
#define LUMETRA2_EXTREME_FILE_H

#include <fstream>
#include <vector>

struct Columns {
    std::vector<double> x, y;
};

/* Its two columns; empty when the file cannot be read. */
inline Columns extremeFile()
{
    Columns c;
    std::ifstream file(TEST_DATA_DIR "/extreme.dat");
    double x, y;
    while (file >> x >> y) c.x.push_back(x), c.y.push_back(y);
    return c;
}

#endif
