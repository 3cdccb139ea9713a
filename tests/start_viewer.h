/*
 * start_viewer.h - the viewer's start-up as main runs it, up to the event
 * loop, for the programs that run the viewer's code without its main: tests
 * and benchmarks.  The order is main's (the control table before the
 * settings are written through it).
 */
#ifndef LUMETRA2_START_VIEWER_H
#define LUMETRA2_START_VIEWER_H

#include "lumetra2.h"

/* Loads both panels, shows the main window when `shown`, and fills every
 * table and record.  False when a panel cannot be loaded. */
inline bool Start_viewer(bool shown = true)
{
    if ((panelHandle = LoadPanel(0, PANEL_FILE, MAIN_PANEL)) < 0)
        return false;
    if ((panelSetting = LoadPanel(0, PANEL_FILE, SETTING_PANEL)) < 0)
        return false;
    if (shown)
        DisplayPanel(panelHandle);
    Initialize_ControlID();
    Initialize_DATA();
    Initialize_Style_Table();
    Initialize_Setting();
    Initialize_Lumetra();
    return true;
}

#endif
