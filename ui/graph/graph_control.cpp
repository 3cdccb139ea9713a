// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_control.cpp - the graph control: traces in, axes scaled to them with
 * a margin, the legend, title and axis names cut to fit, the empty plot's
 * hint.  Where the legend stands is graph_legend.cpp's.  The traces themselves (their samples and their fast drawing)
 * live in graph_trace.h and graph_render.h, the ticks in graph_ticker.h;
 * QCustomPlot keeps the axes, layout and legend.
 *
 * Texts are fitted at every layout: the title before it (a long one would
 * widen the layout past the widget), the axis names after it, when the plot
 * area's size is known; neither changes the layout.
 */
#include "graph_control.h"

#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>
#include <cmath>

#include "graph_accessible.h"
#include "graph_axis_labels.h"
#include "graph_focus_frame.h"
#include "graph_interaction.h"
#include "graph_marker.h"
#include "graph_palette.h"
#include "graph_scale.h"
#include "graph_ticker.h"
#include "graph_time.h"
#include "graph_trace.h"

namespace {

const QCPRange DefaultKeyRange(0, 10), DefaultValueRange(-1, 1), DefaultLogDecades(0, 1);
/* Room around the data on each side, as a part of its span. */
const double MarginFraction = 0.03;
const int TitleSidePadding = 8;
/* A change of an axis' length, as a part of it, that calls for new ticks. */
const double RelayoutChange = 0.05;

/* A range around a single value, so a constant trace still shows. */
QCPRange padded(const QCPRange &range)
{
    if (range.upper > range.lower) return range;
    const double pad = range.lower == 0 ? 1.0 : std::abs(range.lower) * 0.1;
    return QCPRange(range.lower - pad, range.upper + pad);
}

/* The range with room on each side: a part of its span, and at least `pixels`
 * of an axis `axisPixels` long (unknown before the first layout: 0).  The
 * ranges are coordinates of about 1 at most (graph_scale.h): nothing here
 * overflows. */
QCPRange withMargin(const QCPRange &range, double pixels, double axisPixels)
{
    double pad = MarginFraction * range.upper - MarginFraction * range.lower;
    if (axisPixels > 2 * pixels + 1) pad = std::max(pad, (range.upper - range.lower) * pixels / (axisPixels - 2 * pixels));
    const QCPRange wide(range.lower - pad, range.upper + pad);
    return QCPRange::validRange(wide) ? wide : range;
}

/* The view an axis gives an extent, with room around it.  A linear axis
 * takes the extent at its own binary exponent, so that samples up to the
 * largest double keep their margins; on a logarithmic axis only the samples
 * above zero show, and the room is a part of the decades shown. */
graph::AxisView viewWithRoom(const graph::Extent &extent, bool log, const QCPRange &linearFallback, double pixels,
                             double axisPixels)
{
    if (!log) {
        if (!extent.found) return graph::AxisView{linearFallback, 0};
        graph::AxisView view = graph::linearView(extent.lower, extent.upper);
        view.coords = withMargin(padded(view.coords), pixels, axisPixels);
        return view;
    }
    if (!extent.found || !(extent.upper > 0)) return graph::AxisView{DefaultLogDecades, 0};
    const double top = std::log10(extent.upper);
    const QCPRange decades = extent.upper > extent.lowestPositive
                                 ? QCPRange(std::log10(extent.lowestPositive), top)
                                 : QCPRange(top - std::log10(2.0), top + std::log10(2.0));
    return graph::AxisView{withMargin(decades, pixels, axisPixels), 0};
}

/* The text cut with an ellipsis to width pixels; never empty when the text is not. */
QString fitted(const QString &text, const QFont &font, int width)
{
    if (text.isEmpty() || width <= 0) return text;
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
    return shown.isEmpty() ? QStringLiteral("\u2026") : shown;
}

}  // namespace

GraphControl::GraphControl(QWidget *parent) : QCustomPlot(parent)
{
    QFont titleFont = font();
    titleFont.setBold(true);
    m_title = new QCPTextElement(this, QString(), titleFont);
    setUpAxes();
    graph::setView(xAxis, graph::AxisView{DefaultKeyRange, 0});
    graph::setView(yAxis, graph::AxisView{DefaultValueRange, 0});

    setUpLegend();

    m_hint = new QCPItemText(this);
    m_hint->position->setType(QCPItemPosition::ptAxisRectRatio);
    m_hint->position->setCoords(0.5, 0.5);
    m_hint->setPositionAlignment(Qt::AlignCenter);
    m_hint->setSelectable(false);
    m_hint->setVisible(false);
    graph::followPalette(this, this, [this](const graph::GraphColours &colours) { applyColours(colours); });

    attachGraphInteraction(this);
    graph::attachFocusFrame(this);
    graph::attachAccessibility(this);
}

