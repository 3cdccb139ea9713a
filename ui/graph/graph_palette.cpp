// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_palette.cpp - the graph's colours from the palette (graphColours),
 * the watcher that hands them out again when the palette or style changes
 * (followPalette), and the graph control's own parts in them
 * (GraphControl::applyColours).
 *
 * The greys are the text colour mixed into the background, in parts of 255:
 * black into white by n parts is the grey 255 - n, which is how the graph's
 * greys (grid 200, frames 150, ...) come out of Qt's default light palette
 * unchanged.  On a dark palette the same mixes give the same steps from the
 * background towards the text.
 */
#include "graph_palette.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

#include "graph_control.h"
#include "graph_trace.h"

namespace graph {

namespace {

/* Parts of 255 of the text colour in each grey. */
const int GridParts = 55, SubGridParts = 35, FrameParts = 105, HintParts = 115, ReadoutTextParts = 225,
          BandEdgeParts = 195;
/* Opacity of the boxes over the plot, and of the zoom band's fill. */
const int LegendAlpha = 230, ReadoutAlpha = 235, BandAlpha = 40;

QColor mixed(const QColor &text, const QColor &background, int parts)
{
    auto channel = [parts](int t, int b) { return (t * parts + b * (255 - parts) + 127) / 255; };
    return QColor(channel(text.red(), background.red()), channel(text.green(), background.green()),
                  channel(text.blue(), background.blue()));
}

QColor withAlpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

/* The Active group: the graph keeps its look when its window loses the focus. */
QColor opaqueRole(const QPalette &palette, QPalette::ColorRole role)
{
    return withAlpha(palette.color(QPalette::Active, role), 255);
}

/* Watches the graph's palette and style for those who follow them; one per
 * graph, a child of it. */
class PaletteWatcher : public QObject {
public:
    explicit PaletteWatcher(QWidget *graph) : QObject(graph), m_graph(graph)
    {
        setObjectName(QStringLiteral("paletteWatcher"));
        graph->installEventFilter(this);
    }

    static PaletteWatcher *of(QWidget *graph)
    {
        QObject *found = graph->findChild<QObject *>(QStringLiteral("paletteWatcher"), Qt::FindDirectChildrenOnly);
        auto *watcher = dynamic_cast<PaletteWatcher *>(found);
        return watcher ? watcher : new PaletteWatcher(graph);
    }

    void add(QObject *owner, std::function<void(const GraphColours &)> apply)
    {
        apply(graphColours(m_graph->palette()));
        m_followers.push_back(Follower{owner, std::move(apply)});
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::PaletteChange || type == QEvent::ApplicationPaletteChange || type == QEvent::StyleChange)
            applyAll();
        return false;
    }

private:
    struct Follower {
        QPointer<QObject> owner;
        std::function<void(const GraphColours &)> apply;
    };

    void applyAll()
    {
        const GraphColours colours = graphColours(m_graph->palette());
        std::erase_if(m_followers, [](const Follower &f) { return f.owner.isNull(); });
        for (const Follower &f : m_followers) f.apply(colours);
        if (auto *plot = qobject_cast<QCustomPlot *>(m_graph)) plot->replot(QCustomPlot::rpQueuedReplot);
    }

    QWidget *m_graph;
    std::vector<Follower> m_followers;
};

}  // namespace

GraphColours graphColours(const QPalette &palette)
{
    GraphColours c;
    c.background = opaqueRole(palette, QPalette::Base);
    c.text = opaqueRole(palette, QPalette::Text);
    c.grid = mixed(c.text, c.background, GridParts);
    c.subGrid = mixed(c.text, c.background, SubGridParts);
    c.zeroLine = c.grid;
    c.frame = mixed(c.text, c.background, FrameParts);
    c.hint = mixed(c.text, c.background, HintParts);
    c.legendFill = withAlpha(c.background, LegendAlpha);
    c.readoutFill = withAlpha(c.background, ReadoutAlpha);
    c.readoutText = mixed(c.text, c.background, ReadoutTextParts);
    c.focus = opaqueRole(palette, QPalette::Highlight);
    c.bandEdge = mixed(c.text, c.background, BandEdgeParts);
    c.bandFill = withAlpha(c.focus, BandAlpha);
    return c;
}

TraceBackdrop traceBackdrop(const QWidget *graph)
{
    const GraphColours colours = graphColours(graph->palette());
    return TraceBackdrop{colours.background.rgba(), colours.text.rgba()};
}

void followPalette(QWidget *graph, QObject *owner, std::function<void(const GraphColours &)> apply)
{
    PaletteWatcher::of(graph)->add(owner, std::move(apply));
}

}  // namespace graph

/* ---- the graph control's own parts ---- */

/* Axes, ticks and their labels, axis names and title in the text colour, as
 * QCustomPlot draws them in black; the grid dotted, its zero line solid. */
void GraphControl::applyColours(const graph::GraphColours &colours)
{
    setBackground(colours.background);
    const QPen line(colours.text, 0, Qt::SolidLine, Qt::SquareCap);
    for (QCPAxis *axis : axisRect()->axes()) {
        axis->setBasePen(line);
        axis->setTickPen(line);
        axis->setSubTickPen(line);
        axis->setTickLabelColor(colours.text);
        axis->setLabelColor(colours.text);
        axis->grid()->setPen(QPen(colours.grid, 0, Qt::DotLine));
        axis->grid()->setSubGridPen(QPen(colours.subGrid, 0, Qt::DotLine));
        axis->grid()->setZeroLinePen(QPen(colours.zeroLine, 0, Qt::SolidLine));
    }
    m_title->setTextColor(colours.text);
    legend->setTextColor(colours.text);
    legend->setBrush(colours.legendFill);
    legend->setBorderPen(QPen(colours.frame));
    for (graph::TracePlottable *trace : m_traces) greyLegendEntry(trace);  /* the hidden ones' entries stay grey */
    m_hint->setColor(colours.hint);
}
