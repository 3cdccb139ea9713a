// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * shown_graph.h - what the tests of a graph control on screen share: the
 * control shown at 800x600, letting its queued redraws happen (settle.h),
 * the wheel, drags and hovering over it, its plot area, and the pixel where
 * a sample is drawn, and a ramp of samples.  menu_items.h works its context menu.
 */
#ifndef LUMETRA2_SHOWN_GRAPH_H
#define LUMETRA2_SHOWN_GRAPH_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>

#include "graph_control.h"
#include "graph_scale.h"
#include "menu_items.h"
#include "settle.h"

#include <vector>

/* count samples from start, step apart. */
inline std::vector<double> ramp(int count, double start, double step)
{
    std::vector<double> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) v[size_t(i)] = start + step * i;
    return v;
}

class ShownGraphTest : public testing::Test {
protected:
    void SetUp() override
    {
        graph.resize(800, 600);
        graph.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    }

    /* settle.h's, with this graph drawn again after. */
    void settle() { ::settle(&graph); }

    /* The user's gestures, through real events. */
    void wheel(QPoint at, int notches)
    {
        QWheelEvent event(QPointF(at), QPointF(graph.mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&graph, &event);
    }
    void drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to)
    {
        QTest::mousePress(&graph, button, modifiers, from);
        QTest::mouseMove(&graph, (from + to) / 2);
        QTest::mouseMove(&graph, to);
        QTest::mouseRelease(&graph, button, modifiers, to);
    }
    void hover(QPoint at)
    {
        QTest::mouseMove(&graph, at);
        settle();
    }

    QRect plot() const { return graph.axisRect()->rect(); }
    /* Through each axis' own scale, as the traces are drawn: right on a
     * logarithmic axis and at any magnitude.  toPoint() for a mouse event. */
    QPointF pixelOf(double x, double y) const
    {
        return QPointF(graph::pixelOf(graph.xAxis, graph::AxisScale::of(graph.xAxis), x),
                       graph::pixelOf(graph.yAxis, graph::AxisScale::of(graph.yAxis), y));
    }

    GraphControl graph;
};

#endif
