// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_legend.cpp - the graph control's legend: its look, its entries (the
 * traces that have samples) and where it stands.  Left alone it goes to the
 * corner of the plot where it hides the fewest samples, chosen anew at each
 * full view; when every corner would hide some, it stands right of the plot,
 * which gives up the room for it; again once a pan or zoom has settled.  The
 * user may drag it anywhere in the plot, and there it stays while the traces
 * draw the same samples.
 * placeLegendWhereItHidesLeast is where to start; the layout calls it.
 */
#include "graph_control.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "graph_palette.h"
#include "graph_trace.h"

namespace {

/* The plot area's space kept around the legend. */
const int LegendGap = 8;
/* Samples of each trace looked at to find where the legend hides the fewest. */
const int SamplesJudgedPerTrace = 2000;

}  // namespace

void GraphControl::setUpLegend()
{
    legend->setVisible(true);
    legend->setIconSize(24, 12);
    legend->setMargins(QMargins(6, 3, 6, 3));
    legend->setRowSpacing(0);
    axisRect()->insetLayout()->setMargins(QMargins(LegendGap, LegendGap, LegendGap, LegendGap));
    axisRect()->insetLayout()->setVisible(false);  /* until two traces have samples */
}

/* A trace without a sample to draw (none, or none with a finite x and y)
 * has no entry either. */
void GraphControl::updateLegendEntries()
{
    for (graph::TracePlottable *trace : m_traces)
        if (!trace->keyExtent().found) trace->removeFromLegend();
    axisRect()->insetLayout()->setVisible(legend->itemCount() > 1);
}

/* A hidden trace's entry stays, greyed as the hint's quiet text is (its
 * icon fades with it), so that a click brings the trace back. */
void GraphControl::greyLegendEntry(graph::TracePlottable *trace)
{
    QCPPlottableLegendItem *entry = legend->itemWithPlottable(trace);
    if (entry) entry->setTextColor(trace->visible() ? legend->textColor() : graph::graphColours(palette()).hint);
}

int GraphControl::legendEntryAt(QPointF pos) const
{
    if (!legendDrawn()) return -1;
    for (int i = 0; i < legend->itemCount(); ++i) {
        auto *entry = qobject_cast<QCPPlottableLegendItem *>(legend->item(i));
        if (!entry || !QRectF(entry->outerRect()).contains(pos)) continue;
        const auto found = std::find(m_traces.begin(), m_traces.end(), entry->plottable());
        if (found != m_traces.end()) return int(found - m_traces.begin());
    }
    return -1;
}

bool GraphControl::legendDrawn() const { return legend->realVisibility(); }

QRectF GraphControl::legendArea() const { return legendDrawn() ? QRectF(legend->outerRect()) : QRectF(); }

/* In the corner of the plot where it covers the fewest samples (judged on
 * an even spread of each trace's samples), the top right one when it is a
 * tie; right of the plot when each corner covers some.  Once outside, it
 * stays there for these samples: judged again in the narrower plot it could
 * find a free corner and go back and forth.  True when it moved. */
bool GraphControl::placeLegendWhereItHidesLeast()
{
    QCPLayoutInset *inset = axisRect()->insetLayout();
    if (!inset->realVisibility() || inset->elementCount() == 0 || inset->elementAt(0) != legend) return false;
    m_legendPlacementDue = false;
    if (m_legendOutside) return placeLegendOutside(true);
    const QRect area = axisRect()->rect().marginsRemoved(inset->margins());
    const QSize size = legend->minimumOuterSizeHint();
    const std::array<Qt::Alignment, 4> corners = {Qt::AlignTop | Qt::AlignRight, Qt::AlignTop | Qt::AlignLeft,
                                                  Qt::AlignBottom | Qt::AlignRight, Qt::AlignBottom | Qt::AlignLeft};
    std::array<QRectF, 4> places;
    for (size_t i = 0; i < corners.size(); ++i)
        places[i] = QRectF(QPoint((corners[i] & Qt::AlignLeft) ? area.left() : area.right() - size.width() + 1,
                                  (corners[i] & Qt::AlignTop) ? area.top() : area.bottom() - size.height() + 1),
                           size);
    const std::array<int, 4> hidden = samplesUnder(places);
    const size_t best = size_t(std::min_element(hidden.begin(), hidden.end()) - hidden.begin());
    if (hidden[best] > 0) return placeLegendOutside(true);
    const bool moved = inset->insetPlacement(0) != QCPLayoutInset::ipBorderAligned
                       || inset->insetAlignment(0) != corners[best];
    inset->setInsetPlacement(0, QCPLayoutInset::ipBorderAligned);
    inset->setInsetAlignment(0, corners[best]);
    return moved;
}

