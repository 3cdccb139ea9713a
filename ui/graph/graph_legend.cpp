// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_legend.cpp - the graph control's legend: its look, its entries (the
 * traces that have samples) and where it stands.  Left alone it goes to the
 * corner of the plot where it hides the fewest samples, chosen anew at each
 * full view; the user may drag it anywhere in the plot, and there it stays.
 * placeLegendWhereItHidesLeast is where to start; the layout calls it.
 */
#include "graph_control.h"

#include <algorithm>
#include <array>
#include <cmath>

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
    legend->setBrush(QColor(255, 255, 255, 230));
    legend->setBorderPen(QPen(QColor(150, 150, 150)));
    legend->setIconSize(24, 12);
    legend->setMargins(QMargins(6, 3, 6, 3));
    legend->setRowSpacing(0);
    axisRect()->insetLayout()->setMargins(QMargins(LegendGap, LegendGap, LegendGap, LegendGap));
    axisRect()->insetLayout()->setVisible(false);  /* until two traces have samples */
}

/* A trace without samples draws nothing, so it has no entry either. */
void GraphControl::updateLegendEntries()
{
    for (graph::TracePlottable *trace : m_traces)
        if (trace->count() == 0) trace->removeFromLegend();
    axisRect()->insetLayout()->setVisible(legend->itemCount() > 1);
}

bool GraphControl::legendDrawn() const { return legend->realVisibility(); }

QRectF GraphControl::legendArea() const { return legendDrawn() ? QRectF(legend->outerRect()) : QRectF(); }

/* In the corner of the plot where it covers the fewest samples (judged on
 * an even spread of each trace's samples), the top right one when it is a
 * tie.  True when it moved. */
bool GraphControl::placeLegendWhereItHidesLeast()
{
    QCPLayoutInset *inset = axisRect()->insetLayout();
    if (!inset->realVisibility() || inset->elementCount() == 0 || inset->elementAt(0) != legend) return false;
    m_legendPlacementDue = false;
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
    const bool moved = inset->insetPlacement(0) != QCPLayoutInset::ipBorderAligned
                       || inset->insetAlignment(0) != corners[best];
    inset->setInsetPlacement(0, QCPLayoutInset::ipBorderAligned);
    inset->setInsetAlignment(0, corners[best]);
    return moved;
}

/* How many of the judged samples fall in each of the places. */
std::array<int, 4> GraphControl::samplesUnder(const std::array<QRectF, 4> &places) const
{
    std::array<int, 4> count = {0, 0, 0, 0};
    for (const graph::TracePlottable *trace : m_traces) {
        const int stride = std::max(1, trace->count() / SamplesJudgedPerTrace);
        for (int i = 0; i < trace->count(); i += stride) {
            const double key = trace->key(i), value = trace->value(i);
            if (!std::isfinite(key) || !std::isfinite(value)) continue;
            const QPointF pixel(xAxis->coordToPixel(key), yAxis->coordToPixel(value));
            for (size_t p = 0; p < places.size(); ++p) count[p] += places[p].contains(pixel);
        }
    }
    return count;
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
    replot(rpQueuedReplot);
}
