// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_interaction.cpp - the gestures of the graph control.
 *
 * One GraphInteraction per graph, a child of it, watches the graph's events
 * through an event filter (eventFilter is the table of contents) and takes
 * the ones it acts on away from QCustomPlot, whose own handling would hit-test
 * every sample of every trace on each press and wheel step.
 *
 * The readout (graph_readout_overlay.h) and the rubber band live on a layer
 * of their own with its own paint buffer, so a mouse move redraws that layer
 * only and never the traces.
 * Gestures that change the ranges ask for a queued full redraw; the readout
 * follows it from the afterLayout signal, when the new layout is known.  Once
 * a pan or zoom has settled, the legend finds its corner for the new view.
 */
#include "graph_interaction.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "graph_control.h"
#include "graph_interaction_p.h"
#include "graph_menu.h"
#include "graph_palette.h"
#include "graph_readout_overlay.h"
#include "graph_reference.h"
#include "graph_scale.h"

namespace {

const double SmallestBox = 4;        /* a smaller box is a click, not a zoom */
const double ZoomPerWheelStep = 0.8; /* range kept per notch of the wheel, and per + key */
const double PanPerArrowKey = 0.1;   /* of the view */
/* A pan or zoom has settled when no step of it has come for this long. */
const int SettleMilliseconds = 250;

/* The narrowest view of an axis around a range of its coordinates: one step
 * of a double at the range's magnitude per pixel (of the value, where the
 * value is finer than its coordinate: subnormal values).  Any deeper,
 * neighbouring pixels would stand for the same value. */
double narrowestSpan(const QCPAxis *axis, const QCPRange &range)
{
    const double magnitude = std::max(std::abs(range.lower), std::abs(range.upper));
    const double coordStep = std::nextafter(magnitude, INFINITY) - magnitude;
    const double valueStep = std::ldexp(std::numeric_limits<double>::denorm_min(), -graph::AxisScale::of(axis).exponent);
    const QRect area = axis->axisRect()->rect();
    const int pixels = std::max(1, axis->orientation() == Qt::Horizontal ? area.width() : area.height());
    return std::max(std::max(coordStep, valueStep) * pixels, 2 * QCPRange::minRange);
}

/* range, widened around center (a value in it) to the narrowest view of the
 * axis when it is narrower, in the same proportions on both sides. */
QCPRange notTooNarrow(const QCPAxis *axis, const QCPRange &range, double center)
{
    const double narrowest = narrowestSpan(axis, range);
    if (range.size() >= narrowest) return range;
    const double below = range.size() > 0 ? (center - range.lower) / range.size() : 0.5;
    return QCPRange(center - narrowest * below, center + narrowest * (1 - below));
}

/* Zooms an axis by factor around center, in its coordinates (on a
 * logarithmic axis, decades); zooming in stops at the narrowest view, zooming
 * out where the next step would leave what a view may reach. */
void zoomAxis(QCPAxis *axis, double factor, double center)
{
    const graph::AxisView view = graph::viewOf(axis);
    const QCPRange &range = view.coords;
    auto scaled = [&](double end) { return center + (end - center) * factor; };
    const QCPRange zoomed(scaled(range.lower), scaled(range.upper));
    const graph::AxisView next{factor < 1 ? notTooNarrow(axis, zoomed, center) : zoomed, view.exponent};
    if (factor > 1 && !graph::withinReach(next, graph::AxisScale::of(axis).log)) return;
    graph::setView(axis, next);
}

/* The axis' range moved by `by` pixels, held within reach. */
void panAxis(QCPAxis *axis, double by)
{
    const graph::AxisView view = graph::viewOf(axis);
    const QCPRange &r = view.coords;
    const graph::AxisView moved{QCPRange(axis->pixelToCoord(axis->coordToPixel(r.lower) + by),
                                         axis->pixelToCoord(axis->coordToPixel(r.upper) + by)),
                                view.exponent};
    graph::setView(axis, graph::movedWithinReach(moved, graph::AxisScale::of(axis).log));
}

}  // namespace

