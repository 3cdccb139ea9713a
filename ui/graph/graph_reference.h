// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_reference.h - the reference point the user pins (R) to measure from:
 * a sample of a trace, or a place away from the samples.  It is drawn as a
 * small cross in its trace's colour with a thin guide line through it along
 * each axis, on the graph's overlay layer, so that setting or moving it
 * redraws that layer only.  While its trace is hidden it is neither drawn
 * nor measured from.  What the readout says of the way from it to a sample
 * is graph_deltas.h's.
 */
#ifndef LUMETRA2_GRAPH_REFERENCE_H
#define LUMETRA2_GRAPH_REFERENCE_H

#include <QList>
#include <QObject>

class GraphControl;
class QCPItemLine;
class QCPLayer;

namespace graph {

struct Reference {
    int trace = -1;  /* index from 0; -1: a place, not a sample */
    int row = -1;
    double key = 0, value = 0;
};

class ReferenceMark : public QObject {
public:
    /* Its items are made on layer, over what is already there. */
    ReferenceMark(GraphControl *graph, QCPLayer *layer);
    void set(const Reference &reference);
    void clear();
    bool isSet() const { return m_set; }
    /* Set, and not of a hidden trace: what the deltas are measured from. */
    bool inUse() const;
    const Reference &reference() const { return m_reference; }
    /* The cross and guides where the point is drawn now: after each layout. */
    void place();

private:
    QList<QCPItemLine *> lines() const;

    GraphControl *m_graph;
    QCPItemLine *m_arms[2];
    QCPItemLine *m_halo[2];  /* under the arms, so the cross stands out on a trace of its colour */
    QCPItemLine *m_guides[2];
    Reference m_reference;
    bool m_set = false;
};

}  // namespace graph

#endif
