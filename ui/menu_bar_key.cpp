// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * menu_bar_key.cpp - F10 for the menu bar (see menu_bar_key.h).  The key is
 * the window's: a control that uses F10 with Shift (the graph's context
 * menu) keeps that, as the shortcut is F10 alone.
 */
#include "menu_bar_key.h"

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

void openMenuBarWithF10(QWidget *window, QMenuBar *bar)
{
    auto *key = new QShortcut(QKeySequence(Qt::Key_F10), window);
    key->setObjectName(QStringLiteral("menuBarKey"));
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, bar, [bar = QPointer<QMenuBar>(bar)] {
        if (!bar)
            return;
        for (QAction *menu : bar->actions()) {
            if (menu->isVisible() && menu->isEnabled()) {
                bar->setActiveAction(menu);  // opens its menu
                return;
            }
        }
    });
}