GraphInteraction::GraphInteraction(GraphControl *graph) : QObject(graph), m_graph(graph)
{
    setObjectName(QStringLiteral("graphInteraction"));
    graph->setMouseTracking(true);
    graph->setFocusPolicy(Qt::StrongFocus);
    createOverlay();
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        endRun();
        if (m_drag == Drag::None) m_graph->placeLegendForView();  /* a drag: once it ends */
    });
    connect(graph, &QCustomPlot::afterLayout, this, &GraphInteraction::afterLayout);
    connect(graph, &GraphControl::samplesReplaced, this, &GraphInteraction::newSamples);
    connect(graph, &GraphControl::tracesShownChanged, this, [this] {
        if (!m_dataCursor.isOn()) return;
        m_dataCursor.keepOnShownTrace(*m_graph);
        showDataCursor();
    });
    graph->installEventFilter(this);
}

QString GraphInteraction::readout() const { return m_readout->text(); }

QRectF GraphInteraction::plotArea() const { return QRectF(m_graph->axisRect()->rect()); }

/* The overlay follows every layout: the reference where its point is now,
 * the readout at the data cursor or the mouse. */
void GraphInteraction::afterLayout()
{
    m_reference->place();
    if (m_dataCursor.isOn()) {
        const graph::NearestSample at = m_dataCursor.sample(*m_graph);
        m_readout->showSample(at, at.pixel);
    } else if (m_hovering) {
        updateReadout();
    }
}

void GraphInteraction::updateReadout()
{
    if (!m_dataCursor.isOn()) m_readout->update(m_hovering, m_cursor);
}

void GraphInteraction::hideReadout()
{
    if (!m_dataCursor.isOn()) m_readout->hide();
}

void GraphInteraction::createOverlay()
{
    m_graph->addLayer(QStringLiteral("interaction"));
    m_layer = m_graph->layer(QStringLiteral("interaction"));
    m_layer->setMode(QCPLayer::lmBuffered);
    m_band = new QCPItemRect(m_graph);
    m_band->setLayer(m_layer);
    m_band->setSelectable(false);
    m_band->setVisible(false);
    for (QCPItemPosition *position : m_band->positions()) position->setType(QCPItemPosition::ptAbsolute);
    graph::followPalette(m_graph, this, [this](const graph::GraphColours &colours) {
        m_band->setPen(QPen(colours.bandEdge, 1, Qt::DashLine));
        m_band->setBrush(colours.bandFill);
    });
    m_reference = new graph::ReferenceMark(m_graph, m_layer);
    m_readout = new graph::ReadoutOverlay(m_graph, m_layer);  /* over the band and the reference */
    m_readout->setReference(m_reference);
}

