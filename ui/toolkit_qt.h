// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * toolkit_qt.h - the Qt side of the toolkit's handles, for the toolkit's own
 * files and for tests that look at or click the real widgets.  The viewer
 * (src/) never includes this.
 */
#ifndef LUMETRA2_TOOLKIT_QT_H
#define LUMETRA2_TOOLKIT_QT_H

class QWidget;
class QMenuBar;
class GraphControl;
struct CallbackEntry;

/* The top-level window of a loaded panel, or null. */
QWidget *PanelWidget(int panel);
/* The widget of a control on a panel, or null. */
QWidget *CtrlWidget(int panel, int control);
/* The graph widget of a graph control, or null when the control is no graph. */
GraphControl *GraphWidget(int panel, int control);
/* The menu bar of a panel, or null. */
QMenuBar *PanelMenuBar(int panel);

/* Binds the panels loaded from now on through `table` instead of the one
 * given to InitToolkit (tests load panels of their own with it).  Returns
 * the table in use until now. */
const CallbackEntry *SetCallbackTable(const CallbackEntry *table);

#endif
