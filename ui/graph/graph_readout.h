// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_readout.h - finding the sample nearest to the mouse among the traces
 * of a graph, fast enough to run on every mouse move over a million samples.
 *
 * The search walks the samples in order of x, outward from the cursor's x,
 * a block of samples at a time.  Each block knows the extent of its x and y,
 * so a block that cannot hold a sample nearer than the best so far is passed
 * over whole, and the walk stops on each side once the x distance alone
 * exceeds the best.  A trace without x data is already in order (x is the
 * row), so its starting row comes straight from the cursor's x; a trace with
 * x data gets an order sorted by x.  The blocks (and the order) are built the
 * first time the cursor needs them and kept until the trace goes away.
 */
#ifndef LUMETRA2_GRAPH_READOUT_H
#define LUMETRA2_GRAPH_READOUT_H

#include <QList>
#include <QPointF>
#include <QString>

#include <unordered_map>
#include <vector>

namespace graph {

class TracePlottable;

/* The sample a readout shows; trace is -1 when none is near enough. */
struct NearestSample {
    int trace = -1;  /* index from 0 in the order given */
    int row = -1;    /* sample index from 0 */
    double key = 0, value = 0;
    QPointF pixel;   /* where it is drawn */
};

/* What a readout says about a sample of the trace named name: the name, the
 * row from 0 and, when the file line of row 0 is known (firstRowLine > 0),
 * the sample's file line, then x (as a UTC time when timeX) and y. */
QString readoutText(const NearestSample &sample, const QString &name, int firstRowLine = 0, bool timeX = false);
/* A sample's value as the readout writes it: with as many digits as it takes
 * to read back as the same double (so that neighbouring samples differ),
 * and at least the 7 of the usual %g look. */
QString readoutNumber(double value);

class SampleFinder {
public:
    /* The finite, drawn sample of the visible traces nearest to pixel, no
     * farther than reach pixels; hidden traces and those without axes are
     * passed over but keep their place in the numbering. */
    NearestSample nearest(const QList<const TracePlottable *> &traces, QPointF pixel, double reach);
    /* Drops what was kept for a trace, before its address can be reused. */
    void forget(const TracePlottable *trace);
    int keptIndexes() const { return int(m_indexes.size()); }

    /* A trace's finite samples by increasing x, and the y extent of every
     * block of them.  keys and rows stay empty when x is the row. */
    struct Index {
        std::vector<double> keys;
        std::vector<int> rows;
        std::vector<double> blockLow, blockHigh;  /* low > high: no finite y */
        int size = 0;
    };

private:
    const Index &indexOf(const TracePlottable *trace);

    std::unordered_map<const TracePlottable *, Index> m_indexes;
};

}  // namespace graph

#endif