GraphControl::~GraphControl()
{
    if (!plotLayout()->hasElement(0, 0) || plotLayout()->element(0, 0) != m_title) delete m_title;
}

/* Ticks from graph_ticker.h, whose "1.5e6" the painter writes as 1.5·10⁶
 * (number format "b"), labels drawn whole at the view's ends
 * (graph_axis_labels.h); ticks outside the plot, so that they never cover a
 * mark at the data's edge; light grid lines at the major ticks. */
void GraphControl::setUpAxes()
{
    for (QCPAxis *axis : {xAxis, yAxis}) {
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new graph::StepTicker(axis)));
        graph::drawLabelsWhole(axis);
        axis->setNumberFormat(QStringLiteral("gb"));
        axis->setTickLength(0, 5);
        axis->setSubTickLength(0, 3);
        axis->grid()->setVisible(true);
    }
}

int GraphControl::addTrace(const double *x, const double *y, int count, int plotStyle, int pointStyle,
                           int lineStyle, unsigned rgb)
{
    if (!Is_known_style(plotStyle, pointStyle, lineStyle) || count < 0) return -1;
    const graph::TraceStyle style{plotStyle, pointStyle, lineStyle, rgb & 0xffffffu};
    return addTraceOf(new graph::TracePlottable(xAxis, yAxis, x, y, count, style, graph::SampleUse::Copy));
}

int GraphControl::addBorrowedTrace(const double *x, const double *y, int count, int plotStyle, int pointStyle,
                                   int lineStyle, unsigned rgb)
{
    if (!Is_known_style(plotStyle, pointStyle, lineStyle) || count < 0) return -1;
    const graph::TraceStyle style{plotStyle, pointStyle, lineStyle, rgb & 0xffffffu};
    return addTraceOf(new graph::TracePlottable(xAxis, yAxis, x, y, count, style, graph::SampleUse::Borrow));
}

int GraphControl::addTraceOf(graph::TracePlottable *trace)
{
    m_traces.push_back(trace);
    m_traces.back()->setName(QStringLiteral("Trace %1").arg(m_traces.size()));
    updateLegendEntries();
    fitNewTrace();
    showHint();
    m_noteDue = true;
    replot(rpQueuedReplot);
    return int(m_traces.size());
}

/* The full view, unless the traces so far draw the same samples as the ones
 * removed last: once all of those are back, so is their view (made anew for
 * the new marks if it was the full one). */
void GraphControl::fitNewTrace()
{
    const size_t added = m_traces.size();
    const bool sameSoFar = m_keptView && added <= m_keptView->fingerprints.size() &&
                           m_keptView->fingerprints[added - 1] == m_traces.back()->fingerprint();
    if (!sameSoFar) {
        m_keptView.reset();
        newSamplesArrived();
    }
    if (m_keptView && !m_keptView->shown[added - 1]) setTraceShown(int(added) - 1, false);
    if (m_keptView && added == m_keptView->fingerprints.size() && !m_keptView->full) {
        graph::setView(xAxis, m_keptView->keys);
        graph::setView(yAxis, m_keptView->values);
        m_keptView.reset();
        return;
    }
    if (m_keptView && added == m_keptView->fingerprints.size()) m_keptView.reset();
    rescaleToTraces();
}

/* Traces of other samples than the ones removed (a new file, another x):
 * what the user arranged for the old ones goes with them. */
void GraphControl::newSamplesArrived()
{
    m_legendMovedByUser = false;
    placeLegendOutside(false);
    setTimeAxis(false);
    for (int i = 0; i < traceCount(); ++i) setTraceShown(i, true);
    emit samplesReplaced();
}

