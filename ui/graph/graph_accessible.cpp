// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_accessible.cpp - the graph for a screen reader (see
 * graph_accessible.h).
 *
 * Without help Qt offers a QCustomPlot as a nameless, wordless client area.
 * A factory hands Qt a GraphAccessible for every GraphControl instead: role
 * Chart, the name and description below (unless the widget was given its
 * own), and as children the parts of graph_accessible_parts.h (the shown
 * traces, the data cursor's sample).  A Describer, a child of the graph,
 * compares the description after each redraw with the one last told and
 * sends DescriptionChanged when it differs, so a new file, a zoom, a hidden
 * trace or a new colour reaches the reader.
 */
#include "graph_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

#include "graph_accessible_parts.h"
#include "graph_colour_words.h"
#include "graph_control.h"

namespace graph {
namespace {

GraphParts *partsOf(const GraphControl *graph)
{
    return graph->findChild<GraphParts *>(QString(), Qt::FindDirectChildrenOnly);
}

class GraphAccessible : public QAccessibleWidget {
public:
    explicit GraphAccessible(GraphControl *graph) : QAccessibleWidget(graph, QAccessible::Chart) {}

    QString text(QAccessible::Text t) const override
    {
        const auto *graph = static_cast<const GraphControl *>(widget());
        if (t == QAccessible::Name && graph->accessibleName().isEmpty())
            return accessibleName(graph);
        if (t == QAccessible::Description && graph->accessibleDescription().isEmpty())
            return accessibleDescription(graph);
        return QAccessibleWidget::text(t);
    }

    /* The widgets inside the graph (its focus frame) as Qt has them, then the parts. */
    int childCount() const override
    {
        const GraphParts *parts = partsOf(graph());
        return QAccessibleWidget::childCount() + (parts ? parts->count() : 0);
    }
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets) return QAccessibleWidget::child(index);
        const GraphParts *parts = partsOf(graph());
        return parts ? parts->part(index - widgets) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int widget = QAccessibleWidget::indexOfChild(child);
        if (widget >= 0) return widget;
        const GraphParts *parts = partsOf(graph());
        const int part = parts ? parts->indexOf(child) : -1;
        return part >= 0 ? QAccessibleWidget::childCount() + part : -1;
    }
    /* The data cursor's sample holds the focus while it is on. */
    QAccessibleInterface *focusChild() const override
    {
        const GraphParts *parts = partsOf(graph());
        QAccessibleInterface *sample = parts && graph()->hasFocus() ? parts->sample() : nullptr;
        return sample ? sample : QAccessibleWidget::focusChild();
    }

private:
    const GraphControl *graph() const { return static_cast<const GraphControl *>(widget()); }
};

QAccessibleInterface *graphFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("GraphControl") && object && object->isWidgetType())
        return new GraphAccessible(static_cast<GraphControl *>(object));
    return nullptr;
}

class Describer : public QObject {
public:
    explicit Describer(GraphControl *graph) : QObject(graph), graph_(graph)
    {
        connect(graph, &QCustomPlot::afterReplot, this, &Describer::tell);
    }

private:
    void tell()
    {
        if (!QAccessible::isActive())
            return;
        const QString now = accessibleDescription(graph_);
        if (now == told_)
            return;
        told_ = now;
        QAccessibleEvent event(graph_, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }

    GraphControl *graph_;
    QString told_;
};

QString number(double value)
{
    return QString::number(value, 'g', 4);
}

QString rangeWords(const GraphControl *graph, const QCPAxis *axis, const char *name, const QString &axisName)
{
    const QCPRange shown = graph->shownValues(axis);
    return QStringLiteral("%1%2 from %3 to %4%5")
        .arg(QLatin1String(name), axisName.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(axisName),
             number(shown.lower), number(shown.upper),
             graph->isLogScale(axis) ? QStringLiteral(", logarithmic") : QString());
}

QString traceWithColour(const GraphControl *graph, int trace)
{
    return QStringLiteral("%1 (%2)").arg(graph->traceName(trace), colourWord(graph->traceInfo(trace).rgb));
}

}  // namespace

void attachAccessibility(GraphControl *graph)
{
    static const bool installed = (QAccessible::installFactory(graphFactory), true);
    (void)installed;
    new Describer(graph);
    new GraphParts(graph);
}

QString accessibleName(const GraphControl *graph)
{
    const QString title = graph->titleText().trimmed();
    return title.isEmpty() ? QStringLiteral("Graph") : QStringLiteral("Graph: %1").arg(title);
}

/* "400 rows, 3 traces: Trace 1 (red), Trace 3 (green); hidden: Trace 2
 * (blue); x (Time) from 0 to 400; y from -1.1 to 1.1". */
QString accessibleDescription(const GraphControl *graph)
{
    const int count = graph->traceCount();
    if (count == 0)
        return graph->hintText();
    QStringList shown, hidden;
    int rows = 0;
    for (int i = 0; i < count; ++i) {
        (graph->traceShown(i) ? shown : hidden) << traceWithColour(graph, i);
        rows = std::max(rows, graph->traceInfo(i).count);
    }
    QStringList parts;
    const QString rowWords = rows == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(rows);
    parts << rowWords + QStringLiteral(", ") +
                 (shown.size() == 1 ? QStringLiteral("1 trace: ") : QStringLiteral("%1 traces: ").arg(shown.size())) +
                 (shown.isEmpty() ? QStringLiteral("none shown") : shown.join(QStringLiteral(", ")));
    if (!hidden.isEmpty())
        parts << QStringLiteral("hidden: ") + hidden.join(QStringLiteral(", "));
    parts << rangeWords(graph, graph->xAxis, "x", graph->xAxisName())
          << rangeWords(graph, graph->yAxis, "y", graph->yAxisName());
    return parts.join(QStringLiteral("; "));
}

}  // namespace graph
