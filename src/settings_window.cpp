// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * settings_window.cpp - what the settings window does.  Every change is
 * written into `setting` at once; only Apply and OK redraw the graph.  Apply
 * commits: the snapshot taken when the window was opened from the menu moves
 * up to what was applied.  Cancel and the close box go back to the snapshot.
 * Whenever the window closes, the graph shows what `setting` holds: Cancel
 * redraws only when the graph was drawn with settings it takes back (a file
 * opened while the window was shown draws with the unapplied changes).
 * Every redraw here may change what x is, so the suggestions follow it.
 */
#include <cstring>

#include "lumetra2.h"

void mnuSetting(int menuBar, int menuItem, void *callbackData, int panel)
{
    (void)menuBar; (void)menuItem; (void)callbackData; (void)panel;
    pre_setting = setting;
    Refresh_Setting();
    DisplayPanel(panelSetting);
}

int chkXdata(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)control; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_COMMIT) {
        GetCtrlVal(panelSetting, SETTING_XDATA, &setting.x_data);
        Dim_Row0();
    }
    return 0;
}

static void redraw(void)
{
    Refresh_Graph_all();
    Refresh_Suggestions();
}

/* The row of a control, from the identifier of the row-0 control of its kind. */
static int row_of(int control, int row0_control)
{
    return (row0_control - control) / SETTING_ROW_STEP;
}

/* Stores the style chosen in a ring, through the table of its kind. */
static void store_ring_choice(int control, int row0_control, int *styles, const int *table)
{
    int index = 0;
    GetCtrlAttribute(panelSetting, control, ATTR_RING_INDEX, &index);
    styles[row_of(control, row0_control)] = table[index];
}

int ringPlotStyle(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_COMMIT)
        store_ring_choice(control, SETTING_ROW0_PLOT_STYLE, setting.plot_style, style_table.plot_style);
    return 0;
}

int ringPointStyle(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_COMMIT)
        store_ring_choice(control, SETTING_ROW0_POINT_STYLE, setting.point_style, style_table.point_style);
    return 0;
}

int ringLineStyle(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_COMMIT)
        store_ring_choice(control, SETTING_ROW0_LINE_STYLE, setting.line_style, style_table.line_style);
    return 0;
}

int colorNum(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_COMMIT)
        GetCtrlVal(panelSetting, control, &setting.color[row_of(control, SETTING_ROW0_COLOR)]);
    return 0;
}

int cmdApply(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)control; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_COMMIT) {
        redraw();
        pre_setting = setting;
    }
    return 0;
}

int cmdOK(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)control; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_COMMIT) {
        redraw();
        pre_setting = setting;
        HidePanel(panelSetting);
    }
    return 0;
}

int cmdCancel(int panel, int control, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)control; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_COMMIT) {
        setting = pre_setting;
        Refresh_Setting();
        if (memcmp(&drawn_setting, &setting, sizeof setting) != 0)
            redraw();
        HidePanel(panelSetting);
    }
    return 0;
}

/* The close box does exactly what Cancel does. */
int P_Setting_Proc(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_CLOSE)
        cmdCancel(0, 0, EVENT_COMMIT, nullptr, 0, 0);
    return 0;
}
