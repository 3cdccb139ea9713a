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

#include <algorithm>

#include "graph_statistics.h"
#include "graph_trace.h"

/* The y extent of the shown traces' samples whose x lies in the view, from
 * the statistics' pass over them (by bisection where x grows with the row,
 * on two threads for many samples). */
graph::Extent GraphControl::valuesOfShownSamplesInView() const
{
    const QCPRange keys = shownValues(xAxis);
    QList<const graph::TracePlottable *> shown;
    for (const graph::TracePlottable *trace : m_traces)
        if (trace->visible()) shown.append(trace);
    graph::Extent extent;
    for (const graph::TraceStatistics &s : graph::statisticsOf(shown, keys.lower, keys.upper)) {
        if (s.samples == 0) continue;
        extent.include(s.min);
        extent.include(s.max);
        extent.lowestPositive = std::min(extent.lowestPositive, s.lowestPositive);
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
