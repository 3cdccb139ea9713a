// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_reference.cpp - the reference point's cross and guides (see
 * graph_reference.h), and where the interaction pins it (setReferenceAt).
 * place() is where to start.
 */
#include "graph_reference.h"

#include <cmath>

#include "graph_colour.h"
#include "graph_control.h"
#include "graph_interaction_p.h"
#include "graph_palette.h"
#include "graph_readout_overlay.h"
#include "graph_scale.h"

namespace graph {

namespace {

const double ArmLength = 6;  /* pixels from the centre to each end of the cross */
// Out of 255, so a guide is a little under half opaque and what lies beneath shows through.
const int GuideAlpha = 120;

}  // namespace

// The plot owns the items it is given here, so this class deletes none of them.
ReferenceMark::ReferenceMark(GraphControl *graph, QCPLayer *layer) : QObject(graph), m_graph(graph)
{
    for (QCPItemLine *&line : m_guides) line = new QCPItemLine(graph);
    for (QCPItemLine *&line : m_halo) line = new QCPItemLine(graph);  /* over the guides */
    for (QCPItemLine *&line : m_arms) line = new QCPItemLine(graph);  /* over the halo */
    // Each setLayer() appends to the layer, so the order of lines() also decides what covers what.
    for (QCPItemLine *line : lines()) {
        line->setLayer(layer);
        line->setSelectable(false);
        line->setVisible(false);
        // Ends are in pixels, not axis coordinates, so a zoom or resize leaves them behind until
        // place() runs again.
        line->start->setType(QCPItemPosition::ptAbsolute);
        line->end->setType(QCPItemPosition::ptAbsolute);
    }
}

void ReferenceMark::set(const Reference &reference)
{
    m_reference = reference;
    m_set = true;
    place();
}

void ReferenceMark::clear()
{
    // The old point stays in m_reference, so callers must ask inUse() before they use reference().
    m_set = false;
    place();
}

QList<QCPItemLine *> ReferenceMark::lines() const
{
    return {m_guides[0], m_guides[1], m_halo[0], m_halo[1], m_arms[0], m_arms[1]};
}

bool ReferenceMark::inUse() const
{
    // The test for a negative trace comes first, so traceShown() is not asked about -1, a bare
    // place.
    return m_set && (m_reference.trace < 0 || m_graph->traceShown(m_reference.trace));
}

/* A place is drawn in the axes' colour, a sample in its trace's. */
void ReferenceMark::place()
{
    const QPointF at(pixelOf(m_graph->xAxis, AxisScale::of(m_graph->xAxis), m_reference.key),
                     pixelOf(m_graph->yAxis, AxisScale::of(m_graph->yAxis), m_reference.value));
    // A point without a finite pixel on either axis hides all six lines instead of passing on
    // unusable coordinates.
    const bool shown = inUse() && std::isfinite(at.x()) && std::isfinite(at.y());
    for (QCPItemLine *line : lines()) line->setVisible(shown);
    if (!shown) return;
    const QColor colour = m_reference.trace >= 0 ? QColor(opaque(m_graph->traceInfo(m_reference.trace).rgb))
                                                 : m_graph->xAxis->basePen().color();
    QColor guide = colour;
    guide.setAlpha(GuideAlpha);
    const QRectF plot(m_graph->axisRect()->rect());
    m_guides[0]->start->setCoords(plot.left(), at.y());
    m_guides[0]->end->setCoords(plot.right(), at.y());
    m_guides[1]->start->setCoords(at.x(), plot.top());
    m_guides[1]->end->setCoords(at.x(), plot.bottom());
    m_arms[0]->start->setCoords(at.x() - ArmLength, at.y());
    // With at.x() at 100 the arm runs from 94 to 107.
    m_arms[0]->end->setCoords(at.x() + ArmLength + 1, at.y());
    m_arms[1]->start->setCoords(at.x(), at.y() - ArmLength);
    m_arms[1]->end->setCoords(at.x(), at.y() + ArmLength + 1);
    for (int i = 0; i < 2; ++i) {
        // The halo copies the arms' ends, so these must be set first. Its 5 pixel pen under their
        // 2 leaves a rim of 1.5 on each side.
        m_halo[i]->start->setCoords(m_arms[i]->start->coords());
        m_halo[i]->end->setCoords(m_arms[i]->end->coords());
        m_halo[i]->setPen(QPen(graphColours(m_graph->palette()).background, 5, Qt::SolidLine, Qt::SquareCap));
        m_arms[i]->setPen(QPen(colour, 2));
    }
    for (QCPItemLine *line : m_guides) line->setPen(QPen(guide, 1, Qt::DashLine));
}

}  // namespace graph

/* ---- where the interaction pins it (R, the menu) ---- */

bool GraphInteraction::setReferenceAt(std::optional<QPointF> place)
{
    // A data cursor on a sample wins, and place is then ignored.
    graph::NearestSample at = m_dataCursor.sample(*m_graph);
    if (at.trace < 0) {
        // Returning here leaves an earlier reference as it was.
        if (!place || !plotArea().contains(*place)) return false;
        const QPointF pos = *place;
        // Uses the readout's own search, so the pin lands on the sample the readout would name
        // there, within its 30 pixel reach.
        at = m_readout->nearestTo(pos);
        if (at.trace < 0) {
            const graph::AxisScale keys = graph::AxisScale::of(m_graph->xAxis), values = graph::AxisScale::of(m_graph->yAxis);
            // The trace stays -1, which marks a place.
            at.key = graph::valueAt(m_graph->xAxis, keys, pos.x());
            at.value = graph::valueAt(m_graph->yAxis, values, pos.y());
        }
    }
    m_reference->set(graph::Reference{at.trace, at.row, at.key, at.value});
    afterLayout();  /* the readout with the deltas */
    // set() only moves the items; they are painted here, after the readout is up to date.
    m_layer->replot();
    return true;
}
