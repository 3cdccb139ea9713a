// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * menu_items.h - a menu's item found by the start of its text, as a reader of
 * the menu names it, and the graph's context menu worked as a user works it:
 * a right click in the plot, then a click on the item.
 */
#ifndef LUMETRA2_MENU_ITEMS_H
#define LUMETRA2_MENU_ITEMS_H

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "graph_control.h"
#include "settle.h"

/* The one item whose text starts so, the & of its key left out.  A start
 * that fits two items ("Log" fits "Log x axis" and "Log y axis") is a fault
 * of the test, and fails it rather than pick one of them. */
inline QAction *menuItem(const QMenu *menu, const QString &start)
{
    QAction *found = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->text().remove('&').startsWith(start)) continue;
        if (found) {
            ADD_FAILURE() << "more than one menu item starts with " << start.toStdString();
            return nullptr;
        }
        found = action;
    }
    if (!found) ADD_FAILURE() << "no menu item starts with " << start.toStdString();
    return found;
}

/* Opens the graph's context menu with a right click in the plot and clicks
 * the item whose text starts so.  The item's work runs once the menu has
 * closed, and is done on return. */
inline void chooseFromGraphMenu(GraphControl &graph, const QString &start)
{
    graph.replot();  /* the plot where the click lands is the one drawn */
    QTest::mouseClick(&graph, Qt::RightButton, {}, graph.axisRect()->rect().center());
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "a right click opened no menu";
    QAction *item = menuItem(menu, start);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    settle(&graph);
}

#endif
