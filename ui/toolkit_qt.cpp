// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * toolkit_qt.cpp - the widgets behind the toolkit's handles (toolkit_qt.h),
 * for tests that look at or click the real widgets.  Each looks the handle
 * up in the registry (panel_registry.cpp) and gives null for a panel or
 * control that is not there.
 */
#include <QMenuBar>

#include "graph_control.h"
#include "toolkit_p.h"
#include "toolkit_qt.h"

QWidget *PanelWidget(int panel)
{
    const PanelRecord *record = findPanel(panel);
    return record ? record->window.data() : nullptr;
}

QWidget *CtrlWidget(int panel, int control)
{
    const ControlRecord *record = findControl(panel, control);
    return record ? record->widget.data() : nullptr;
}

GraphControl *GraphWidget(int panel, int control)
{
    const ControlRecord *record = findControl(panel, control);
    if (!record || record->kind != ControlKind::Graph)
        return nullptr;
    return static_cast<GraphControl *>(record->widget.data());
}

QMenuBar *PanelMenuBar(int panel)
{
    const PanelRecord *record = findPanel(panel);
    return record ? record->menuBar.data() : nullptr;
}
