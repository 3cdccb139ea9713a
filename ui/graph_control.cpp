/*
 * graph_control.cpp - the graph control, first cut: one QCPGraph per trace.
 * Samples are copied into QCustomPlot's own containers; NaN values become
 * gaps by QCustomPlot's own rules.  A faster trace drawing replaces this.
 */
#include "graph_control.h"

#include <cmath>

GraphControl::GraphControl(QWidget *parent) : QCustomPlot(parent)
{
    // The default axis rect sits in cell (0, 0); the new row pushes it down to row 1 and frees
    // that cell for the title.
    plotLayout()->insertRow(0);
    m_title = new QCPTextElement(this, QString(), QFont(font().family(), 11, QFont::Bold));
    plotLayout()->addElement(0, 0, m_title);
    xAxis->setRange(0, 10);
    yAxis->setRange(-1, 1);
}

GraphControl::~GraphControl() = default;

// Reads count floats from y, and from x unless it is null, when the row number becomes the key.
// The result is the number of traces after adding, so a returned 3 belongs to traceInfo(2).
int GraphControl::addTrace(const float *x, const float *y, int count, int plotStyle,
                           int pointStyle, int lineStyle, unsigned rgb)
{
    QVector<QCPGraphData> data(count);
    for (int i = 0; i < count; ++i)
        data[i] = QCPGraphData(x ? double(x[i]) : double(i), double(y[i]));
    QCPGraph *graph = addGraph();
    // Row keys 0, 1, 2... already ascend, so sorting is skipped; given x values are sorted by key
    // here.
    graph->data()->set(data, x == nullptr);
    // Alpha is forced to opaque: 0x00ff0000 becomes 0xffff0000.
    QColor colour(QRgb(0xff000000u | rgb));
    graph->setPen(QPen(colour));
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 5));
    m_infos.push_back({plotStyle, pointStyle, lineStyle, rgb, x != nullptr, count});
    rescaleAxes();
    replot(rpQueuedReplot);
    return int(m_infos.size());
}

void GraphControl::removeAllTraces()
{
    // Graphs and m_infos are emptied together, as addTrace fills them together, so an index means
    // the same trace in both.
    clearGraphs();
    m_infos.clear();
    replot(rpQueuedReplot);
}

int GraphControl::traceCount() const { return int(m_infos.size()); }

TraceInfo GraphControl::traceInfo(int index) const
{
    // A bad index yields a default entry with zero samples.
    if (index < 0 || index >= int(m_infos.size()))
        return TraceInfo{1, 12, 0, 0, false, 0};
    return m_infos[size_t(index)];
}

void GraphControl::setTitleText(const QString &text)
{
    m_title->setText(text);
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