void GraphControl::removeAllTraces()
{
    if (!m_traces.empty()) {
        m_keptView = KeptView{{}, {}, graph::viewOf(xAxis), graph::viewOf(yAxis), inFullView()};
        for (const graph::TracePlottable *trace : m_traces) {
            m_keptView->fingerprints.push_back(trace->fingerprint());
            m_keptView->shown.push_back(trace->visible());
        }
    }
    const bool hadHidden = hiddenTraceCount() > 0;
    for (graph::TracePlottable *trace : m_traces) removePlottable(trace);
    m_traces.clear();
    if (hadHidden) emit tracesShownChanged();
    updateLegendEntries();
    rescaleToTraces();
    showHint();
    m_noteDue = true;
    replot(rpQueuedReplot);
}

/* The widest reach of any mark drawn, in pixels from the sample, so that a
 * mark at the data's edge is drawn whole. */
int GraphControl::largestMarkReach() const
{
    int reach = 0;
    for (const graph::TracePlottable *trace : m_traces) {
        if (!trace->visible()) continue;
        const graph::TraceStyle &s = trace->style();
        if (s.drawsMarkers()) reach = std::max(reach, graph::markerSprite(s.point, s.rgb).reach + 1);
        if (s.drawsLine()) reach = std::max(reach, 2);
    }
    return reach;
}

void GraphControl::rescaleToTraces()
{
    graph::setView(xAxis, fullView(xAxis));
    graph::setView(yAxis, fullView(yAxis));
    noteFullView();
}

/* The extent of the samples of all traces that the axis shows, with room. */
graph::AxisView GraphControl::fullView(const QCPAxis *axis) const
{
    const bool keys = axis == xAxis;
    graph::Extent extent;
    for (const graph::TracePlottable *trace : m_traces)
        if (trace->visible() && trace->keyExtent().found) extent.include(keys ? trace->keyExtent() : trace->valueExtent());
    return viewAround(axis, extent);
}

/* The view of an axis around an extent of its values, with the full view's room. */
graph::AxisView GraphControl::viewAround(const QCPAxis *axis, const graph::Extent &extent) const
{
    const bool keys = axis == xAxis;
    return viewWithRoom(extent, isLogScale(axis), keys ? DefaultKeyRange : DefaultValueRange, largestMarkReach(),
                        keys ? axisRect()->width() : axisRect()->height());
}

/* The full view's margin is partly in pixels, so it is kept with the plot
 * area's size it was made for; the legend finds its corner anew. */
void GraphControl::noteFullView()
{
    m_fullKeys = graph::viewOf(xAxis);
    m_fullValues = graph::viewOf(yAxis);
    m_fullViewSize = axisRect()->size();
    m_legendPlacementDue = true;
}

bool GraphControl::inFullView() const
{
    return graph::viewOf(xAxis) == m_fullKeys && graph::viewOf(yAxis) == m_fullValues;
}

QCPRange GraphControl::shownValues(const QCPAxis *axis) const
{
    const graph::AxisScale scale = graph::AxisScale::of(axis);
    return QCPRange(scale.value(axis->range().lower), scale.value(axis->range().upper));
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

bool GraphControl::isLogScale(const QCPAxis *axis) const { return graph::AxisScale::of(axis).log; }

void GraphControl::setLogScale(QCPAxis *axis, bool log)
{
    if (isLogScale(axis) == log) return;
    const bool wasFullView = inFullView();
    const bool timeAxisGoes = axis == xAxis && log && m_timeAxis;
    if (timeAxisGoes) m_timeAxis = false;  /* its ticker gives way to the log one */
    graph::setLogCoordinates(axis, log);
    if (log) axis->setTicker(QSharedPointer<QCPAxisTicker>(new graph::DecadeTicker(axis)));
    else axis->setTicker(QSharedPointer<QCPAxisTicker>(new graph::StepTicker(axis)));
    graph::setView(axis, fullView(axis));
    if (wasFullView) noteFullView();
    m_noteDue = true;
    replot(rpQueuedReplot);
    if (timeAxisGoes) emit timeAxisChanged(false);
}

void GraphControl::setTimeAxis(bool on)
{
    if (on == m_timeAxis) return;
    if (on) setLogScale(xAxis, false);
    m_timeAxis = on;
    if (on) xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new graph::TimeTicker(xAxis)));
    else xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new graph::StepTicker(xAxis)));
    replot(rpQueuedReplot);
    emit timeAxisChanged(on);
}

/* Samples drawn on linear axes (x and y finite) that a logarithmic axis
 * leaves out: those at or below zero on it. */
