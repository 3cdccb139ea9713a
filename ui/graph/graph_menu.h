// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_menu.h - the graph control's context menu and the dialog that types
 * in the axis ranges.  The menu lists the graph's commands (graph_commands.h)
 * in their table's order, each with its first key, greyed where it cannot
 * be done now, switches ticked:
 *
 *   Full view  Home  Back  Backspace  Forward  Alt+Right  Fit y to the view  Y
 *   Fit x to all samples  X  Axis ranges...
 *   --  Set reference here  R  Clear reference  Shift+R  Statistics…  S  Data cursor  D
 *   --  Copy image  Ctrl+C
 *   --  Legend  L  Grid  G  Log x axis  Log y axis  Time axis
 *   --  Keys and mouse…  F1
 *
 * Nothing of it is kept between runs.  The interaction (graph_interaction.h)
 * opens the menu on a right click, the menu key and Shift+F10.
 */
#ifndef LUMETRA2_GRAPH_MENU_H
#define LUMETRA2_GRAPH_MENU_H

#include <QPoint>

class GraphControl;
class QMenu;

/* Pops the graph's menu up at globalPos and returns at once.  The menu is
 * the graph's child and lives as long as the graph; its items act once it
 * has closed, from the event loop. */
QMenu *popUpGraphMenu(GraphControl *graph, QPoint globalPos);

/* Asks for the x and y limits in a modal dialog; on OK they become the
 * ranges.  False when cancelled. */
bool askAxisRanges(GraphControl *graph);

#endif
