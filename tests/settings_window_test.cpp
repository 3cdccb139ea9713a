// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window as a user works it: through its real controls, with
// clicks and keys, checking `setting`, the controls and the graph.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include "viewer_fixture.h"

namespace {

class SettingsWindowTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        data.num_columns = 3;
        data.num_points = 4;
        for (int c = 0; c < 3; c++)
            for (int r = 0; r < 4; r++)
                data.column[c][r] = c * r;
        Refresh_Graph_all();
    }

    QWidget *window() const { return PanelWidget(panelSetting); }
    QWidget *control(int id) const { return CtrlWidget(panelSetting, id); }

    void openSettings()
    {
        mnuSetting(0, 0, nullptr, panelHandle);
        ASSERT_TRUE(window()->isVisible());
    }

    void click(int id)
    {
        QWidget *widget = control(id);
        // A check box takes clicks on its box and text only, at its left.
        QPoint where = qobject_cast<QCheckBox *>(widget) ? QPoint(8, widget->height() / 2)
                                                         : widget->rect().center();
        QTest::mouseClick(widget, Qt::LeftButton, {}, where);
    }

    /* Presses a colour control and picks `rgb` in the colour dialog. */
    void chooseColour(int id, int rgb)
    {
        WhenModal answer([rgb](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "expected the colour dialog";
                modal->close();
                return;
            }
            dialog->setCurrentColor(QColor::fromRgb(QRgb(rgb)));
            dialog->accept();
        });
        click(id);
    }

    /* Chooses the next item of a ring with the keyboard. */
    void nextRingItem(int id) { QTest::keyClick(control(id), Qt::Key_Down); }

    int value(int id) const
    {
        int v = -1;
        GetCtrlVal(panelSetting, id, &v);
        return v;
    }

    unsigned drawnColour(int trace) const { return graph()->traceInfo(trace).rgb; }
};

enum {
    ROW1_COLOUR = SETTING_ROW0_COLOR - SETTING_ROW_STEP,
    ROW1_POINT_STYLE = SETTING_ROW0_POINT_STYLE - SETTING_ROW_STEP,
    OK_BUTTON = SETTING_OK,
    CANCEL_BUTTON = SETTING_CANCEL,
    APPLY_BUTTON = SETTING_APPLY
};

} // namespace

TEST_F(SettingsWindowTest, ColourChangeThenCancelLeavesEverythingAsItWas)
{
    openSettings();
    chooseColour(ROW1_COLOUR, 0x112233);
    EXPECT_EQ(setting.color[1], 0x112233) << "a change is written at once";
    EXPECT_EQ(drawnColour(1), 0x0000FFu) << "but drawn only on Apply or OK";

    click(CANCEL_BUTTON);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(setting.color[1], 0x0000FF);
    EXPECT_EQ(value(ROW1_COLOUR), 0x0000FF);
    EXPECT_EQ(drawnColour(1), 0x0000FFu);
}

TEST_F(SettingsWindowTest, ApplyThenCancelKeepsTheAppliedGraph)
{
    openSettings();
    chooseColour(ROW1_COLOUR, 0x112233);
    click(APPLY_BUTTON);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(drawnColour(1), 0x112233u);

    click(CANCEL_BUTTON);
    EXPECT_EQ(setting.color[1], 0x0000FF);
    EXPECT_EQ(value(ROW1_COLOUR), 0x0000FF);
    EXPECT_EQ(drawnColour(1), 0x112233u) << "Cancel does not redraw";
}

TEST_F(SettingsWindowTest, CloseBoxActsAsCancel)
{
    openSettings();
    nextRingItem(ROW1_POINT_STYLE);
    EXPECT_EQ(setting.point_style[1], 13);
    window()->close();
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(setting.point_style[1], 12);
    EXPECT_EQ(value(ROW1_POINT_STYLE), DEFAULT_POINT_STYLE);
}

TEST_F(SettingsWindowTest, XDataTickedThenCancelled)
{
    openSettings();
    click(SETTING_XDATA);
    EXPECT_EQ(setting.x_data, 1);
    EXPECT_FALSE(control(39)->isEnabled()) << "row 0 dims at once";
    EXPECT_FALSE(graph()->traceInfo(0).hasX) << "the graph waits for Apply";

    click(CANCEL_BUTTON);
    EXPECT_EQ(setting.x_data, 0);
    EXPECT_FALSE(static_cast<QCheckBox *>(control(SETTING_XDATA))->isChecked());
    EXPECT_TRUE(control(39)->isEnabled());
    EXPECT_TRUE(control(SETTING_ROW0_HEADING)->isEnabled());
    EXPECT_EQ(graph()->traceCount(), 3);
    EXPECT_FALSE(graph()->traceInfo(0).hasX);
}

TEST_F(SettingsWindowTest, XDataAppliedSwitchesTheGraph)
{
    openSettings();
    click(SETTING_XDATA);
    click(APPLY_BUTTON);
    ASSERT_EQ(graph()->traceCount(), 2);
    EXPECT_TRUE(graph()->traceInfo(0).hasX);
    EXPECT_EQ(drawnColour(0), unsigned(setting.color[1]));
}

TEST_F(SettingsWindowTest, SecondSettingTakesANewSnapshot)
{
    openSettings();
    chooseColour(ROW1_COLOUR, 0x112233);
    openSettings();
    chooseColour(ROW1_COLOUR, 0x445566);
    click(CANCEL_BUTTON);
    EXPECT_EQ(setting.color[1], 0x112233);
    EXPECT_EQ(value(ROW1_COLOUR), 0x112233);
}

TEST_F(SettingsWindowTest, OpenWhileShownDrawsTheUnappliedChanges)
{
    openSettings();
    chooseColour(ROW1_COLOUR, 0x112233);
    ASSERT_EQ(Open(writeFile("two.dat", "1 2\n3 4\n").c_str()), 1);
    EXPECT_EQ(drawnColour(1), 0x112233u);
    EXPECT_TRUE(window()->isVisible());
}

TEST_F(SettingsWindowTest, ReturnPressesOkAndEscapeCancels)
{
    openSettings();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));

    chooseColour(ROW1_COLOUR, 0x112233);
    QTest::keyClick(window(), Qt::Key_Return);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(drawnColour(1), 0x112233u);

    openSettings();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    nextRingItem(ROW1_POINT_STYLE);
    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_FALSE(window()->isVisible());
    EXPECT_EQ(setting.point_style[1], 12);
}
