// SPDX-License-Identifier: GPL-3.0-or-later
// Lumetra2 writes no file and keeps nothing between runs, though Qt's dialogs
// would: the file dialog its history, last folder and layout, the colour
// dialog its custom colours.  A whole session, with the user's folders pointed
// into an empty one, must leave that folder empty.  (tests/e2e/run.sh checks
// the same of the real program, start to exit.)
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "viewer_fixture.h"

namespace {

namespace fs = std::filesystem;

/* Sets environment variables for as long as it lives, then puts them back. */
class EnvironmentOverride {
public:
    void set(const char *name, const std::string &value)
    {
        const char *before = getenv(name);
        saved_.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
        setenv(name, value.c_str(), 1);
    }
    ~EnvironmentOverride()
    {
        for (const auto &[name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char *, std::optional<std::string>>> saved_;
};

/* Everything under a folder, for the message when it is not empty. */
std::string contentsOf(const fs::path &folder)
{
    std::string listing;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        listing += " " + entry.path().string();
    return listing;
}

/* The colour dialog as a user changes it: the colour is added to the custom
 * colours, then chosen. */
void addCustomColourAndChoose(QColorDialog *dialog)
{
    dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text().contains("Custom"))
            button->click();
    dialog->accept();
}

}  // namespace

TEST_F(ViewerTest, AWholeSessionWritesNothingIntoTheUsersFolders)
{
    TempFolder home;
    EnvironmentOverride environment;
    environment.set("HOME", home.path());
    environment.set("XDG_CONFIG_HOME", home.file(".config"));
    environment.set("XDG_CACHE_HOME", home.file(".cache"));
    environment.set("XDG_DATA_HOME", home.file(".local/share"));
    const std::string path = writeFile("run.dat", "X_AXIS_NAME=t\n1 2\n3 4\n");

    bool colourChosen = false;
    WhenModal answer([&](QWidget *modal) {
        if (auto *colours = qobject_cast<QColorDialog *>(modal)) {
            addCustomColourAndChoose(colours);
            colourChosen = true;
        } else {
            typePathIntoFileDialog(modal, path);
        }
    }, WhenModal::Each);
    QTimer::singleShot(0, [] {
        mnuOpen(0, 0, nullptr, panelHandle);
        mnuSetting(0, 0, nullptr, panelHandle);
        static_cast<QPushButton *>(CtrlWidget(panelSetting, SETTING_ROW0_COLOR))->click();
        cmdOK(panelSetting, SETTING_OK, EVENT_COMMIT, nullptr, 0, 0);
        mnuExit(0, 0, nullptr, panelHandle);
    });
    RunUserInterface();

    EXPECT_STREQ(status.x_axis_name, "t") << "the file was opened";
    EXPECT_TRUE(colourChosen);
    EXPECT_EQ(unsigned(setting.color[0]), 0x123456u);
    EXPECT_EQ(QColorDialog::customColor(0), QColor(0x12, 0x34, 0x56)) << "kept for the run";
    EXPECT_TRUE(fs::is_empty(home.path())) << "written:" << contentsOf(home.path());
}
