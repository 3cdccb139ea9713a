// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_fit.cpp - fitting one axis to the samples and keeping the other:
 * Y fits the y axis to the shown samples whose x is in view, X fits the x
 * axis to every shown sample.  The room around them is the full view's
 * (GraphControl::viewAround), so a fit is right on logarithmic and time
 * axes and at any magnitude, as the full view is.  Also the view as Back
 * and Forward keep it (graph_history.h).
 */
#include "graph_control.h"

#include <cmath>

#include "graph_samples_in_view.h"
#include "graph_trace.h"

/* The y extent of the shown traces' samples whose x lies in the view; the
 * samples of a span found by bisection where x grows with the row. */
graph::Extent GraphControl::valuesOfShownSamplesInView() const
{
    const QCPRange keys = shownValues(xAxis);
    graph::Extent extent;
    for (const graph::TracePlottable *trace : m_traces) {
        if (!trace->visible()) continue;
        const graph::RowSpan span = graph::rowsWithKeysIn(*trace, keys.lower, keys.upper);
        const double *y = trace->yData();
        for (int row = span.first; row < span.end; ++row) {
            if (!std::isfinite(y[row])) continue;
            if (span.sorted || graph::keysInRange(*trace, row, keys.lower, keys.upper)) extent.include(y[row]);
        }
    }
    return extent;
}

/* With no sample in view the y axis stays as it is. */
void GraphControl::fitYToView()
{
    const graph::Extent values = valuesOfShownSamplesInView();
    if (!values.found) return;
    graph::setView(yAxis, viewAround(yAxis, values));
    replot(rpQueuedReplot);
}

void GraphControl::fitXToSamples()
{
    graph::setView(xAxis, fullView(xAxis));
    replot(rpQueuedReplot);
}

graph::View GraphControl::view() const
{
    return graph::View{graph::viewOf(xAxis), graph::viewOf(yAxis), isLogScale(xAxis), isLogScale(yAxis)};
}

/* A step of another axis kind switches the axis back first. */
void GraphControl::showView(const graph::View &view)
{
    setLogScale(xAxis, view.logKeys);
    setLogScale(yAxis, view.logValues);
    graph::setView(xAxis, view.keys);
    graph::setView(yAxis, view.values);
    replot(rpQueuedReplot);
}
