// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_data_cursor.h - the data cursor: a sample of a shown trace that the
 * keys walk (D or Return starts it, on the sample the readout names or on
 * the first shown sample in view).  Left and Right step along the trace, to
 * the next sample that is drawn (gaps, and samples a logarithmic axis
 * leaves out, are passed over), Shift ten of them, Home and End to the
 * first and last in view; Up and Down go to the same row of the next and
 * the previous shown trace, or the drawn row nearest to it.
 *
 * Only where it stands and how it moves: the interaction shows it with the
 * readout, pans the view after it and tells a screen reader.
 */
#ifndef LUMETRA2_GRAPH_DATA_CURSOR_H
#define LUMETRA2_GRAPH_DATA_CURSOR_H

#include "graph_readout.h"

class GraphControl;

namespace graph {

/* Whether a trace's sample at row is drawn: shown trace, x and y finite,
 * and above zero on a logarithmic axis. */
bool isDrawnSample(const GraphControl &graph, int trace, int row);

class DataCursor {
public:
    bool isOn() const { return m_trace >= 0; }
    int trace() const { return m_trace; }
    int row() const { return m_row; }
    /* Each false, and the cursor as it was, where there is no such sample. */
    bool startAt(const GraphControl &graph, int trace, int row);
    bool startInView(const GraphControl &graph);
    bool step(const GraphControl &graph, int samples);
    bool toEndOfView(const GraphControl &graph, bool last);
    bool toTrace(const GraphControl &graph, int direction);
    /* After traces were hidden or replaced: stays if it can, else onto the
     * same row of another shown trace; off when none has a drawn sample. */
    void keepOnShownTrace(const GraphControl &graph);
    void stop() { m_trace = m_row = -1; }
    /* The sample as the readout shows it; trace -1 while off. */
    NearestSample sample(const GraphControl &graph) const;

private:
    bool moveTo(int trace, int row);

    int m_trace = -1, m_row = -1;
};

}  // namespace graph

#endif
