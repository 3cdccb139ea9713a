// SPDX-License-Identifier: GPL-3.0-or-later
// One whole session as a user has it, driven through the real menu and
// buttons: start-up as main does it, Open through the file dialog, Setting,
// Cancel, Exit, then shutdown as main does it.  In every build it checks that
// the session runs to its end; scripts/leak-check.sh runs it alone in the
// sanitizer build with LeakSanitizer on, so that anything our code leaves
// unfreed at exit is reported.
#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "graph_control.h"
#include "lumetra2.h"
#include "toolkit_qt.h"
#include "modal_dialogs.h"

namespace {

QAction *menuItem(int panel, const QString &text)
{
    QMenuBar *bar = PanelMenuBar(panel);
    if (bar == nullptr)
        return nullptr;
    for (QAction *top : bar->actions())
        if (QMenu *menu = top->menu())
            for (QAction *item : menu->actions())
                if (item->text() == text)
                    return item;
    return nullptr;
}

} // namespace

TEST(ExitLeak, StartOpenSettingCancelExit)
{
    ASSERT_TRUE(Start_viewer(true));

    QAction *open = menuItem(panelHandle, "&Open...");
    QAction *settingItem = menuItem(panelHandle, "&Setting...");
    QAction *exitItem = menuItem(panelHandle, "E&xit");
    ASSERT_TRUE(open && settingItem && exitItem);
    auto *cancel = qobject_cast<QPushButton *>(CtrlWidget(panelSetting, SETTING_CANCEL));
    ASSERT_NE(cancel, nullptr);

    int points = -1;
    bool settingsShown = false, settingsHiddenAgain = false;
    QTimer::singleShot(0, [&] {
        WhenModal choose([](QWidget *modal) { typePathIntoFileDialog(modal, EXAMPLES_DIR "/sines.dat"); });
        open->trigger();   /* returns once the dialog is closed and the file read */
        points = data.num_points;
        settingItem->trigger();
        settingsShown = PanelWidget(panelSetting)->isVisible();
        cancel->click();
        settingsHiddenAgain = !PanelWidget(panelSetting)->isVisible();
        exitItem->trigger();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        ADD_FAILURE() << "the session did not end within 30 s";
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
        QuitUserInterface(0);
    });
    watchdog.start(30000);
    RunUserInterface();
    watchdog.stop();

    Stop_viewer();

    EXPECT_GT(points, 0) << "the file chosen in the dialog was not read";
    EXPECT_TRUE(settingsShown);
    EXPECT_TRUE(settingsHiddenAgain);
}
