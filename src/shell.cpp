// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * shell.cpp - the viewer's start-up and shutdown, the main window (its close
 * box, the Exit command and the About box), who the program is, and the table
 * through which the panel file's callback names reach the viewer's functions.
 */
#include <cstdio>

#include "lumetra2.h"

int panelHandle;
int panelSetting;

const ProgramIdentity lumetra2_program = {"lumetra2", "Lumetra2", LUMETRA2_VERSION, LUMETRA2_DATADIR};

#define CONTROL_CALLBACK(fn) { #fn, fn, nullptr, nullptr }
#define PANEL_CALLBACK(fn) { #fn, nullptr, fn, nullptr }
#define MENU_CALLBACK(fn) { #fn, nullptr, nullptr, fn }

const CallbackEntry lumetra2_callbacks[] = {
    PANEL_CALLBACK(Panel_Proc),
    MENU_CALLBACK(mnuOpen),
    MENU_CALLBACK(mnuSetting),
    MENU_CALLBACK(mnuExit),
    MENU_CALLBACK(mnuKeys),
    MENU_CALLBACK(mnuAbout),
    PANEL_CALLBACK(P_Setting_Proc),
    CONTROL_CALLBACK(chkXdata),
    CONTROL_CALLBACK(ringPlotStyle),
    CONTROL_CALLBACK(ringPointStyle),
    CONTROL_CALLBACK(ringLineStyle),
    CONTROL_CALLBACK(colorNum),
    CONTROL_CALLBACK(cmdOK),
    CONTROL_CALLBACK(cmdCancel),
    CONTROL_CALLBACK(cmdApply),
    CONTROL_CALLBACK(graphMain),
    { nullptr, nullptr, nullptr, nullptr }
};

void Report_unused_arguments(char **argv)
{
    if (argv[0] && argv[1])
        fprintf(stderr, "%s: takes no arguments; open files with File > Open (Ctrl+O)\n",
                lumetra2_program.command);
}

bool Start_viewer(bool shown)
{
    if ((panelHandle = LoadPanel(0, PANEL_FILE, MAIN_PANEL)) < 0)
        return false;
    if ((panelSetting = LoadPanel(0, PANEL_FILE, SETTING_PANEL)) < 0)
        return false;
    if (shown)
        DisplayPanel(panelHandle);

    /* The control table must exist before Initialize_Setting writes through it. */
    Initialize_ControlID();
    Initialize_DATA();
    Initialize_Style_Table();
    Initialize_Setting();
    Initialize_Lumetra();
    return true;
}

void Stop_viewer(void)
{
    /* The graph draws from the column buffers themselves: its plots go first. */
    DeleteGraphPlot(panelHandle, MAIN_GRAPH, ALL_PLOTS, 0);
    Finish();
    DiscardPanel(panelSetting);
    DiscardPanel(panelHandle);
}

int Panel_Proc(int panel, int event, void *callbackData, int eventData1, int eventData2)
{
    (void)panel; (void)callbackData; (void)eventData1; (void)eventData2;
    if (event == EVENT_CLOSE)
        QuitUserInterface(0);
    return 0;
}

void mnuExit(int menuBar, int menuItem, void *callbackData, int panel)
{
    (void)menuBar; (void)menuItem; (void)callbackData; (void)panel;
    QuitUserInterface(0);
}

void mnuKeys(int menuBar, int menuItem, void *callbackData, int panel)
{
    (void)menuBar; (void)menuItem; (void)callbackData; (void)panel;
    GraphKeysPopup(panelHandle, MAIN_GRAPH);
}

/* The toolkit adds the name, the version and its own version around this. */
static const char about_text[] =
    "A fast, small viewer for numeric data files: every column of a plain-text file becomes a trace "
    "on one graph.\n\n"
    "Free software under the GNU General Public License, version 3 or later (GPL-3.0-or-later). "
    "It comes with absolutely no warranty.";

void mnuAbout(int menuBar, int menuItem, void *callbackData, int panel)
{
    (void)menuBar; (void)menuItem; (void)callbackData; (void)panel;
    AboutPopup(about_text);
}
