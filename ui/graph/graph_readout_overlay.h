// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_readout_overlay.h - the readout as the user sees it: a ring around
 * the sample nearest to the cursor and a box beside the cursor with the
 * trace's colour, name, row, x and y (graph_readout.h finds the sample and
 * words it).  Away from the samples it hands the cursor's own x and y to
 * the graph control's cursor text, for the window's status line.
 *
 * The gestures (graph_interaction.cpp) own one and tell it where the cursor
 * is; its items live on their overlay layer, so that showing it redraws that
 * layer only.
 */
#ifndef LUMETRA2_GRAPH_READOUT_OVERLAY_H
#define LUMETRA2_GRAPH_READOUT_OVERLAY_H

#include <QObject>
#include <QPointF>
#include <QSet>
#include <QString>

#include "graph_readout.h"

class GraphControl;
class QCPItemEllipse;
class QCPItemRect;
class QCPItemText;
class QCPLayer;

namespace graph {

class ReferenceMark;

class ReadoutOverlay : public QObject {
    Q_OBJECT
public:
    /* Its items are made on layer, over what is already there. */
    ReadoutOverlay(GraphControl *graph, QCPLayer *layer);
    /* While the reference is in use, the readout adds the way from it. */
    void setReference(const ReferenceMark *reference) { m_reference = reference; }
    /* Shows the readout for the cursor at pixel cursor, or the cursor's
     * place when no sample is near; hides both when hovering is false or the
     * cursor is outside the plot.  Sets the items without drawing them. */
    void update(bool hovering, QPointF cursor);
    /* Shows the readout of a sample with its box beside the pixel boxAt
     * (the data cursor's); a sample of trace -1 hides it. */
    void showSample(const NearestSample &sample, QPointF boxAt);
    void hide();
    /* The text as shown; empty while hidden. */
    QString text() const;
    /* The sample it names; trace -1 while it names none. */
    const NearestSample &shownSample() const { return m_shown; }
    /* The sample it would name for the cursor at pos; trace -1: none near. */
    NearestSample nearestTo(QPointF pos);
    /* What it says of a sample, as it would show it. */
    QString textOf(const NearestSample &sample) const;

private:
    void show(const NearestSample &sample, QPointF cursor);
    void placeBox(QPointF cursor, const QString &text);
    void showCursorPlace(QPointF cursor);
    QList<const TracePlottable *> traces();

    GraphControl *m_graph;
    QCPItemText *m_text = nullptr;
    QCPItemRect *m_swatch = nullptr;
    QCPItemEllipse *m_ring = nullptr;
    SampleFinder m_finder;
    NearestSample m_shown;
    const ReferenceMark *m_reference = nullptr;
    QSet<const TracePlottable *> m_watched;  /* traces whose removal we hear of */
};

}  // namespace graph

#endif
