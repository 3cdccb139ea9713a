// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_control.cpp - the graph control: traces in, axes scaled to them,
 * title and axis names.  The traces themselves (copies of the samples and
 * their fast drawing) live in graph_trace.h and graph_render.h; QCustomPlot
 * keeps the axes, ticks, layout and interaction.
 */
#include "graph_control.h"

#include <cmath>

#include "graph_interaction.h"
#include "graph_trace.h"

namespace {

const QCPRange defaultKeyRange(0, 10), defaultValueRange(-1, 1), defaultLogRange(1, 10);

/* A range around a single value, so a constant trace still shows. */
QCPRange padded(const graph::Extent &extent, const QCPRange &fallback)
{
    if (!extent.found) return fallback;
    if (extent.upper > extent.lower) return QCPRange(extent.lower, extent.upper);
    const double pad = extent.lower == 0 ? 1.0 : std::abs(extent.lower) * 0.1;
    return QCPRange(extent.lower - pad, extent.upper + pad);
}

/* On a logarithmic axis only the samples above zero show. */
QCPRange fullRange(const graph::Extent &extent, const QCPAxis *axis, const QCPRange &linearFallback)
{
    if (axis->scaleType() == QCPAxis::stLinear) return padded(extent, linearFallback);
    if (!extent.found || !(extent.upper > 0)) return defaultLogRange;
    if (extent.upper > extent.lowestPositive) return QCPRange(extent.lowestPositive, extent.upper);
    return QCPRange(extent.upper / 2, extent.upper * 2);
}

}  // namespace

GraphControl::GraphControl(QWidget *parent) : QCustomPlot(parent)
{
    QFont titleFont = font();
    titleFont.setBold(true);
    m_title = new QCPTextElement(this, QString(), titleFont);
    xAxis->setRange(defaultKeyRange);
    yAxis->setRange(defaultValueRange);
    attachGraphInteraction(this);
}

GraphControl::~GraphControl()
{
    if (!plotLayout()->hasElement(0, 0) || plotLayout()->element(0, 0) != m_title) delete m_title;
}

int GraphControl::addTrace(const double *x, const double *y, int count, int plotStyle, int pointStyle,
                           int lineStyle, unsigned rgb)
{
    if (!Is_known_style(plotStyle, pointStyle, lineStyle) || count < 0) return -1;
    const graph::TraceStyle style{plotStyle, pointStyle, lineStyle, rgb & 0xffffffu};
    m_traces.push_back(new graph::TracePlottable(xAxis, yAxis, x, y, count, style));
    fitNewTrace();
    replot(rpQueuedReplot);
    return int(m_traces.size());
}

/* The full view, unless the traces so far draw the same samples as the ones
 * removed last: once all of those are back, so is their view. */
void GraphControl::fitNewTrace()
{
    const size_t added = m_traces.size();
    if (m_keptView && (added > m_keptView->fingerprints.size() ||
                       m_keptView->fingerprints[added - 1] != m_traces.back()->fingerprint()))
        m_keptView.reset();
    if (m_keptView && added == m_keptView->fingerprints.size()) {
        xAxis->setRange(m_keptView->keys);
        yAxis->setRange(m_keptView->values);
        m_keptView.reset();
        return;
    }
    rescaleToTraces();
}

void GraphControl::removeAllTraces()
{
    if (!m_traces.empty()) {
        m_keptView = KeptView{{}, xAxis->range(), yAxis->range()};
        for (const graph::TracePlottable *trace : m_traces) m_keptView->fingerprints.push_back(trace->fingerprint());
    }
    for (graph::TracePlottable *trace : m_traces) removePlottable(trace);
    m_traces.clear();
    rescaleToTraces();
    replot(rpQueuedReplot);
}

void GraphControl::rescaleToTraces()
{
    graph::Extent keys, values;
    for (const graph::TracePlottable *trace : m_traces) {
        if (!trace->keyExtent().found) continue;
        keys.include(trace->keyExtent());
        values.include(trace->valueExtent());
    }
    xAxis->setRange(fullRange(keys, xAxis, defaultKeyRange));
    yAxis->setRange(fullRange(values, yAxis, defaultValueRange));
}

void GraphControl::showFullView()
{
    rescaleToTraces();
    replot(rpQueuedReplot);
}

bool GraphControl::legendShown() const { return legend->visible(); }

void GraphControl::setLegendShown(bool shown)
{
    legend->setVisible(shown);
    replot(rpQueuedReplot);
}

bool GraphControl::gridShown() const { return xAxis->grid()->visible(); }

void GraphControl::setGridShown(bool shown)
{
    xAxis->grid()->setVisible(shown);
    yAxis->grid()->setVisible(shown);
    replot(rpQueuedReplot);
}

bool GraphControl::isLogScale(const QCPAxis *axis) const { return axis->scaleType() == QCPAxis::stLogarithmic; }

void GraphControl::setLogScale(QCPAxis *axis, bool log)
{
    if (isLogScale(axis) == log) return;
    axis->setScaleType(log ? QCPAxis::stLogarithmic : QCPAxis::stLinear);
    if (log) axis->setTicker(QSharedPointer<QCPAxisTickerLog>::create());
    else axis->setTicker(QSharedPointer<QCPAxisTicker>::create());
    graph::Extent extent;
    for (const graph::TracePlottable *trace : m_traces)
        if (trace->keyExtent().found) extent.include(axis == xAxis ? trace->keyExtent() : trace->valueExtent());
    axis->setRange(fullRange(extent, axis, axis == xAxis ? defaultKeyRange : defaultValueRange));
    replot(rpQueuedReplot);
}

int GraphControl::traceCount() const { return int(m_traces.size()); }

TraceInfo GraphControl::traceInfo(int index) const
{
    if (index < 0 || index >= traceCount()) return TraceInfo{-1, -1, -1, 0, false, 0};
    const graph::TracePlottable *trace = m_traces[size_t(index)];
    const graph::TraceStyle &s = trace->style();
    return TraceInfo{s.plot, s.point, s.line, s.rgb, trace->hasX(), trace->count()};
}

QCPAbstractPlottable *GraphControl::tracePlottable(int index) const
{
    return index >= 0 && index < traceCount() ? m_traces[size_t(index)] : nullptr;
}

/* An empty title leaves the layout: even an empty text element takes a
 * line's height. */
void GraphControl::placeTitle(bool shown)
{
    const bool placed = plotLayout()->hasElement(0, 0) && plotLayout()->element(0, 0) == m_title;
    if (shown == placed) return;
    if (shown) {
        plotLayout()->insertRow(0);
        plotLayout()->addElement(0, 0, m_title);
    } else {
        plotLayout()->take(m_title);
        plotLayout()->simplify();
    }
}

void GraphControl::setTitleText(const QString &text)
{
    m_title->setText(text);
    placeTitle(!text.isEmpty());
    replot(rpQueuedReplot);
}

void GraphControl::setXAxisName(const QString &text)
{
    xAxis->setLabel(text);
    replot(rpQueuedReplot);
}

void GraphControl::setYAxisName(const QString &text)
{
    yAxis->setLabel(text);
    replot(rpQueuedReplot);
}

QString GraphControl::titleText() const { return m_title->text(); }
QString GraphControl::xAxisName() const { return xAxis->label(); }
QString GraphControl::yAxisName() const { return yAxis->label(); }
