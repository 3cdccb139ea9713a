// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_accessible_parts.h - the parts of the graph that a screen reader
 * meets inside the chart (graph_accessible.h): one accessible child for each
 * shown trace, named as the legend names it and described by its samples in
 * view (graph_trace_words.h), and, while the data cursor is on, one more:
 * the sample it stands on, which has the focus and whose name is the
 * readout's text.
 *
 * A GraphParts, a child of the graph, keeps these children (made once and
 * registered with Qt's accessibility, so that a reader's handle on them
 * stays good) and tells the reader what changed: after every redraw the
 * texts are compared with the ones last told, and each step of the data
 * cursor is told at once.  A reader speaks a change of what has the focus
 * only when the focus moves (Orca passes over name changes of list items),
 * so each step hands the focus to a new sample part, made for it: a part
 * of its own, since a reader keeps what it has read of a part it knows
 * (its name) until it hears of a change.  Events are only made while a
 * reader listens, and they are queued by the bridge, not waited on.
 */
#ifndef LUMETRA2_GRAPH_ACCESSIBLE_PARTS_H
#define LUMETRA2_GRAPH_ACCESSIBLE_PARTS_H

#include <QAccessible>
#include <QObject>
#include <QStringList>

#include <vector>

class GraphControl;
class GraphInteraction;

namespace graph {

class PartAccessible;

class GraphParts : public QObject {
    Q_OBJECT  /* found by findChild */
public:
    static constexpr int TraceParts = 10;

    explicit GraphParts(GraphControl *graph);
    ~GraphParts() override;

    GraphControl *graph() const { return m_graph; }
    /* The chart's children as the reader knows them: the shown traces, then
     * the data cursor's sample while it is on. */
    int count() const { return m_shown + (m_sampleShown ? 1 : 0); }
    QAccessibleInterface *part(int index) const;
    int indexOf(const QAccessibleInterface *part) const;
    QAccessibleInterface *sample() const;  /* null while the data cursor is off */
    bool isCurrentSample(const PartAccessible *part) const;

    /* What a part says: the trace of the shown traces' k-th, or the sample. */
    int traceOfPart(int k) const;
    QString traceName(int k) const;
    QString traceDescription(int k) const;
    QString sampleText() const;

private:
    void refresh();
    void tellDataCursor();
    void tell(QAccessibleInterface *part, QAccessible::Event event);
    void makeSample();
    std::vector<int> shownTraces() const;
    GraphInteraction *interaction() const;

    GraphControl *m_graph;
    std::vector<PartAccessible *> m_parts;  /* the traces; Qt's cache owns them */
    std::vector<QAccessible::Id> m_ids;
    PartAccessible *m_sample = nullptr;     /* the sample the data cursor stands on, made anew at each step */
    QAccessible::Id m_sampleId = 0;
    int m_shown = 0;                        /* trace parts the reader knows of */
    bool m_sampleShown = false;
    QStringList m_toldNames, m_toldDescriptions;  /* empty until a reader has listened */
    bool m_told = false;
    QString m_toldSample;
};

}  // namespace graph

#endif
