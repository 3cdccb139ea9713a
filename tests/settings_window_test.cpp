// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window as a user works it: through its real controls, with
// clicks and keys, checking `setting`, the controls and the graph: once the
// window closes, the graph shows what `setting` holds.  Also how the window
// looks: pictures on the rings, the swatches' focus, its layout and size.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QSet>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

#include "menu_items.h"
#include "store_filler.h"
#include "viewer_fixture.h"

namespace {

class SettingsWindowTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        fillStore(3, 4, [](int c, int r) { return c * r; });
        Refresh_Graph_all();
    }

public:  /* for the tables of cases */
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

    /* Presses a colour control and picks `rgb` in the colour dialog; the
     * dialog's title is kept in dialogTitle. */
    void chooseColour(int id, int rgb)
    {
        WhenModal answer([this, rgb](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            if (dialog == nullptr) {
                ADD_FAILURE() << "expected the colour dialog";
                modal->close();
                return;
            }
            dialogTitle = dialog->windowTitle().toStdString();
            dialog->setCurrentColor(QColor::fromRgb(QRgb(rgb)));
            dialog->accept();
        });
        click(id);
    }

    /* A zoomed view, as the user leaves it. */
    void zoomIn()
    {
        graph()->xAxis->setRange(1, 2);
        graph()->yAxis->setRange(0.5, 1.5);
    }
    bool zoomed() const { return graph()->xAxis->range() == QCPRange(1, 2); }

    /* Chooses the next item of a ring with the keyboard. */
    void nextRingItem(int id) { QTest::keyClick(control(id), Qt::Key_Down); }

    int value(int id) const
    {
        int v = -1;
        GetCtrlVal(panelSetting, id, &v);
        return v;
    }

    unsigned drawnColour(int trace) const { return graph()->traceInfo(trace).rgb; }

    /* The picture of a ring's item as the ring shows it. */
    QImage picture(int ring, int item) const
    {
        auto *box = static_cast<QComboBox *>(control(ring));
        return box->itemIcon(item).pixmap(box->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32);
    }

    /* The colours of the pixels at least that opaque; a pure hue keeps its
     * colour on antialiased edges. */
    static QSet<QRgb> colours(const QImage &image, int alpha = 160)
    {
        QSet<QRgb> found;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) >= alpha) found.insert(image.pixel(x, y) & 0xffffff);
        return found;
    }

    std::string dialogTitle;
};

enum {
    ROW1_COLOUR = SETTING_ROW0_COLOR - SETTING_ROW_STEP,
    ROW1_POINT_STYLE = SETTING_ROW0_POINT_STYLE - SETTING_ROW_STEP,
    ROW1_PLOT_STYLE = SETTING_ROW0_PLOT_STYLE - SETTING_ROW_STEP,
    ROW1_LINE_STYLE = SETTING_ROW0_LINE_STYLE - SETTING_ROW_STEP,
    OK_BUTTON = SETTING_OK,
    CANCEL_BUTTON = SETTING_CANCEL,
    APPLY_BUTTON = SETTING_APPLY
};

} // namespace

/* The fields of two settings that differ, as "plot_style[3] 1 -> 2". */
static std::string differences(const Setting &before, const Setting &after)
{
    std::string out;
    auto compare = [&](const char *name, const int *a, const int *b, int count) {
        for (int i = 0; i < count; i++)
            if (a[i] != b[i])
                out += std::string(name) + "[" + std::to_string(i) + "] " + std::to_string(a[i]) + " -> "
                       + std::to_string(b[i]) + "; ";
    };
    compare("x_data", &before.x_data, &after.x_data, 1);
    compare("plot_style", before.plot_style, after.plot_style, MAX_COLUMNS);
    compare("point_style", before.point_style, after.point_style, MAX_COLUMNS);
    compare("line_style", before.line_style, after.line_style, MAX_COLUMNS);
    compare("color", before.color, after.color, MAX_COLUMNS);
    return out;
}

/* Each ring and the colour control of a row, worked as a user does, writes
 * its own field of its own row, and nothing else of `setting`. */