bool GraphInteraction::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_graph) return false;
    switch (event->type()) {
    case QEvent::Wheel: return wheel(static_cast<QWheelEvent *>(event));
    case QEvent::MouseButtonPress: return press(static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove: return move(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease: return release(static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick: {
        /* On the legend, the second click of a double one is a click as the first was. */
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton) return true;
        if (m_graph->legendArea().contains(mouse->position())) return press(mouse);
        perform(graph::Command::FullView);
        return true;
    }
    case QEvent::KeyPress: return key(static_cast<QKeyEvent *>(event));
    case QEvent::Leave: leave(); return false;
    /* The menu opens on the release of a right click that did not drag, and
     * on the keys themselves (the menu key, Shift+F10), which every platform
     * delivers; the window system's own menu events would open it twice. */
    case QEvent::ContextMenu: return true;
    default: return false;
    }
}

/* Over the plot both axes, over an axis' own strip (ticks, labels) that one. */
QList<QCPAxis *> GraphInteraction::axesAt(QPointF pos) const
{
    const QRectF plot = plotArea();
    const QRectF outer(m_graph->axisRect()->outerRect());
    if (plot.contains(pos)) return {m_graph->xAxis, m_graph->yAxis};
    const bool besideX = pos.x() >= plot.left() && pos.x() <= plot.right();
    const bool besideY = pos.y() >= plot.top() && pos.y() <= plot.bottom();
    if (besideX && pos.y() > plot.bottom() && pos.y() <= outer.bottom()) return {m_graph->xAxis};
    if (besideY && pos.x() < plot.left() && pos.x() >= outer.left()) return {m_graph->yAxis};
    return {};
}

bool GraphInteraction::wheel(const QWheelEvent *event)
{
    const QList<QCPAxis *> axes = axesAt(event->position());
    const double steps = event->angleDelta().y() / 120.0;
    if (axes.isEmpty() || steps == 0 || m_drag != Drag::None) return true;
    m_hovering = true;  /* the readout follows the zoom from where the wheel turned */
    m_cursor = event->position();
    const double factor = std::pow(ZoomPerWheelStep, steps);
    changeViewInRun([&] {
        for (QCPAxis *axis : axes) {
            const double along = axis->orientation() == Qt::Horizontal ? event->position().x() : event->position().y();
            zoomAxis(axis, factor, axis->pixelToCoord(along));
        }
    });
    viewMoved();
    return true;
}

bool GraphInteraction::press(const QMouseEvent *event)
{
    if (m_drag != Drag::None) return false;
    if (event->button() == Qt::BackButton || event->button() == Qt::ForwardButton) {
        perform(event->button() == Qt::BackButton ? graph::Command::Back : graph::Command::Forward);
        return true;
    }
    /* The legend may stand right of the plot; from there too it is dragged in. */
    const QRectF legend = m_graph->legendArea();
    const bool onLegend = legend.contains(event->position());
    if (!onLegend && !plotArea().contains(event->position())) return false;
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && onLegend) {
        m_drag = Drag::Legend;  /* a click shows or hides an entry's trace; a drag moves it out of the way */
        m_legendMoving = false;
        m_dragButton = event->button();
        m_pressPos = event->position();
        m_legendGrab = event->position() - legend.topLeft();
        m_hovering = false;
        hideReadout();
        m_layer->replot();
        return true;
    }
    if (!plotArea().contains(event->position())) return true;  /* the legend outside: only dragged */
    const bool boxButton = event->button() == Qt::RightButton ||
                           (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier));
    if (boxButton) m_drag = Drag::Box;
    else if (event->button() == Qt::LeftButton) m_drag = Drag::Pan;
    else return true;  /* no gesture, and no hit test of every sample either */
    m_dragButton = event->button();
    m_pressPos = event->position();
    endRun();
    m_pressView = m_graph->view();
    m_hovering = false;
    hideReadout();
    m_layer->replot();
    return true;
}

bool GraphInteraction::move(const QMouseEvent *event)
{
    switch (m_drag) {
    case Drag::Pan: panTo(event->position()); return true;
    case Drag::Box: stretchBand(event->position()); return true;
    case Drag::Legend: {
        const QPointF moved = event->position() - m_pressPos;
        m_legendMoving = m_legendMoving || std::abs(moved.x()) >= SmallestBox || std::abs(moved.y()) >= SmallestBox;
        if (m_legendMoving) m_graph->moveLegend(event->position() - m_legendGrab);
        return true;
    }
    case Drag::None: break;
    }
    m_hovering = true;
    m_cursor = event->position();
    updateReadout();
    m_layer->replot();
    return false;
}

bool GraphInteraction::release(const QMouseEvent *event)
{
    const Drag ended = m_drag;
    if (ended == Drag::None) return false;
    if (event->button() != m_dragButton) return true;
    m_drag = Drag::None;
    const QPointF moved = event->position() - m_pressPos;
    const bool click = std::abs(moved.x()) < SmallestBox && std::abs(moved.y()) < SmallestBox;
    if (ended == Drag::Box && m_dragButton == Qt::RightButton && click) {
        m_band->setVisible(false);
        openMenu(event->globalPosition().toPoint());
        return true;
    }
    if (ended == Drag::Legend && !m_legendMoving) {
        const int trace = m_graph->legendEntryAt(m_pressPos);
        m_graph->setTraceShown(trace, !m_graph->traceShown(trace));
    }
    if (ended == Drag::Box) zoomToBand(event->position());
    if (ended == Drag::Pan && !click) m_settle.start();
    if (ended != Drag::Legend) recordStep(m_pressView);
    m_hovering = true;
    m_cursor = event->position();
    updateReadout();
    m_layer->replot();
    return true;
}

