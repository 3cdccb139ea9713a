// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * main.cpp - Lumetra2 starts here: start-up in a fixed order, the event loop,
 * then shutdown.  Everything it calls lives in the lumetra2_core library.
 */
#include "lumetra2.h"

int main(int argc, char *argv[])
{
    (void)argc;
    if (InitToolkit(&lumetra2_program, argv, lumetra2_callbacks) == 0)
        return -1;
    Report_unused_arguments(argv);
    if (!Start_viewer(true))
        return -1;

    RunUserInterface();
    Stop_viewer();
    return 0;
}