/* After a pan or zoom: a legend the user has not dragged finds its corner
 * for the samples in view now, from inside the plot, as after Open (it may
 * stand right of the plot again). */
void GraphControl::placeLegendForView()
{
    if (m_legendMovedByUser) return;
    placeLegendOutside(false);
    m_legendPlacementDue = true;
    replot(rpQueuedReplot);
}

/* How many of the judged samples fall in each of the places. */
std::array<int, 4> GraphControl::samplesUnder(const std::array<QRectF, 4> &places) const
{
    std::array<int, 4> count = {0, 0, 0, 0};
    const graph::AxisScale keys = graph::AxisScale::of(xAxis), values = graph::AxisScale::of(yAxis);
    for (const graph::TracePlottable *trace : m_traces) {
        if (!trace->visible()) continue;
        const int stride = std::max(1, trace->count() / SamplesJudgedPerTrace);
        for (int i = 0; i < trace->count(); i += stride) {
            const double key = trace->key(i), value = trace->value(i);
            if (!std::isfinite(key) || !std::isfinite(value)) continue;
            const QPointF pixel(graph::pixelOf(xAxis, keys, key), graph::pixelOf(yAxis, values, value));
            for (size_t p = 0; p < places.size(); ++p) count[p] += places[p].contains(pixel);
        }
    }
    return count;
}

/* Outside: the plot area's right margin makes room for the legend and its
 * gaps; standLegendOutside puts it there after each layout.  True when the
 * layout changed. */
bool GraphControl::placeLegendOutside(bool outside)
{
    const bool drawn = outside && legend->visible() && axisRect()->insetLayout()->visible();
    const int room = drawn ? legend->minimumOuterSizeHint().width() + 2 * LegendGap : 0;
    const bool changed = outside != m_legendOutside || axisRect()->minimumMargins().right() != room;
    m_legendOutside = outside;
    QMargins margins = axisRect()->minimumMargins();
    margins.setRight(room);
    axisRect()->setMinimumMargins(margins);
    return changed;
}

/* The inset layout places the legend inside the plot area; outside, it
 * stands in the room right of it, level with the plot's top. */
void GraphControl::standLegendOutside()
{
    if (!m_legendOutside || !legend->realVisibility()) return;
    const QRect plot = axisRect()->rect();
    legend->setOuterRect(QRect(QPoint(plot.right() + 1 + LegendGap, plot.top()), legend->minimumOuterSizeHint()));
    legend->update(QCPLayoutElement::upLayout);  /* its entries follow their frame */
}

void GraphControl::moveLegend(QPointF topLeft)
{
    QCPLayoutInset *inset = axisRect()->insetLayout();
    if (inset->elementCount() == 0 || inset->elementAt(0) != legend) return;
    const QRectF plot(axisRect()->rect());
    const QSizeF size = legend->outerRect().size();
    const double x = std::clamp(topLeft.x(), plot.left(), std::max(plot.left(), plot.right() - size.width()));
    const double y = std::clamp(topLeft.y(), plot.top(), std::max(plot.top(), plot.bottom() - size.height()));
    inset->setInsetPlacement(0, QCPLayoutInset::ipFree);
    inset->setInsetRect(0, QRectF((x - plot.left()) / plot.width(), (y - plot.top()) / plot.height(), 0, 0));
    m_legendMovedByUser = true;
    placeLegendOutside(false);
    replot(rpQueuedReplot);
}
