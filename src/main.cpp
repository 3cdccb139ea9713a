/*
 * main.cpp - Lumetra2 starts here: start-up in a fixed order, the event loop,
 * then shutdown.  Everything it calls lives in the lumetra2_core library.
 */
#include "lumetra2.h"

int main(int argc, char *argv[])
{
    (void)argc;
    if (InitCVIRTEEx(nullptr, argv, lumetra2_callbacks) == 0)
        return -1;
    if ((panelHandle = LoadPanel(0, PANEL_FILE, MAIN_PANEL)) < 0)
        return -1;
    if ((panelSetting = LoadPanel(0, PANEL_FILE, SETTING_PANEL)) < 0)
        return -1;
    DisplayPanel(panelHandle);

    /* The control table must exist before Initialize_Setting writes through it. */
    Initialize_ControlID();
    Initialize_DATA();
    Initialize_Style_Table();
    Initialize_Setting();
    Initialize_Lumetra();

    RunUserInterface();

    Finish();
    DiscardPanel(panelHandle);
    return 0;
}
