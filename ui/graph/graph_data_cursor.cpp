// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_data_cursor.cpp - how the data cursor moves (see
 * graph_data_cursor.h), and how the interaction shows it: the readout at
 * the sample, the view following it (GraphInteraction::showDataCursor).
 * Every move looks for a drawn sample outward from where it would land; a
 * run of gaps costs one test per row.
 */
#include "graph_data_cursor.h"

#include <cmath>

#include "graph_control.h"
#include "graph_interaction_p.h"
#include "graph_readout_overlay.h"
#include "graph_samples_in_view.h"
#include "graph_scale.h"
#include "graph_trace.h"

namespace graph {

namespace {

const TracePlottable *traceOf(const GraphControl &graph, int trace)
{
    return static_cast<const TracePlottable *>(graph.tracePlottable(trace));
}

/* The first drawn row from `from` in direction (+1 or -1), -1 if none. */
int drawnFrom(const GraphControl &graph, int trace, int from, int direction)
{
    const TracePlottable *t = traceOf(graph, trace);
    for (int row = from; t && row >= 0 && row < t->count(); row += direction)
        if (isDrawnSample(graph, trace, row)) return row;
    return -1;
}

/* The drawn row nearest to row, the earlier one on a tie; -1 if none. */
int drawnNearest(const GraphControl &graph, int trace, int row)
{
    const TracePlottable *t = traceOf(graph, trace);
    if (!t || t->count() == 0) return -1;
    row = std::clamp(row, 0, t->count() - 1);
    for (int away = 0; row - away >= 0 || row + away < t->count(); ++away) {
        if (isDrawnSample(graph, trace, row - away)) return row - away;
        if (isDrawnSample(graph, trace, row + away)) return row + away;
    }
    return -1;
}

/* The first (or last) drawn row of a trace whose x is in view; -1 if none. */
int drawnInView(const GraphControl &graph, int trace, bool last)
{
    const TracePlottable *t = traceOf(graph, trace);
    if (!t || !graph.traceShown(trace)) return -1;
    const QCPRange keys = graph.shownValues(graph.xAxis);
    const RowSpan span = rowsWithKeysIn(*t, keys.lower, keys.upper);
    const int begin = last ? span.end - 1 : span.first, end = last ? span.first - 1 : span.end, by = last ? -1 : 1;
    for (int row = begin; row != end; row += by)
        if ((span.sorted || keysInRange(*t, row, keys.lower, keys.upper)) && isDrawnSample(graph, trace, row)) return row;
    return -1;
}

}  // namespace

bool isDrawnSample(const GraphControl &graph, int trace, int row)
{
    const TracePlottable *t = traceOf(graph, trace);
    if (!t || row < 0 || row >= t->count() || !graph.traceShown(trace)) return false;
    const double key = t->key(row), value = t->value(row);
    return std::isfinite(AxisScale::of(graph.xAxis).coord(key)) && std::isfinite(AxisScale::of(graph.yAxis).coord(value));
}

bool DataCursor::moveTo(int trace, int row)
{
    if (trace < 0 || row < 0) return false;
    m_trace = trace;
    m_row = row;
    return true;
}

bool DataCursor::startAt(const GraphControl &graph, int trace, int row)
{
    return isDrawnSample(graph, trace, row) && moveTo(trace, row);
}

bool DataCursor::startInView(const GraphControl &graph)
{
    for (int trace = 0; trace < graph.traceCount(); ++trace)
        if (moveTo(trace, drawnInView(graph, trace, false))) return true;
    return false;
}

bool DataCursor::step(const GraphControl &graph, int samples)
{
    if (!isOn() || samples == 0) return false;
    const int direction = samples > 0 ? 1 : -1;
    int row = m_row;
    for (int left = std::abs(samples); left > 0; --left) {
        const int next = drawnFrom(graph, m_trace, row + direction, direction);
        if (next < 0) break;
        row = next;
    }
    return row != m_row && moveTo(m_trace, row);
}

bool DataCursor::toEndOfView(const GraphControl &graph, bool last)
{
    return isOn() && moveTo(m_trace, drawnInView(graph, m_trace, last));
}

bool DataCursor::toTrace(const GraphControl &graph, int direction)
{
    if (!isOn()) return false;
    for (int trace = m_trace + direction; trace >= 0 && trace < graph.traceCount(); trace += direction)
        if (graph.traceShown(trace) && moveTo(trace, drawnNearest(graph, trace, m_row))) return true;
    return false;
}

void DataCursor::keepOnShownTrace(const GraphControl &graph)
{
    if (!isOn() || isDrawnSample(graph, m_trace, m_row)) return;
    const int row = m_row;
    for (int trace = 0; trace < graph.traceCount(); ++trace)
        if (graph.traceShown(trace) && moveTo(trace, drawnNearest(graph, trace, row))) return;
    stop();
}

NearestSample DataCursor::sample(const GraphControl &graph) const
{
    const TracePlottable *t = isOn() ? traceOf(graph, m_trace) : nullptr;
    if (!t || m_row >= t->count()) return NearestSample{};
    const double key = t->key(m_row), value = t->value(m_row);
    const QPointF pixel(pixelOf(graph.xAxis, AxisScale::of(graph.xAxis), key),
                        pixelOf(graph.yAxis, AxisScale::of(graph.yAxis), value));
    return NearestSample{m_trace, m_row, key, value, pixel};
}

}  // namespace graph

