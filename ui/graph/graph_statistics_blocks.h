// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_statistics_blocks.h - the two passes over one block of rows behind
 * the statistics (graph_statistics.cpp): a first look (count, gaps, lowest,
 * highest), then the block's moments.  A block is small (64 rows) and stays
 * in cache between them.  Private to the graph engine.
 */
#ifndef LUMETRA2_GRAPH_STATISTICS_BLOCKS_H
#define LUMETRA2_GRAPH_STATISTICS_BLOCKS_H

#include <cmath>
#include <limits>

namespace graph {

/* Which rows of a block are in range; a row counts when its y is finite too. */
struct KeyTest {
    enum Kind { EveryRow, FiniteKey, KeyBetween } kind = EveryRow;
    double lower = 0, upper = 0;  /* of KeyBetween */
    bool in(const double *x, int row) const
    {
        if (kind == EveryRow) return true;
        const double v = x[row];
        return v - v == 0 && (kind == FiniteKey || (v >= lower && v <= upper));
    }
};

/* What the first look at rows [begin, end) finds: the rows in range whose y
 * is finite (samples) or not (gaps), their lowest, highest and lowest above
 * zero (infinite for none); for KeyBetween also the lowest and highest x of
 * the samples. */
struct BlockLook {
    int samples = 0, gaps = 0;
    double low = std::numeric_limits<double>::infinity(), high = -std::numeric_limits<double>::infinity();
    double lowestPositive = std::numeric_limits<double>::infinity();
    double keyLow = std::numeric_limits<double>::infinity(), keyHigh = -std::numeric_limits<double>::infinity();
};
BlockLook lookAtBlock(const double *y, const double *x, int begin, int end, const KeyTest &keys);

/* The mean and the sum of squared deviations of a block's `samples` (its
 * BlockLook's) in units z = y * scale - shift, by a corrected two-pass: the
 * mean of the sum first, then the deviations from it, whose sum corrects both.
 * With every row a sample (samples == end - begin) no row is tested. */
struct BlockMoments {
    double mean, squares;
};
BlockMoments momentsOfBlock(const double *y, const double *x, int begin, int end, const KeyTest &keys, int samples,
                            double scale, double shift);

}  // namespace graph

#endif
