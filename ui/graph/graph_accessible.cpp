// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_accessible.cpp - the graph for a screen reader (see
 * graph_accessible.h).
 *
 * Without help Qt offers a QCustomPlot as a nameless, wordless client area.
 * A factory hands Qt a GraphAccessible for every GraphControl instead: role
 * Chart, the name and description below (unless the widget was given its
 * own).  A Describer, a child of the graph, compares the description after
 * each redraw with the one last told and sends DescriptionChanged when it
 * differs, so a new file, a zoom or a new colour reaches the reader.
 */
#include "graph_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "graph_colour_words.h"
#include "graph_control.h"

namespace graph {
namespace {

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

QString rangeWords(const GraphControl *graph, const QCPAxis *axis, const char *name)
{
    const QCPRange shown = graph->shownValues(axis);
    return QStringLiteral("%1 from %2 to %3%4")
        .arg(QLatin1String(name), number(shown.lower), number(shown.upper),
             graph->isLogScale(axis) ? QStringLiteral(", logarithmic") : QString());
}

}  // namespace

void attachAccessibility(GraphControl *graph)
{
    static const bool installed = (QAccessible::installFactory(graphFactory), true);
    (void)installed;
    new Describer(graph);
}

QString accessibleName(const GraphControl *graph)
{
    const QString title = graph->titleText().trimmed();
    return title.isEmpty() ? QStringLiteral("Graph") : QStringLiteral("Graph: %1").arg(title);
}

QString accessibleDescription(const GraphControl *graph)
{
    const int count = graph->traceCount();
    if (count == 0)
        return graph->hintText();
    QStringList traces;
    for (int i = 0; i < count; ++i)
        traces << QStringLiteral("%1 (%2)").arg(graph->traceName(i), colourWord(graph->traceInfo(i).rgb));
    QStringList parts;
    parts << (count == 1 ? QStringLiteral("1 trace: ") : QStringLiteral("%1 traces: ").arg(count)) +
                 traces.join(QStringLiteral(", "));
    parts << rangeWords(graph, graph->xAxis, "x") << rangeWords(graph, graph->yAxis, "y");
    if (!graph->xAxisName().isEmpty())
        parts << QStringLiteral("x axis: %1").arg(graph->xAxisName());
    if (!graph->yAxisName().isEmpty())
        parts << QStringLiteral("y axis: %1").arg(graph->yAxisName());
    return parts.join(QStringLiteral("; "));
}

}  // namespace graph