/* ---- the interaction's data cursor: the readout at it, the view after it ---- */

/* On at the sample the readout names, or at the first shown sample in view. */
void GraphInteraction::switchDataCursor(bool on)
{
    if (on) {
        const graph::NearestSample named = m_readout->shownSample();
        if (!(named.trace >= 0 && m_dataCursor.startAt(*m_graph, named.trace, named.row)) &&
            !m_dataCursor.startInView(*m_graph))
            return;
        m_hovering = false;
        showDataCursor();
        return;
    }
    m_dataCursor.stop();
    m_readout->hide();
    m_layer->replot();
    emit dataCursorMoved();
}

QString GraphInteraction::dataCursorText() const
{
    return m_dataCursor.isOn() ? m_readout->textOf(m_dataCursor.sample(*m_graph)) : QString();
}

void GraphInteraction::moveDataCursor(const std::function<bool()> &move)
{
    if (move()) showDataCursor();
}

/* Only the overlay is drawn again, unless the view has to follow. */
void GraphInteraction::showDataCursor()
{
    if (!m_dataCursor.isOn()) {
        m_readout->hide();
        m_layer->replot();
        emit dataCursorMoved();
        return;
    }
    followDataCursor();
    const graph::NearestSample at = m_dataCursor.sample(*m_graph);
    m_readout->showSample(at, at.pixel);
    m_layer->replot();
    emit dataCursorMoved();
}

/* A sample outside the view brings the view after it, a tenth of the view
 * inside the edge it went past; a step of the run of keys. */
void GraphInteraction::followDataCursor()
{
    const graph::NearestSample at = m_dataCursor.sample(*m_graph);
    auto outside = [](const QCPAxis *axis, double value) {
        const double coord = graph::AxisScale::of(axis).coord(value);
        return coord < axis->range().lower || coord > axis->range().upper;
    };
    const bool outX = outside(m_graph->xAxis, at.key), outY = outside(m_graph->yAxis, at.value);
    if (!outX && !outY) return;
    changeViewInRun([&] {
        auto follow = [](QCPAxis *axis, double value) {
            const graph::AxisView view = graph::viewOf(axis);
            const double coord = graph::AxisScale::of(axis).coord(value), margin = view.coords.size() / 10;
            const double shift = coord < view.coords.lower ? coord - margin - view.coords.lower
                                                           : coord + margin - view.coords.upper;
            const graph::AxisView moved{QCPRange(view.coords.lower + shift, view.coords.upper + shift), view.exponent};
            graph::setView(axis, graph::movedWithinReach(moved, graph::AxisScale::of(axis).log));
        };
        if (outX) follow(m_graph->xAxis, at.key);
        if (outY) follow(m_graph->yAxis, at.value);
    });
    viewMoved();
}