TEST_F(SettingsWindowTest, EachControlWritesItsOwnFieldOfItsOwnRowOnly)
{
    struct Control {
        const char *field;
        int (*id)(int row);
        int *(*in)(Setting &s, int row);
        bool colour;
    };
    const Control controls[] = {
        {"plot_style", [](int r) { return control_id.plot_style[r]; }, [](Setting &s, int r) { return &s.plot_style[r]; }, false},
        {"point_style", [](int r) { return control_id.point_style[r]; }, [](Setting &s, int r) { return &s.point_style[r]; }, false},
        {"line_style", [](int r) { return control_id.line_style[r]; }, [](Setting &s, int r) { return &s.line_style[r]; }, false},
        {"color", [](int r) { return control_id.color[r]; }, [](Setting &s, int r) { return &s.color[r]; }, true},
    };
    openSettings();
    for (int row : {0, 1, 9}) {
        for (const Control &c : controls) {
            SCOPED_TRACE(std::string(c.field) + ", row " + std::to_string(row));
            Setting before = setting;
            if (c.colour)
                chooseColour(c.id(row), 0x123456 + row);
            else
                nextRingItem(c.id(row));
            Setting expected = before;
            *c.in(expected, row) = c.colour ? 0x123456 + row : value(c.id(row));
            EXPECT_NE(*c.in(expected, row), *c.in(before, row)) << "the control did not change";
            EXPECT_EQ(differences(expected, setting), "");
        }
    }
}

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

/* Apply commits: Cancel goes back to what was applied last, and the graph
 * and the window agree on it. */