int GraphControl::samplesHiddenByLog(const QCPAxis *axis) const
{
    if (!isLogScale(axis)) return 0;
    const bool keys = axis == xAxis;
    int hidden = 0;
    for (const graph::TracePlottable *trace : m_traces) {
        const graph::Extent &extent = keys ? trace->keyExtent() : trace->valueExtent();
        if (!trace->visible() || !extent.found || extent.lower > 0) continue;  /* none shown at or below zero */
        for (int i = 0; i < trace->count(); ++i) {
            const double key = trace->key(i), value = trace->value(i);
            hidden += std::isfinite(key) && std::isfinite(value) && (keys ? key : value) <= 0;
        }
    }
    return hidden;
}

void GraphControl::updateNote()
{
    m_noteDue = false;
    QStringList parts;
    for (const QCPAxis *axis : {xAxis, yAxis}) {
        const int hidden = samplesHiddenByLog(axis);
        const QString name = axis == xAxis ? QStringLiteral("x") : QStringLiteral("y");
        if (hidden == 1) parts << tr("1 sample at or below zero is not shown on the log %1 axis").arg(name);
        else if (hidden > 1) parts << tr("%1 samples at or below zero are not shown on the log %2 axis").arg(hidden).arg(name);
    }
    const int hiddenTraces = hiddenTraceCount();
    if (hiddenTraces == 1) parts << tr("1 trace hidden");
    else if (hiddenTraces > 1) parts << tr("%1 traces hidden").arg(hiddenTraces);
    const QString note = parts.join(QStringLiteral("; "));
    if (note == m_note) return;
    m_note = note;
    emit noteChanged(note);
}

int GraphControl::traceCount() const { return int(m_traces.size()); }

TraceInfo GraphControl::traceInfo(int index) const
{
    if (index < 0 || index >= traceCount()) return TraceInfo{-1, -1, -1, 0, false, 0, false};
    const graph::TracePlottable *trace = m_traces[size_t(index)];
    const graph::TraceStyle &s = trace->style();
    return TraceInfo{s.plot, s.point, s.line, s.rgb, trace->hasX(), trace->count(), trace->visible()};
}

void GraphControl::setTraceName(int index, const QString &name)
{
    if (index < 0 || index >= traceCount()) return;
    m_traces[size_t(index)]->setName(name);
    m_legendPlacementDue = true;  /* a longer name makes a wider legend */
    replot(rpQueuedReplot);
}

QString GraphControl::traceName(int index) const
{
    return index >= 0 && index < traceCount() ? m_traces[size_t(index)]->name() : QString();
}

void GraphControl::setTraceShown(int index, bool shown)
{
    if (index < 0 || index >= traceCount() || traceShown(index) == shown) return;
    graph::TracePlottable *trace = m_traces[size_t(index)];
    trace->setVisible(shown);
    greyLegendEntry(trace);
    m_noteDue = true;
    replot(rpQueuedReplot);
    emit tracesShownChanged();
}

void GraphControl::setTraceNumber(int index, int number)
{
    if (index >= 0 && index < traceCount()) m_traces[size_t(index)]->setNumber(number);
}

int GraphControl::traceNumbered(int number) const
{
    for (int i = 0; i < traceCount(); ++i) {
        const int own = m_traces[size_t(i)]->number();
        if ((own > 0 ? own : i + 1) == number) return i;
    }
    return -1;
}

bool GraphControl::traceShown(int index) const
{
    return index >= 0 && index < traceCount() && m_traces[size_t(index)]->visible();
}

int GraphControl::hiddenTraceCount() const
{
    return int(std::count_if(m_traces.begin(), m_traces.end(),
                             [](const graph::TracePlottable *trace) { return !trace->visible(); }));
}

QCPAbstractPlottable *GraphControl::tracePlottable(int index) const
{
    return index >= 0 && index < traceCount() ? m_traces[size_t(index)] : nullptr;
}

/* ---- layout ---- */

/* Ticks are made before the layout, for the axes' lengths of the last one.
 * When a length has changed by more than a little (the first layout, a
 * resize), the layout is done once more, with ticks made for the new length.
 * The legend's corner is chosen once the plot area is known, and laid out
 * in the same second pass. */
