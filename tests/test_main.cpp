// SPDX-License-Identifier: GPL-3.0-or-later
// One application object for the whole test program, offscreen unless a
// platform is asked for, made by the toolkit as the viewer makes it.
#include <gtest/gtest.h>
#include <QByteArray>
#include <QtGlobal>

#include "lumetra2.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    if (InitToolkit(&lumetra2_program, argv, lumetra2_callbacks) == 0)
        return 1;
    return RUN_ALL_TESTS();
}
