// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_readout_overlay.cpp - the readout's ring and box over the plot, and
 * the cursor's place when no sample is near.  update() is where to start.
 */
#include "graph_readout_overlay.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>

#include "graph_colour.h"
#include "graph_control.h"
#include "graph_deltas.h"
#include "graph_outline.h"
#include "graph_palette.h"
#include "graph_reference.h"
#include "graph_scale.h"
#include "graph_ticker.h"
#include "graph_time.h"
#include "graph_trace.h"

namespace graph {

namespace {

const double ReadoutReach = 30;      /* pixels from the cursor to a sample */
const double ReadoutOffset = 14;     /* pixels from the cursor to the box */
const double RingRadius = 5;
const double SwatchSize = 10;        /* the trace's colour beside its name in the readout */

}  // namespace

ReadoutOverlay::ReadoutOverlay(GraphControl *graph, QCPLayer *layer) : QObject(graph), m_graph(graph)
{
    m_ring = newOutlinedEllipse(m_graph);
    m_text = new QCPItemText(m_graph);
    m_swatch = new QCPItemRect(m_graph);  /* made after the text, so drawn over its box */
    for (QCPAbstractItem *item : {static_cast<QCPAbstractItem *>(m_ring), static_cast<QCPAbstractItem *>(m_text),
                                  static_cast<QCPAbstractItem *>(m_swatch)}) {
        item->setLayer(layer);
        item->setSelectable(false);
        item->setVisible(false);
        for (QCPItemPosition *position : item->positions()) position->setType(QCPItemPosition::ptAbsolute);
    }
    m_text->setPadding(QMargins(int(SwatchSize) + 10, 3, 6, 3));
    m_text->setTextAlignment(Qt::AlignLeft);
    followPalette(graph, this, [this](const GraphColours &colours) {
        m_text->setBrush(colours.readoutFill);
        m_text->setColor(colours.readoutText);
        m_text->setPen(QPen(colours.frame));
        m_swatch->setPen(QPen(colours.readoutText));
    });
}

QString ReadoutOverlay::text() const { return m_text->visible() ? m_text->text() : QString(); }

/* Every trace in the order added; the finder skips the hidden ones.  A trace
 * is watched so that what the finder keeps for it goes when it goes. */
QList<const TracePlottable *> ReadoutOverlay::traces()
{
    QList<const TracePlottable *> all;
    for (int i = 0; i < m_graph->traceCount(); ++i) {
        const auto *trace = dynamic_cast<const TracePlottable *>(m_graph->tracePlottable(i));
        all.append(trace);
        if (!trace || m_watched.contains(trace)) continue;
        m_watched.insert(trace);
        connect(trace, &QObject::destroyed, this, [this, trace] {
            m_finder.forget(trace);
            m_watched.remove(trace);
        });
    }
    return all;
}

void ReadoutOverlay::update(bool hovering, QPointF cursor)
{
    if (!hovering || !QRectF(m_graph->axisRect()->rect()).contains(cursor)) {
        hide();
        m_graph->setCursorText(QString());
        return;
    }
    const NearestSample sample = m_finder.nearest(traces(), cursor, ReadoutReach);
    if (sample.trace < 0) {
        hide();
        showCursorPlace(cursor);
    } else {
        show(sample, cursor);
        m_graph->setCursorText(QString());
    }
}

NearestSample ReadoutOverlay::nearestTo(QPointF pos) { return m_finder.nearest(traces(), pos, ReadoutReach); }

void ReadoutOverlay::showSample(const NearestSample &sample, QPointF boxAt)
{
    if (sample.trace < 0) hide();
    else show(sample, boxAt);
}

/* The readout's lines, and the way from the reference while it is in use. */
QString ReadoutOverlay::textOf(const NearestSample &sample) const
{
    QString text = readoutText(sample, m_graph->traceName(sample.trace), m_graph->firstRowLine(), m_graph->timeAxis());
    if (m_reference && m_reference->inUse()) {
        const Reference &from = m_reference->reference();
        text += '\n' + deltaLines(from.key, from.value, sample.key, sample.value, m_graph->timeAxis()).join('\n');
    }
    return text;
}

/* With no sample near, the cursor's own place, to a pixel's precision. */
void ReadoutOverlay::showCursorPlace(QPointF cursor)
{
    const QCPAxis *x = m_graph->xAxis, *y = m_graph->yAxis;
    const AxisScale keys = AxisScale::of(x), values = AxisScale::of(y);
    const double keyPixel = valuePerPixel(x, keys, cursor.x()), valuePixel = valuePerPixel(y, values, cursor.y());
    const double key = valueAt(x, keys, cursor.x()), value = valueAt(y, values, cursor.y());
    QString place = QStringLiteral("x = %1   y = %2")
                        .arg(m_graph->timeAxis() ? utcText(key, keyPixel) : numberText(key, keyPixel),
                             numberText(value, valuePixel));
    if (m_reference && m_reference->inUse()) {  /* the way from the reference, to a pixel's precision too */
        const Reference &from = m_reference->reference();
        const int decimals = keyPixel > 0 && std::isfinite(keyPixel) ? std::clamp(int(std::ceil(-std::log10(keyPixel))), 0, 9) : 0;
        place += m_graph->timeAxis() ? QStringLiteral("   Δt = %1").arg(durationText(key - from.key, decimals))
                                     : QStringLiteral("   Δx = %1").arg(numberText(key - from.key, keyPixel));
        place += QStringLiteral("   Δy = %1").arg(numberText(value - from.value, valuePixel));
    }
    m_graph->setCursorText(place);
}

void ReadoutOverlay::show(const NearestSample &sample, QPointF cursor)
{
    const TraceInfo info = m_graph->traceInfo(sample.trace);
    const QColor colour(opaque(info.rgb));
    m_swatch->setBrush(colour);
    m_ring->setPen(QPen(colour, 2));
    const QPointF corner(RingRadius, RingRadius);
    m_ring->topLeft->setCoords(sample.pixel - corner);
    m_ring->bottomRight->setCoords(sample.pixel + corner);
    placeBox(cursor, textOf(sample));
    m_shown = sample;
    m_text->setVisible(true);
    m_swatch->setVisible(true);
    m_ring->setVisible(true);
}

/* Beside the cursor, below and to the right unless that leaves the plot. */
void ReadoutOverlay::placeBox(QPointF cursor, const QString &text)
{
    m_text->setText(text);
    const QMargins padding = m_text->padding();
    const QSizeF box = QSizeF(QFontMetrics(m_text->font()).size(0, text)) +
                       QSizeF(padding.left() + padding.right(), padding.top() + padding.bottom());
    const QRectF plot(m_graph->axisRect()->rect());
    const bool left = cursor.x() + ReadoutOffset + box.width() > plot.right();
    const bool above = cursor.y() + ReadoutOffset + box.height() > plot.bottom();
    m_text->setPositionAlignment((left ? Qt::AlignRight : Qt::AlignLeft) | (above ? Qt::AlignBottom : Qt::AlignTop));
    const QPointF anchor(cursor.x() + (left ? -ReadoutOffset : ReadoutOffset),
                         cursor.y() + (above ? -ReadoutOffset : ReadoutOffset));
    m_text->position->setCoords(anchor);
    /* The swatch stands in the box's left padding, level with the first line. */
    const QPointF boxTopLeft(left ? anchor.x() - box.width() : anchor.x(), above ? anchor.y() - box.height() : anchor.y());
    const double lineMiddle = padding.top() + QFontMetricsF(m_text->font()).height() / 2;
    const QPointF swatchTopLeft(boxTopLeft.x() + 6, boxTopLeft.y() + lineMiddle - SwatchSize / 2);
    m_swatch->topLeft->setCoords(swatchTopLeft);
    m_swatch->bottomRight->setCoords(swatchTopLeft + QPointF(SwatchSize, SwatchSize));
}

void ReadoutOverlay::hide()
{
    m_shown = NearestSample{};
    m_text->setVisible(false);
    m_swatch->setVisible(false);
    m_ring->setVisible(false);
}

}  // namespace graph
