// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_accessible_parts.cpp - the chart's children for a screen reader
 * (see graph_accessible_parts.h).  PartAccessible is one child; GraphParts::
 * refresh tells what changed after a redraw, tellDataCursor each step.
 */
#include "graph_accessible_parts.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>

#include "graph_control.h"
#include "graph_interaction_p.h"
#include "graph_scale.h"
#include "graph_statistics.h"
#include "graph_trace.h"
#include "graph_trace_words.h"

namespace graph {

// Presents a plot's shown traces and current cursor sample as accessible objects that hold no text
// of their own. Each one keeps only a slot and asks its GraphParts for everything, which reads the
// graph afresh at each query. Which parts exist is decided by m_shown and m_sampleShown. Redraws
// drive refresh and cursor moves drive tellDataCursor; these two update that state and send the
// events. Both keep one order: a part is announced as gone before the state drops it, and as new
// after the state includes it, so it is valid whenever its event is sent.
class PartAccessible : public QAccessibleInterface {
public:
    PartAccessible(GraphParts *owner, int slot) : m_owner(owner), m_slot(slot) {}

    bool isSample() const { return m_slot >= GraphParts::TraceParts; }
    // Validity means being listed by the owner now: a trace slot past m_shown, or a sample while
    // the cursor is off, still exists as an object but answers as invalid.
    bool isValid() const override { return m_owner && m_owner->indexOf(this) >= 0; }
    // No QObject stands behind a part, so it is registered by interface and its events are built
    // from the interface too.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_owner ? m_owner->graph()->window()->windowHandle() : nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner->graph()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    void setText(QAccessible::Text, const QString &) override {}
    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid()) return QString();
        if (isSample()) return t == QAccessible::Name ? m_owner->sampleText() : QString();
        if (t == QAccessible::Name) return m_owner->traceName(m_slot);
        if (t == QAccessible::Description) return m_owner->traceDescription(m_slot);
        return QString();
    }

    /* A trace covers the plot; the sample, a few pixels around where it is drawn. */
    QRect rect() const override
    {
        if (!isValid()) return QRect();
        const GraphControl *graph = m_owner->graph();
        QRect area = graph->axisRect()->rect();
        if (isSample()) {
            // The square is centred on the sample: a pixel at (100, 40) gives x 95 to 105 and y 35
            // to 45.
            const QPointF at = m_owner->graph()->findChild<GraphInteraction *>()->dataCursor().sample(*graph).pixel;
            area = QRect(at.toPoint() - QPoint(5, 5), QSize(11, 11));
        }
        // Plot coordinates are relative to the widget, while accessibility clients expect screen
        // coordinates.
        return QRect(graph->mapToGlobal(area.topLeft()), area.size());
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        if (isSample()) {
            s.focusable = true;
            s.focused = m_owner->graph()->hasFocus() && m_owner->isCurrentSample(this);
        }
        return s;
    }

private:
    // Turns null when the GraphParts is destroyed, so a part asked later reports itself invalid.
    QPointer<GraphParts> m_owner;
    // A position among the shown traces, not a trace number; the value TraceParts marks the
    // sample.
    int m_slot;
};

// The GraphInteraction must already be a direct child of the graph here, since the cursor signal
// is connected only at this point. No part is listed until the first refresh.
GraphParts::GraphParts(GraphControl *graph) : QObject(graph), m_graph(graph)
{
    for (int slot = 0; slot < TraceParts; ++slot) {
        m_parts.push_back(new PartAccessible(this, slot));
        m_ids.push_back(QAccessible::registerAccessibleInterface(m_parts.back()));
    }
    makeSample();
    connect(graph, &QCustomPlot::afterReplot, this, &GraphParts::refresh);
    if (GraphInteraction *gestures = interaction())
        connect(gestures, &GraphInteraction::dataCursorMoved, this, &GraphParts::tellDataCursor);
}

GraphParts::~GraphParts()
{
    // Emptying the list first makes each part invalid, so a query during the deletions below does
    // not reach into a graph that may itself be going away.
    m_shown = 0;
    m_sampleShown = false;
    for (QAccessible::Id id : m_ids) QAccessible::deleteAccessibleInterface(id);
    QAccessible::deleteAccessibleInterface(m_sampleId);
}

/* A new sample part; the one before, if any, goes once its successor is
 * made (a reader may still ask it of the focus it had). */
void GraphParts::makeSample()
{
    // Zero on the constructor's call, when there is nothing to delete. Later the old part outlives
    // the making of the new one, so the two cannot share an address, which indexOf and
    // isCurrentSample compare.
    const QAccessible::Id before = m_sampleId;
    m_sample = new PartAccessible(this, TraceParts);
    m_sampleId = QAccessible::registerAccessibleInterface(m_sample);
    if (before) QAccessible::deleteAccessibleInterface(before);
}

GraphInteraction *GraphParts::interaction() const
{
    return m_graph->findChild<GraphInteraction *>(QString(), Qt::FindDirectChildrenOnly);
}

// Trace numbers in ascending order, cut off at TraceParts, which keeps every index into m_parts in
// range: with 12 traces shown, the last two get no part.
std::vector<int> GraphParts::shownTraces() const
{
    std::vector<int> shown;
    for (int i = 0; i < m_graph->traceCount() && int(shown.size()) < TraceParts; ++i)
        if (m_graph->traceShown(i)) shown.push_back(i);
    return shown;
}