TEST_F(SettingsWindowTest, ApplyThenCancelGoesBackToWhatWasApplied)
{
    openSettings();
    chooseColour(ROW1_COLOUR, 0x112233);
    EXPECT_EQ(dialogTitle, "Colour of Trace 2");
    click(APPLY_BUTTON);
    EXPECT_TRUE(window()->isVisible());
    EXPECT_EQ(drawnColour(1), 0x112233u);

    chooseColour(ROW1_COLOUR, 0x445566);
    click(CANCEL_BUTTON);
    EXPECT_EQ(setting.color[1], 0x112233);
    EXPECT_EQ(value(ROW1_COLOUR), 0x112233);
    EXPECT_EQ(drawnColour(1), 0x112233u);

    openSettings();
    click(OK_BUTTON);
    EXPECT_EQ(drawnColour(1), 0x112233u) << "OK draws what the window showed";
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

/* A file opened while the window is shown draws with its unapplied
 * changes; Cancel takes them back, from the graph too. */
TEST_F(SettingsWindowTest, OpenWhileShownDrawsTheUnappliedChangesUntilCancel)
{
    struct Case {
        const char *close;
        std::function<void(SettingsWindowTest &)> act;
        unsigned drawn;
    };
    const Case cases[] = {
        {"Cancel", [](SettingsWindowTest &t) { t.click(CANCEL_BUTTON); }, 0x0000FFu},
        {"the close box", [](SettingsWindowTest &t) { t.window()->close(); }, 0x0000FFu},
        {"OK", [](SettingsWindowTest &t) { t.click(OK_BUTTON); }, 0x112233u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.close);
        setting.color[1] = 0x0000FF;
        Refresh_Graph_all();
        openSettings();
        chooseColour(ROW1_COLOUR, 0x112233);
        ASSERT_EQ(Open(writeFile("two.dat", "1 2\n3 4\n").c_str()), 1);
        EXPECT_EQ(drawnColour(1), 0x112233u);
        EXPECT_TRUE(window()->isVisible());
        c.act(*this);
        EXPECT_FALSE(window()->isVisible());
        EXPECT_EQ(unsigned(setting.color[1]), c.drawn);
        EXPECT_EQ(drawnColour(1), c.drawn);
    }
}

/* Apply and OK keep the user's zoom while the data drawn stays the same;
 * a change of X-data mode or a new file goes to the full view. */
TEST_F(SettingsWindowTest, TheViewStaysWhileTheDataDrawnIsTheSame)
{
    struct Case {
        const char *what;
        std::function<void(SettingsWindowTest &)> act;
        bool keeps;
    };
    const Case cases[] = {
        {"a colour, Apply", [](SettingsWindowTest &t) { t.chooseColour(ROW1_COLOUR, 0x112233); t.click(APPLY_BUTTON); },
         true},
        {"styles, OK", [](SettingsWindowTest &t) {
             t.nextRingItem(ROW1_PLOT_STYLE);
             t.nextRingItem(ROW1_LINE_STYLE);
             t.click(OK_BUTTON);
         }, true},
        {"X data, Apply", [](SettingsWindowTest &t) { t.click(SETTING_XDATA); t.click(APPLY_BUTTON); }, false},
        {"a new file", [](SettingsWindowTest &t) { Open(t.writeFile("new.dat", "5 6 7\n8 9 10\n").c_str()); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        openSettings();
        zoomIn();
        c.act(*this);
        EXPECT_EQ(zoomed(), c.keeps);
        click(CANCEL_BUTTON);
    }
}

/* The main window's keys work while the settings window has the focus. */
TEST_F(SettingsWindowTest, TheMainWindowsKeysWorkFromTheSettingsWindow)
{
    openSettings();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    bool asked = false;
    WhenModal answer([&asked](QWidget *modal) {
        asked = qobject_cast<QFileDialog *>(modal) != nullptr;
        static_cast<QDialog *>(modal)->reject();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(asked) << "Ctrl+O showed no file dialog";
}

/* File > Setting while the window is open behind the main window brings it
 * to the front with the keys: what the user types next goes to it. */
TEST_F(SettingsWindowTest, SettingAgainBringsTheOpenWindowForward)
{
    openSettings();
    QWidget *main = PanelWidget(panelHandle);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QAction *file = nullptr;
    for (QMenuBar *bar : main->findChildren<QMenuBar *>())
        for (QAction *item : bar->actions())
            if (item->text().remove('&') == "File") file = item;
    ASSERT_NE(file, nullptr);
    QAction *setting = menuItem(file->menu(), "Setting");
    ASSERT_NE(setting, nullptr);
    setting->trigger();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window()));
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

/* Each ring item shows its style in the row's colour; the dotted marks
 * differ from the plain ones, and the pictures follow a new colour. */
TEST_F(SettingsWindowTest, RingItemsShowTheirStyleInTheRowsColour)
{
    openSettings();
    for (int ring : {ROW1_PLOT_STYLE, ROW1_POINT_STYLE, ROW1_LINE_STYLE}) {
        SCOPED_TRACE(ring);
        auto *box = static_cast<QComboBox *>(control(ring));
        for (int item = 0; item < box->count(); ++item) {
            const bool noPoint = ring == ROW1_POINT_STYLE && item == POINT_NONE;
            EXPECT_EQ(colours(picture(ring, item)), noPoint ? QSet<QRgb>{} : QSet<QRgb>{0x0000FF}) << item;
            for (int other = 0; other < item; ++other)
                EXPECT_NE(picture(ring, item), picture(ring, other))
                    << item << " looks like " << other;
        }
    }
    chooseColour(ROW1_COLOUR, 0x112233);
    EXPECT_EQ(colours(picture(ROW1_POINT_STYLE, 13), 255), QSet<QRgb>{0x112233});
}

/* The pictures are drawn for the window on screen: a colour written into a
 * row while the window is closed (File > Setting shows `setting` as it is
 * before the window opens) is the colour of every picture when it opens. */
TEST_F(SettingsWindowTest, RingPicturesTakeAColourWrittenWhileTheWindowWasClosed)
{
    openSettings();
    click(OK_BUTTON);
    ASSERT_FALSE(window()->isVisible());
    setting.color[1] = 0x00FF00;
    openSettings();
    for (int ring : {ROW1_PLOT_STYLE, ROW1_POINT_STYLE, ROW1_LINE_STYLE}) {
        auto *box = static_cast<QComboBox *>(control(ring));
        for (int item = 0; item < box->count(); ++item) {
            const bool noPoint = ring == ROW1_POINT_STYLE && item == POINT_NONE;
            EXPECT_EQ(colours(picture(ring, item)), noPoint ? QSet<QRgb>{} : QSet<QRgb>{0x00FF00})
                << "ring " << ring << " item " << item;
        }
    }
}

/* A window shown by its own show(), as a caller of the Qt face may, and not
 * by DisplayPanel, has its pictures too, shown at their own size. */
TEST_F(SettingsWindowTest, RingPicturesShowWhenTheWindowIsShownByQt)
{
    window()->show();
    for (int ring : {ROW1_PLOT_STYLE, ROW1_POINT_STYLE, ROW1_LINE_STYLE}) {
        auto *box = static_cast<QComboBox *>(control(ring));
        EXPECT_EQ(box->iconSize(), box->itemIcon(0).availableSizes().value(0)) << ring;
        EXPECT_EQ(colours(picture(ring, 0)), QSet<QRgb>{0x0000FF}) << ring;
    }
}

TEST_F(SettingsWindowTest, AColourSwatchShowsTheFocus)
{
    openSettings();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    control(OK_BUTTON)->setFocus();
    const QImage unfocused = control(ROW1_COLOUR)->grab().toImage();
    control(ROW1_COLOUR)->setFocus();
    EXPECT_NE(control(ROW1_COLOUR)->grab().toImage(), unfocused);
}

/* Space on a colour swatch opens the colour dialog; Return there is OK, as
 * on every other control of the window, and opens nothing. */
TEST_F(SettingsWindowTest, ReturnOnAColourSwatchMeansOkAndSpaceOpensTheColourDialog)
{
    openSettings();
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    int colourDialogs = 0;
    {
        WhenModal answer([&](QWidget *modal) {
            colourDialogs += qobject_cast<QColorDialog *>(modal) != nullptr;
            static_cast<QDialog *>(modal)->reject();
        });
        control(ROW1_COLOUR)->setFocus();
        QTest::keyClick(control(ROW1_COLOUR), Qt::Key_Space);
    }
    EXPECT_EQ(colourDialogs, 1) << "Space";
    ASSERT_TRUE(window()->isVisible());

    const int before = setting.point_style[1];
    nextRingItem(ROW1_POINT_STYLE);
    const int chosen = setting.point_style[1];
    ASSERT_NE(chosen, before);
    control(ROW1_COLOUR)->setFocus();
    WhenModal none([&](QWidget *modal) {
        ++colourDialogs;
        static_cast<QDialog *>(modal)->reject();
    });
    QTest::keyClick(control(ROW1_COLOUR), Qt::Key_Return);
    EXPECT_EQ(colourDialogs, 1) << "Return opened a dialog";
    EXPECT_FALSE(window()->isVisible()) << "Return closes the window as OK does";
    EXPECT_EQ(setting.point_style[1], chosen) << "and keeps the change";
}

/* The style boxes are as wide as their longest text and picture; the window
 * may still be made small enough for a 640x480 screen. */
TEST_F(SettingsWindowTest, TheStyleBoxesShowTheirLongestTextAndTheWindowFitsASmallScreen)
{
    openSettings();
    QCoreApplication::processEvents();
    for (int id : {ROW1_PLOT_STYLE, ROW1_POINT_STYLE, ROW1_LINE_STYLE}) {
        SCOPED_TRACE(id);
        auto *box = static_cast<QComboBox *>(control(id));
        int longest = 0;
        for (int item = 0; item < box->count(); ++item)
            longest = std::max(longest, box->fontMetrics().horizontalAdvance(box->itemText(item)));
        EXPECT_GE(box->sizeHint().width(), longest + box->iconSize().width());
        EXPECT_GE(box->width(), box->sizeHint().width()) << "the screen has room";
    }
    const QSize least = window()->minimumSizeHint().expandedTo(window()->minimumSize());
    EXPECT_LE(least.width(), 640 - 16);
    EXPECT_LE(least.height(), 480 - 48);
}

/* A larger window keeps the headings right above their rows, and its first
 * size fits the screen, as the main window's does. */
TEST_F(SettingsWindowTest, HeadingsStayWithTheirRowsAndWindowsFitTheScreen)
{
    openSettings();
    QCoreApplication::processEvents();
    for (QWidget *w : {PanelWidget(panelHandle), window()}) {
        const QRect screen = w->screen()->availableGeometry();
        EXPECT_LE(w->width(), screen.width());
        EXPECT_LE(w->height(), screen.height());
    }
    const QWidget *heading = window()->findChild<QLabel *>("control56");
    ASSERT_NE(heading, nullptr);
    auto gap = [&] { return control(SETTING_ROW0_PLOT_STYLE)->y() - (heading->y() + heading->height()); };
    auto left = [&] { return control(SETTING_ROW0_PLOT_STYLE)->x() - heading->x(); };
    const int before = gap(), leftBefore = left();
    window()->resize(window()->size() * 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(gap(), before);
    EXPECT_EQ(left(), leftBefore);
}

/* Each row's heading names its trace as the legend does, from the moment the
 * window opens (File > Setting, by the keys) and while another file is opened
 * with the window shown; a file that cannot be opened changes no name; a long
 * name is cut, whole in its tooltip. */
TEST_F(SettingsWindowTest, TheRowsAreNamedAsTheLegendNamesTheTraces)
{
    auto headings = [this] {
        QStringList texts;
        for (int r = 0; r < MAX_COLUMNS; r++)
            texts << static_cast<QLabel *>(control(SETTING_ROW0_HEADING + r))->text();
        return texts;
    };
    auto legendNames = [this] {
        QStringList names;
        for (int t = 0; t < graph()->traceCount(); t++)
            names << graph()->traceName(t);
        return names;
    };
    const QStringList plain = {"Trace 1", "Trace 2", "Trace 3", "Trace 4", "Trace 5",
                               "Trace 6", "Trace 7", "Trace 8", "Trace 9", "Trace 10"};
    ASSERT_EQ(Open(writeFile("heading.dat", "day min max\n1 -2 6\n2 -1 7\n").c_str()), 1);
    QWidget *main = PanelWidget(panelHandle);
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_F, Qt::AltModifier);
    auto *fileMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(fileMenu, nullptr) << "Alt+F opened no menu";
    QTest::keyClick(fileMenu, Qt::Key_S);
    ASSERT_TRUE(QTest::qWaitFor([this] { return window()->isVisible(); }, 2000)) << "File > Setting showed nothing";
    EXPECT_EQ(headings(), (QStringList{"Trace 1: day", "Trace 2: min", "Trace 3: max"} + plain.mid(3)));
    EXPECT_EQ(legendNames(), headings().mid(0, 3));

    ASSERT_EQ(Open(writeFile("plain.dat", "1 2\n3 4\n").c_str()), 1);
    EXPECT_EQ(headings(), plain) << "the shown window follows the file opened";
    ASSERT_EQ(Open(writeFile("other.dat", "t level\n0 1\n1 2\n").c_str()), 1);
    EXPECT_EQ(Open(dir.file("gone.dat").c_str()), 0);
    EXPECT_EQ(headings(), (QStringList{"Trace 1: t", "Trace 2: level"} + plain.mid(2)));

    /* A long word would widen the names' column and squeeze the rings: the
     * heading is cut, whole in its tooltip. */
    ASSERT_EQ(Open(writeFile("long.dat", "elapsed_time_in_milliseconds_x value\n1 2\n").c_str()), 1);
    auto *first = static_cast<QLabel *>(control(SETTING_ROW0_HEADING));
    EXPECT_TRUE(first->text().startsWith("Trace 1: elapsed")) << first->text().toStdString();
    EXPECT_TRUE(first->text().endsWith(u'\u2026'));
    EXPECT_EQ(first->toolTip(), "Trace 1: elapsed_time_in_milliseconds_x");
    EXPECT_LE(first->sizeHint().width(), first->fontMetrics().averageCharWidth() * 26);
    EXPECT_EQ(headings()[1], "Trace 2: value");
    EXPECT_EQ(static_cast<QLabel *>(control(SETTING_ROW0_HEADING + 1))->toolTip(), "") << "whole: no tooltip";
    click(CANCEL_BUTTON);
}

/* With X data ticked and applied, a logger's Unix times on x make the status
 * line suggest the graph's Time axis, once per file: Apply again does not
 * repeat it, X data unticked takes it back, and ticked again for the same
 * file it is not made again.  A file opened with X data on gets it at once. */
TEST_F(SettingsWindowTest, UnixTimesOnXSuggestTheTimeAxisOncePerFile)
{
    const QString suggestion = "x looks like seconds since 1970: right-click > Time axis";
    auto suggestions = [this, &suggestion] { return QString::fromStdString(statusText()).count(suggestion); };
    ASSERT_EQ(Open(TEST_DATA_DIR "/logger_unix_time.dat"), 1);
    EXPECT_EQ(suggestions(), 0) << "x is the row number";

    openSettings();
    click(SETTING_XDATA);
    EXPECT_EQ(suggestions(), 0) << "not drawn yet";
    click(APPLY_BUTTON);
    EXPECT_EQ(suggestions(), 1) << statusText();
    EXPECT_TRUE(QString::fromStdString(statusText()).startsWith("logger_unix_time.dat: 120 rows x 3 columns"));
    click(APPLY_BUTTON);
    EXPECT_EQ(suggestions(), 1) << "once";
    click(SETTING_XDATA);
    click(APPLY_BUTTON);
    EXPECT_EQ(suggestions(), 0) << "taken back with X data";
    EXPECT_EQ(statusText(), "logger_unix_time.dat: 120 rows x 3 columns");
    click(SETTING_XDATA);
    click(APPLY_BUTTON);
    EXPECT_EQ(suggestions(), 0) << "made once for this file";

    ASSERT_EQ(Open(TEST_DATA_DIR "/logger_unix_time.dat"), 1);
    EXPECT_EQ(suggestions(), 1) << "a file opened with X data on";
    ASSERT_EQ(Open(writeFile("plain.dat", "1 2\n3 4\n").c_str()), 1);
    EXPECT_EQ(suggestions(), 0);
    click(CANCEL_BUTTON);
}

/* The Time axis suggested is taken back once the user switches the Time axis
 * on in the graph's menu, and not made again for the file when it goes off. */
TEST_F(SettingsWindowTest, TheTimeAxisSuggestionGoesOnceTheTimeAxisIsOn)
{
    const QString suggestion = "x looks like seconds since 1970: right-click > Time axis";
    auto suggestions = [this, &suggestion] { return QString::fromStdString(statusText()).count(suggestion); };
    openSettings();
    click(SETTING_XDATA);
    click(OK_BUTTON);
    ASSERT_EQ(Open(TEST_DATA_DIR "/logger_unix_time.dat"), 1);
    ASSERT_EQ(suggestions(), 1);
    chooseFromGraphMenu(*graph(), "Time axis");
    ASSERT_TRUE(graph()->timeAxis());
    EXPECT_EQ(statusText(), "logger_unix_time.dat: 120 rows x 3 columns") << "taken";
    chooseFromGraphMenu(*graph(), "Time axis");
    ASSERT_FALSE(graph()->timeAxis());
    EXPECT_EQ(suggestions(), 0) << "made once for this file";
}

/* With X data off, a first column that rises over every row makes the status
 * line suggest X data, once per file: X data applied takes it back, and off
 * again for the same file it is not made again.  Another file may have it. */
TEST_F(SettingsWindowTest, ASteadyFirstColumnSuggestsXDataUntilItIsOn)
{
    const QString suggestion = "column 1 looks like x: File > Setting > X data draws the others against it";
    auto suggestions = [this, &suggestion] { return QString::fromStdString(statusText()).count(suggestion); };
    const std::string path = writeFile("nm.dat", "X_AXIS_NAME=Wavelength [nm]\n400 0.1\n401 0.5\n402 0.2\n");
    ASSERT_EQ(Open(path.c_str()), 1);
    EXPECT_EQ(suggestions(), 1) << statusText();

    openSettings();
    click(SETTING_XDATA);
    EXPECT_EQ(suggestions(), 1) << "not drawn yet";
    click(APPLY_BUTTON);
    EXPECT_EQ(suggestions(), 0) << "taken back with X data on";
    EXPECT_EQ(statusText(), "nm.dat: 3 rows x 2 columns");
    click(SETTING_XDATA);
    click(APPLY_BUTTON);
    EXPECT_EQ(suggestions(), 0) << "made once for this file";

    ASSERT_EQ(Open(path.c_str()), 1);
    EXPECT_EQ(suggestions(), 1) << "the file opened again";
    click(CANCEL_BUTTON);
}