/* In order: Escape, the menu keys, the data cursor's keys while it is on,
 * the commands' keys (graph_commands.h), the trace keys, the view keys. */
bool GraphInteraction::key(const QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) return escape();
    if (m_drag != Drag::None) return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
        openMenu(keyboardMenuPosition());
        return true;
    }
    if (m_dataCursor.isOn() && dataCursorKey(event->key(), modifiers)) return true;
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
        if (!m_dataCursor.isOn()) perform(graph::Command::DataCursor);
        return true;
    }
    if (const auto command = graph::commandOfKey(event)) {
        perform(*command);
        return true;  /* known, if not possible now: never passed on to the window */
    }
    /* With Shift for the + of most keyboards; Ctrl and Alt keys belong to the window. */
    if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier) return false;
    return (modifiers == Qt::NoModifier && traceKey(event->key())) || viewKey(event->key());
}

/* The innermost state first: a drag under way, the data cursor, the reference. */
bool GraphInteraction::escape()
{
    if (m_drag != Drag::None) cancelDrag();
    else if (m_dataCursor.isOn()) switchDataCursor(false);
    else if (m_reference->isSet()) perform(graph::Command::ClearReference);
    else return false;
    return true;
}

bool GraphInteraction::viewKey(int key)
{
    const double width = plotArea().width() * PanPerArrowKey, height = plotArea().height() * PanPerArrowKey;
    switch (key) {
    case Qt::Key_Plus: case Qt::Key_Equal: zoomAroundCentre(ZoomPerWheelStep); return true;
    case Qt::Key_Minus: zoomAroundCentre(1 / ZoomPerWheelStep); return true;
    case Qt::Key_Left: panByPixels(QPointF(-width, 0)); return true;
    case Qt::Key_Right: panByPixels(QPointF(width, 0)); return true;
    case Qt::Key_Up: panByPixels(QPointF(0, -height)); return true;
    case Qt::Key_Down: panByPixels(QPointF(0, height)); return true;
    default: return false;
    }
}

/* 1 to 9 and 0: the traces numbered 1 to 10 (GraphControl::setTraceNumber). */
bool GraphInteraction::traceKey(int key)
{
    if (key < Qt::Key_0 || key > Qt::Key_9) return false;
    const int trace = m_graph->traceNumbered(key == Qt::Key_0 ? 10 : key - Qt::Key_0);
    m_graph->setTraceShown(trace, !m_graph->traceShown(trace));
    return true;
}

/* Up and Down go from trace to trace: Down to the next, as the legend
 * lists them downwards. */
bool GraphInteraction::dataCursorKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers == Qt::ShiftModifier;
    if (modifiers != Qt::NoModifier && !shift) return false;
    const GraphControl &g = *m_graph;
    switch (key) {
    case Qt::Key_Left: moveDataCursor([&] { return m_dataCursor.step(g, shift ? -10 : -1); }); return true;
    case Qt::Key_Right: moveDataCursor([&] { return m_dataCursor.step(g, shift ? 10 : 1); }); return true;
    case Qt::Key_Home: moveDataCursor([&] { return m_dataCursor.toEndOfView(g, false); }); return true;
    case Qt::Key_End: moveDataCursor([&] { return m_dataCursor.toEndOfView(g, true); }); return true;
    case Qt::Key_Down: moveDataCursor([&] { return m_dataCursor.toTrace(g, 1); }); return true;
    case Qt::Key_Up: moveDataCursor([&] { return m_dataCursor.toTrace(g, -1); }); return true;
    default: return false;
    }
}

void GraphInteraction::openMenu(QPoint globalPos)
{
    m_hovering = false;
    hideReadout();
    m_layer->replot();
    popUpGraphMenu(m_graph, globalPos);
}

/* At the cursor when it is over the plot, else at the plot's centre. */
QPoint GraphInteraction::keyboardMenuPosition() const
{
    const QPoint cursor = m_graph->mapFromGlobal(QCursor::pos());
    const QPoint at = plotArea().contains(cursor) ? cursor : plotArea().center().toPoint();
    return m_graph->mapToGlobal(at);
}