QAccessibleInterface *GraphParts::part(int index) const
{
    // count() follows the last refresh, not the graph's present state, so the list changes only
    // together with its events.
    if (index < 0 || index >= count()) return nullptr;
    return index < m_shown ? m_parts[size_t(index)] : m_sample;
}

bool GraphParts::isCurrentSample(const PartAccessible *part) const { return m_sampleShown && part == m_sample; }

int GraphParts::indexOf(const QAccessibleInterface *part) const
{
    for (int i = 0; i < count(); ++i)
        if (this->part(i) == part) return i;
    return -1;
}

QAccessibleInterface *GraphParts::sample() const { return m_sampleShown ? m_sample : nullptr; }

// With traces 0, 1 and 2 and trace 1 hidden, part 1 is trace 2 and part 2 gives -1. That can
// happen for a listed part between hiding a trace and the next redraw.
int GraphParts::traceOfPart(int k) const
{
    const std::vector<int> shown = shownTraces();
    return k >= 0 && k < int(shown.size()) ? shown[size_t(k)] : -1;
}

QString GraphParts::traceName(int k) const { return m_graph->traceName(traceOfPart(k)); }

QString GraphParts::traceDescription(int k) const
{
    const auto *trace = static_cast<const TracePlottable *>(m_graph->tracePlottable(traceOfPart(k)));
    if (!trace) return QString();
    // Only samples within the x range in view count, so a zoom or pan can change the description
    // and make refresh announce it.
    const QCPRange keys = m_graph->shownValues(m_graph->xAxis);
    return traceWords(statisticsOf(*trace, keys.lower, keys.upper),
                      trendOf(valuesInViewByX(*trace, keys.lower, keys.upper)), m_graph->timeAxis());
}

QString GraphParts::sampleText() const
{
    const GraphInteraction *gestures = interaction();
    return gestures ? gestures->dataCursorText() : QString();
}

void GraphParts::tell(QAccessibleInterface *part, QAccessible::Event event)
{
    QAccessibleEvent told(part, event);
    QAccessible::updateAccessibility(&told);
}

/* Parts that went are told while the reader can still ask them, parts that
 * came once they can be asked; then each text that changed. */
void GraphParts::refresh()
{
    const int shown = int(shownTraces().size());
    const bool active = QAccessible::isActive();
    // Without a reader only m_shown is kept current and m_told falls back to false, so the next
    // reader starts from a fresh baseline with no events.
    if (!active || !m_told) {  /* a reader that has just come hears of changes from now on */
        m_shown = shown;
        m_toldNames.clear();
        m_toldDescriptions.clear();
        for (int k = 0; active && k < shown; ++k) {
            m_toldNames << traceName(k);
            m_toldDescriptions << traceDescription(k);
        }
        m_told = active;
        return;
    }
    // Going from 3 shown traces to 1 announces part 2, then part 1, while m_shown is still 3 and
    // both are valid. Hiding the middle of three drops the last part, and part 1 then gets a
    // changed name.
    for (int k = m_shown - 1; k >= shown; --k) tell(m_parts[size_t(k)], QAccessible::ObjectDestroyed);
    const int before = m_shown;
    m_shown = shown;
    for (int k = before; k < shown; ++k) tell(m_parts[size_t(k)], QAccessible::ObjectCreated);
    m_toldNames.resize(shown);
    m_toldDescriptions.resize(shown);
    for (int k = 0; k < shown; ++k) {
        const QString name = traceName(k), description = traceDescription(k);
        // Parts from `before` on were just announced as created and have only empty remembered
        // texts, so a change event for them would be spurious.
        if (k < before && name != m_toldNames[k]) tell(m_parts[size_t(k)], QAccessible::NameChanged);
        if (k < before && description != m_toldDescriptions[k]) tell(m_parts[size_t(k)], QAccessible::DescriptionChanged);
        m_toldNames[k] = name;
        m_toldDescriptions[k] = description;
    }
}

/* Each sample the cursor reaches comes as a new child with the focus, and
 * the one before goes; when the cursor ends the focus goes back to the
 * chart. */
void GraphParts::tellDataCursor()
{
    const GraphInteraction *gestures = interaction();
    const bool on = gestures && gestures->dataCursor().isOn();
    const bool active = QAccessible::isActive();
    const QString text = on ? sampleText() : QString();
    // The comparison is by text, so a move that leaves the readout the same keeps the present
    // part.
    if (on && m_sampleShown && text == m_toldSample) return;  /* no step: nothing new to tell */
    // Must come before makeSample, which deletes this part.
    if (m_sampleShown && active) tell(m_sample, QAccessible::ObjectDestroyed);
    // Set even without a reader, so that the child list stays right for one that comes later.
    m_sampleShown = on;
    m_toldSample = text;
    if (!on) {
        // The sample is no longer listed, so the reader's focus is moved to the chart, but only if
        // the graph really has the keyboard focus.
        if (active && m_graph->hasFocus()) {
            QAccessibleEvent focus(m_graph, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        return;
    }
    if (!active) return;
    makeSample();
    tell(m_sample, QAccessible::ObjectCreated);
    // Sent after ObjectCreated, so the reader knows the part before it is told that the focus is
    // there.
    if (m_graph->hasFocus()) tell(m_sample, QAccessible::Focus);
}

}  // namespace graph
