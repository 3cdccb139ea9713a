// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * menu_bar_key.h - F10 opens a window's menu bar at its first menu, as on the
 * GNOME and KDE desktops (Qt itself only answers Alt); the arrows then go
 * from menu to menu and Escape goes back.
 */
#ifndef LUMETRA2_MENU_BAR_KEY_H
#define LUMETRA2_MENU_BAR_KEY_H

class QMenuBar;
class QWidget;

void openMenuBarWithF10(QWidget *window, QMenuBar *bar);

#endif
