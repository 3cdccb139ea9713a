// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * shown_graph.h - what the tests of a graph control on screen share: the
 * control shown at 800x600 with a way to let its queued redraws happen, the
 * pixel of a sample, and the context menu's items chosen as a user chooses
 * them, by a right click in the plot and a click on the item.
 */
#ifndef LUMETRA2_SHOWN_GRAPH_H
#define LUMETRA2_SHOWN_GRAPH_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "graph_control.h"

/* Opens the graph's context menu with a right click in the plot and clicks
 * the item whose text starts so (ignoring the & of its key).  The item's
 * work runs once the menu has closed, and is done on return. */
inline void chooseFromGraphMenu(GraphControl &graph, const QString &text)
{
    graph.replot();  /* the plot where the click lands is the one drawn */
    QTest::mouseClick(&graph, Qt::RightButton, {}, graph.axisRect()->rect().center());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "a right click opened no menu";
    QAction *item = nullptr;
    for (QAction *action : menu->actions())
        if (action->text().remove('&').startsWith(text)) item = action;
    ASSERT_NE(item, nullptr) << "no menu item " << text.toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QCoreApplication::processEvents();
    graph.replot();
}

class ShownGraphTest : public testing::Test {
protected:
    void SetUp() override
    {
        graph.resize(800, 600);
        graph.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
    }

    /* Lets queued redraws happen, so the layout is the one drawn. */
    void settle()
    {
        QCoreApplication::processEvents();
        graph.replot();
    }

    QRect plot() const { return graph.axisRect()->rect(); }
    QPoint pixelOf(double x, double y) const
    {
        return QPoint(qRound(graph.xAxis->coordToPixel(x)), qRound(graph.yAxis->coordToPixel(y)));
    }

    GraphControl graph;
};

#endif