void GraphControl::updateLayout()
{
    if (m_noteDue) updateNote();
    if (m_legendOutside) placeLegendOutside(true);  /* its room follows the legend's size and switch */
    fitTitle();
    QCustomPlot::updateLayout();
    auto stale = [](const QCPAxis *axis) {
        const auto *ticker = dynamic_cast<const graph::MeasuredTicker *>(axis->ticker().data());
        return ticker && ticker->madeForOtherLength(RelayoutChange);
    };
    bool again = stale(xAxis) || stale(yAxis);
    /* The full view's margin is partly in pixels: a new size of the plot
     * area (the first layout, a resize) calls for it anew, unless the user
     * has zoomed or panned since. */
    if (inFullView() && axisRect()->size() != m_fullViewSize) {
        rescaleToTraces();
        again = true;
    }
    if (m_legendPlacementDue && !m_legendMovedByUser) again = placeLegendWhereItHidesLeast() || again;
    again = keepPlotLeftEdge() || again;
    if (again) QCustomPlot::updateLayout();
    standLegendOutside();
    fitAxisNames();
}

/* Zoomed or panned, the plot area keeps its left edge when narrower y labels
 * come (0.01 after 0.001): the value under the cursor stays under it as the
 * wheel turns.  The full view lets the edge go where its labels need.  True
 * when the layout changed. */
bool GraphControl::keepPlotLeftEdge()
{
    QMargins least = axisRect()->minimumMargins();
    const int left = axisRect()->margins().left();
    const int keep = inFullView() ? 0 : std::max(least.left(), left);
    if (keep == least.left()) return false;
    const bool freed = keep < least.left();
    least.setLeft(keep);
    axisRect()->setMinimumMargins(least);
    return freed || keep > left;
}

/* ---- title, axis names, hint ---- */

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

void GraphControl::fitTitle()
{
    m_title->setText(fitted(m_titleText, m_title->font(), viewport().width() - 2 * TitleSidePadding));
}

void GraphControl::fitAxisNames()
{
    xAxis->setLabel(fitted(m_xName, xAxis->labelFont(), axisRect()->width()));
    yAxis->setLabel(fitted(m_yName, yAxis->labelFont(), axisRect()->height()));
}

void GraphControl::setTitleText(const QString &text)
{
    m_titleText = text;
    fitTitle();
    placeTitle(!text.isEmpty());
    replot(rpQueuedReplot);
}

void GraphControl::setXAxisName(const QString &text)
{
    m_xName = text;
    fitAxisNames();
    replot(rpQueuedReplot);
}

void GraphControl::setYAxisName(const QString &text)
{
    m_yName = text;
    fitAxisNames();
    replot(rpQueuedReplot);
}

QStringList GraphControl::shownTexts() const { return {m_title->text(), xAxis->label(), yAxis->label()}; }

void GraphControl::setHintText(const QString &text)
{
    m_hintText = text;
    m_hint->setText(text);
    showHint();
    replot(rpQueuedReplot);
}

/* A trace of gaps only draws nothing either: the hint says why. */
void GraphControl::showHint()
{
    const bool drawsSamples = std::any_of(m_traces.begin(), m_traces.end(),
                                          [](const graph::TracePlottable *trace) { return trace->keyExtent().found; });
    m_hint->setVisible(!drawsSamples && !m_hintText.isEmpty());
}

bool GraphControl::hintShown() const { return m_hint->visible(); }

/* The whole title or axis name over a shortened one. */
QString GraphControl::toolTipAt(QPointF pos) const
{
    const QStringList shown = shownTexts();
    const QRect plot = axisRect()->rect();
    const bool titlePlaced = plotLayout()->hasElement(0, 0) && plotLayout()->element(0, 0) == m_title;
    if (titlePlaced && shown[0] != m_titleText && m_title->outerRect().contains(pos.toPoint())) return m_titleText;
    if (shown[1] != m_xName && pos.y() > plot.bottom() && pos.x() >= plot.left() && pos.x() <= plot.right())
        return m_xName;
    if (shown[2] != m_yName && pos.x() < plot.left() && pos.y() >= plot.top() && pos.y() <= plot.bottom())
        return m_yName;
    return QString();
}

bool GraphControl::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip) return QCustomPlot::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QString text = toolTipAt(help->pos());
    if (text.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), text, this);
    return true;
}

void GraphControl::setCursorText(const QString &text)
{
    if (text == m_cursorText) return;
    m_cursorText = text;
    emit cursorTextChanged(text);
}