/* Rendered again without the overlay layer, at the screen's pixel ratio. */
void GraphInteraction::copyImage()
{
    m_layer->setVisible(false);
    const QPixmap image = m_graph->toPixmap(0, 0, m_graph->devicePixelRatioF());
    m_layer->setVisible(true);
    QGuiApplication::clipboard()->setPixmap(image);
}

void GraphInteraction::leave()
{
    m_hovering = false;
    hideReadout();
    m_graph->setCursorText(QString());
    m_layer->replot();
}

/* Around the plot's centre pixel: on a logarithmic axis that is not the
 * middle of the range's numbers. */
void GraphInteraction::zoomAroundCentre(double factor)
{
    const QPointF centre = plotArea().center();
    changeViewInRun([&] {
        zoomAxis(m_graph->xAxis, factor, m_graph->xAxis->pixelToCoord(centre.x()));
        zoomAxis(m_graph->yAxis, factor, m_graph->yAxis->pixelToCoord(centre.y()));
    });
    viewMoved();
}

/* The view moves by shift pixels (right and down are positive), through
 * the pixels, so that a logarithmic axis moves by a factor. */
void GraphInteraction::panByPixels(QPointF shift)
{
    changeViewInRun([&] {
        panAxis(m_graph->xAxis, shift.x());
        panAxis(m_graph->yAxis, shift.y());
    });
    viewMoved();
}

/* Ranges are moved from where they were at the press, so the drag's pixel
 * distance maps with the scale the user started from. */
void GraphInteraction::panTo(QPointF pos)
{
    graph::setView(m_graph->xAxis, m_pressView.keys);
    graph::setView(m_graph->yAxis, m_pressView.values);
    const QPointF shift = m_pressPos - pos;
    panAxis(m_graph->xAxis, shift.x());
    panAxis(m_graph->yAxis, shift.y());
    viewMoved();
}

void GraphInteraction::stretchBand(QPointF pos)
{
    const QRectF box = QRectF(m_pressPos, pos).normalized() & plotArea();
    m_band->topLeft->setCoords(box.topLeft());
    m_band->bottomRight->setCoords(box.bottomRight());
    m_band->setVisible(true);
    m_layer->replot();
}

void GraphInteraction::zoomToBand(QPointF pos)
{
    m_band->setVisible(false);
    const QRectF box = QRectF(m_pressPos, pos).normalized() & plotArea();
    if (box.width() < SmallestBox || box.height() < SmallestBox) return;
    QCPAxis *x = m_graph->xAxis, *y = m_graph->yAxis;
    const QCPRange keys(x->pixelToCoord(box.left()), x->pixelToCoord(box.right()));
    const QCPRange values(y->pixelToCoord(box.bottom()), y->pixelToCoord(box.top()));
    graph::setView(x, graph::AxisView{notTooNarrow(x, keys, keys.center()), graph::viewOf(x).exponent});
    graph::setView(y, graph::AxisView{notTooNarrow(y, values, values.center()), graph::viewOf(y).exponent});
    viewMoved();
}

void GraphInteraction::cancelDrag()
{
    const Drag cancelled = std::exchange(m_drag, Drag::None);
    if (cancelled == Drag::Legend) return;  /* it stays where it was dragged to */
    m_band->setVisible(false);
    graph::setView(m_graph->xAxis, m_pressView.keys);
    graph::setView(m_graph->yAxis, m_pressView.values);
    m_graph->replot(QCustomPlot::rpQueuedReplot);
}

/* Drawn at once; the legend's corner waits until the gesture settles. */
void GraphInteraction::viewMoved()
{
    m_graph->replot(QCustomPlot::rpQueuedReplot);
    m_settle.start();
}

void attachGraphInteraction(GraphControl *graph)
{
    new GraphInteraction(graph);
}

QString graphReadoutText(const GraphControl *graph)
{
    const auto *interaction = graph->findChild<const GraphInteraction *>(QString(), Qt::FindDirectChildrenOnly);
    return interaction ? interaction->readout() : QString();
}

void copyGraphImage(GraphControl *graph)
{
    if (auto *interaction = graph->findChild<GraphInteraction *>(QString(), Qt::FindDirectChildrenOnly))
        interaction->copyImage();
}

