// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * offscreen_render.h - a graph drawn without a window, as a shown one of the
 * same size would be: the layout is made for that size and kept, so that the
 * axes' pixels and the picture agree afterwards.  renderPlotArea cuts out
 * what the traces are drawn in.
 */
#ifndef LUMETRA2_OFFSCREEN_RENDER_H
#define LUMETRA2_OFFSCREEN_RENDER_H

#include <QImage>
#include <QRect>
#include <QSize>

#include <qcustomplot.h>

/* The whole graph at size, in RGB32. */
inline QImage renderOffscreen(QCustomPlot &graph, QSize size)
{
    graph.setViewport(QRect(QPoint(0, 0), size));  /* so the layout stays the drawn one */
    return graph.toPixmap(size.width(), size.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

/* The plot area alone, of the graph drawn at size. */
inline QImage renderPlotArea(QCustomPlot &graph, QSize size)
{
    return renderOffscreen(graph, size).copy(graph.axisRect()->rect());
}

#endif
