// SPDX-License-Identifier: GPL-3.0-or-later
// The graph engine's tests need an application object and nothing of the
// toolkit: offscreen unless a platform is asked for.
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
