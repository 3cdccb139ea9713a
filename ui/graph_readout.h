/*
 * graph_readout.h - finding the sample nearest to the mouse among the traces
 * of a graph, fast enough to run on every mouse move over a million samples.
 *
 * The search walks the samples in order of x, outward from the cursor's x,
 * and stops on each side as soon as the x distance alone exceeds the best
 * screen distance found so far.  A trace without x data is already in order
 * (x is the row), so its starting row comes straight from the cursor's x; a
 * trace with x data gets an order sorted by x, built the first time the
 * cursor needs it and kept until the trace goes away.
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

/* What a readout says about a sample: trace number from 1, row from 0, x, y. */
QString readoutText(const NearestSample &sample);

class SampleFinder {
public:
    /* The finite, drawn sample of the visible traces nearest to pixel, no
     * farther than reach pixels; hidden traces and those without axes are
     * passed over but keep their place in the numbering. */
    NearestSample nearest(const QList<const TracePlottable *> &traces, QPointF pixel, double reach);
    /* Drops what was kept for a trace, before its address can be reused. */
    void forget(const TracePlottable *trace);
    int keptOrders() const { return int(m_orders.size()); }

private:
    /* The finite-x samples of a trace, by increasing x. */
    struct KeyOrder {
        std::vector<float> keys;
        std::vector<int> rows;
    };
    const KeyOrder &keyOrderOf(const TracePlottable *trace);

    std::unordered_map<const TracePlottable *, KeyOrder> m_orders;
};

}  // namespace graph

#endif
