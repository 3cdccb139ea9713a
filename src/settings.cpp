// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * settings.cpp - the plot settings in force, their defaults, the two tables
 * that tie them to the settings window, and Refresh_Setting, which shows the
 * settings in that window's controls and names its rows as the legend names
 * the traces.  What the window does when the user touches it is in
 * settings_window.cpp.
 */
#include "lumetra2.h"

Setting setting;
Setting pre_setting;
StyleTable style_table;
ControlId control_id;

/* Trace colours of rows 0 to 9: red, blue, green, cyan, magenta, yellow,
 * dark red, dark blue, dark green, dark cyan. */
static const int default_colors[MAX_COLUMNS] = {
    0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF00FF,
    0xFFFF00, 0x800000, 0x000080, 0x008000, 0x008080
};

void Initialize_ControlID(void)
{
    for (int r = 0; r < MAX_COLUMNS; r++) {
        control_id.plot_style[r] = SETTING_ROW0_PLOT_STYLE - SETTING_ROW_STEP * r;
        control_id.point_style[r] = SETTING_ROW0_POINT_STYLE - SETTING_ROW_STEP * r;
        control_id.line_style[r] = SETTING_ROW0_LINE_STYLE - SETTING_ROW_STEP * r;
        control_id.color[r] = SETTING_ROW0_COLOR - SETTING_ROW_STEP * r;
    }
}

void Initialize_Style_Table(void)
{
    for (int i = 0; i < PLOT_STYLE_COUNT; i++)
        style_table.plot_style[i] = i;
    for (int i = 0; i < POINT_STYLE_COUNT; i++)
        style_table.point_style[i] = i;
    for (int i = 0; i < LINE_STYLE_COUNT; i++)
        style_table.line_style[i] = i;
}

void Initialize_Setting(void)
{
    setting.x_data = 0;
    for (int r = 0; r < MAX_COLUMNS; r++) {
        setting.plot_style[r] = DEFAULT_PLOT_STYLE;
        setting.point_style[r] = DEFAULT_POINT_STYLE;
        setting.line_style[r] = DEFAULT_LINE_STYLE;
        setting.color[r] = default_colors[r];
    }
    Refresh_Setting();
}

/* In X-data mode column 0 is no trace, so its row of settings is dimmed. */
void Dim_Row0(void)
{
    static const int row0_controls[] = {
        SETTING_ROW0_HEADING, SETTING_ROW0_PLOT_STYLE, SETTING_ROW0_POINT_STYLE,
        SETTING_ROW0_LINE_STYLE, SETTING_ROW0_COLOR
    };
    int dimmed = setting.x_data != 0 ? 1 : 0;
    for (int control : row0_controls)
        SetCtrlAttribute(panelSetting, control, ATTR_DIMMED, dimmed);
}

/* Each row's heading names its trace as the legend and the readout do
 * ("Trace 2: min" below a heading row).  Refresh_Graph_all calls it with every
 * drawing, so the window speaks of the file on screen, also when it is open
 * while another file is opened. */
void Refresh_Setting_names(void)
{
    for (int r = 0; r < MAX_COLUMNS; r++) {
        char name[TRACE_NAME_SIZE];
        Trace_name(r, name, sizeof name);
        SetCtrlVal(panelSetting, SETTING_ROW0_HEADING + r, name);
    }
}

void Refresh_Setting(void)
{
    SetCtrlVal(panelSetting, SETTING_XDATA, setting.x_data);
    Dim_Row0();
    for (int r = 0; r < MAX_COLUMNS; r++) {
        SetCtrlVal(panelSetting, control_id.plot_style[r], setting.plot_style[r]);
        SetCtrlVal(panelSetting, control_id.point_style[r], setting.point_style[r]);
        SetCtrlVal(panelSetting, control_id.line_style[r], setting.line_style[r]);
        SetCtrlVal(panelSetting, control_id.color[r], setting.color[r]);
    }
}
