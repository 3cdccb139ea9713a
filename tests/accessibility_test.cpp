// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader meets in the viewer, read through Qt's own
// accessibility interfaces as its AT-SPI bridge reads them, and the paths a
// user without a mouse takes: Tab, F10, the menu key, Space on a control.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>
#include <vector>

#include "graph_colour_words.h"
#include "heard_events.h"
#include "settle.h"
#include "store_filler.h"
#include "viewer_fixture.h"

namespace {

const int ROW_STEP = SETTING_ROW_STEP, TRACE2 = 1;

int rowControl(int row0Id, int row) { return row0Id - ROW_STEP * row; }

class AccessibilityTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        fillStore(3, 4, [](int c, int r) { return c * r; });
        Refresh_Graph_all();
    }

public:
    static QAccessibleInterface *reader(QWidget *widget) { return QAccessible::queryAccessibleInterface(widget); }
    static std::string name(QWidget *widget) { return reader(widget)->text(QAccessible::Name).toStdString(); }
    static std::string description(QWidget *widget)
    {
        return reader(widget)->text(QAccessible::Description).toStdString();
    }
    QWidget *setting(int id) const { return CtrlWidget(panelSetting, id); }
    QWidget *mainWindow() const { return PanelWidget(panelHandle); }
    QWidget *statusLine() const { return CtrlWidget(panelHandle, MAIN_STATUS); }

    /* Where a key goes: the focus, or the active window when nothing in it has the focus. */
    static QWidget *focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }

    void activate(QWidget *window)
    {
        QCoreApplication::processEvents();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void openSettingsByKeys()
    {
        activate(mainWindow());
        QTest::keyClick(focused(), Qt::Key_F10);
        QMenu *file = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        ASSERT_NE(file, nullptr) << "F10 opened no menu";
        QTest::keyClick(file, Qt::Key_S);  // &Setting...
        settle();
        ASSERT_TRUE(PanelWidget(panelSetting)->isVisible());
        activate(PanelWidget(panelSetting));
    }
};

}  // namespace

/* Each control of both windows, by what it is for, as the reader names it. */
TEST_F(AccessibilityTest, EveryControlIsNamedByWhatItIsFor)
{
    struct Case {
        const char *what;
        std::function<QWidget *(const AccessibilityTest &)> widget;
        QAccessible::Role role;
        const char *name;
    };
    const Case cases[] = {
        {"trace 2's plot style", [](auto &t) { return t.setting(rowControl(SETTING_ROW0_PLOT_STYLE, TRACE2)); },
         QAccessible::ComboBox, "Trace 2 plot style"},
        {"trace 2's marker", [](auto &t) { return t.setting(rowControl(SETTING_ROW0_POINT_STYLE, TRACE2)); },
         QAccessible::ComboBox, "Trace 2 marker"},
        {"trace 2's line style", [](auto &t) { return t.setting(rowControl(SETTING_ROW0_LINE_STYLE, TRACE2)); },
         QAccessible::ComboBox, "Trace 2 line style"},
        {"trace 2's colour", [](auto &t) { return t.setting(rowControl(SETTING_ROW0_COLOR, TRACE2)); },
         QAccessible::Button, "Trace 2 colour: blue"},
        {"trace 1's colour", [](auto &t) { return t.setting(SETTING_ROW0_COLOR); }, QAccessible::Button,
         "Trace 1 colour: red"},
        {"trace 10's marker", [](auto &t) { return t.setting(rowControl(SETTING_ROW0_POINT_STYLE, 9)); },
         QAccessible::ComboBox, "Trace 10 marker"},
        {"trace 10's colour", [](auto &t) { return t.setting(rowControl(SETTING_ROW0_COLOR, 9)); },
         QAccessible::Button, "Trace 10 colour: teal"},
        {"the X data box", [](auto &t) { return t.setting(SETTING_XDATA); }, QAccessible::CheckBox,
         "X data (first column is x)"},
        {"OK", [](auto &t) { return t.setting(SETTING_OK); }, QAccessible::Button, "OK"},
        {"Cancel", [](auto &t) { return t.setting(SETTING_CANCEL); }, QAccessible::Button, "Cancel"},
        {"Apply", [](auto &t) { return t.setting(SETTING_APPLY); }, QAccessible::Button, "Apply"},
        {"the graph", [](auto &t) { return static_cast<QWidget *>(t.graph()); }, QAccessible::Chart, "Graph"},
        {"the settings window", [](auto &) { return PanelWidget(panelSetting); }, QAccessible::Dialog,
         "Lumetra2 Settings"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QWidget *widget = c.widget(*this);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(reader(widget)->role(), c.role);
        EXPECT_EQ(name(widget), c.name);
    }
}

/* The colour is told in words and in hex, and follows a new colour; a row
 * whose heading carries a word from the file keeps the short name and
 * tells the heading in the description. */
TEST_F(AccessibilityTest, ColourAndHeadingFollowTheRow)
{
    QWidget *colour = setting(rowControl(SETTING_ROW0_COLOR, TRACE2));
    QWidget *marker = setting(rowControl(SETTING_ROW0_POINT_STYLE, TRACE2));
    EXPECT_EQ(description(colour), "#0000FF");
    ASSERT_EQ(SetCtrlVal(panelSetting, rowControl(SETTING_ROW0_COLOR, TRACE2), 0xFF8800), 0);
    EXPECT_EQ(name(colour), "Trace 2 colour: orange");
    EXPECT_EQ(description(colour), "#FF8800");

    ASSERT_EQ(SetCtrlVal(panelSetting, SETTING_ROW0_HEADING + TRACE2, "Trace 2: min"), 0);
    EXPECT_EQ(name(marker), "Trace 2 marker");
    EXPECT_EQ(description(marker), "Trace 2: min");
    EXPECT_EQ(name(colour), "Trace 2 colour: orange");
    EXPECT_EQ(description(colour), "#FF8800; Trace 2: min");
}

TEST(ColourWords, NearestNameOfTheList)
{
    struct Case {
        unsigned rgb;
        const char *word;
    };
    const Case cases[] = {
        {0xFF0000, "red"},   {0x0000FF, "blue"},      {0x00FF00, "green"},      {0x800000, "dark red"},
        {0x000080, "dark blue"}, {0x008080, "teal"},  {0xFFFF00, "yellow"},     {0xF0F0F0, "white"},
        {0x101010, "black"}, {0x7F7F80, "grey"},      {0xE07010, "orange"},     {0x1F77B4, "teal"},
        {0xD62728, "red"},   {0x9467BD, "purple"},    {0xFFC0CB, "pink"},       {0x2CA02C, "dark green"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(graph::colourWord(c.rgb).toStdString(), c.word) << graph::colourHex(c.rgb).toStdString();
}

/* The graph says what it shows, and tells the reader when that changes. */
TEST_F(AccessibilityTest, GraphDescribesItsTracesAndTellsAChange)
{
    HeardEvents heard;
    settle(graph());
    const std::string before = description(graph());
    EXPECT_NE(before.find("3 traces: Trace 1 (red), Trace 2 (blue), Trace 3 (green)"), std::string::npos) << before;
    EXPECT_NE(before.find("x from"), std::string::npos) << before;
    const int told = heard.count(QAccessible::DescriptionChanged, graph());
    graph()->setFocus();
    QTest::keyClick(graph(), Qt::Key_Plus);
    settle(graph());
    EXPECT_NE(description(graph()), before);
    EXPECT_GT(heard.count(QAccessible::DescriptionChanged, graph()), told);

    DeleteGraphPlot(panelHandle, MAIN_GRAPH, ALL_PLOTS, 1);
    EXPECT_EQ(description(graph()), "File > Open (Ctrl+O) to view a data file");
    SetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_GRAPH_TITLE, "Energy");
    EXPECT_EQ(name(graph()), "Graph: Energy");
}

/* After an Open the status line's name is its new report, and the reader
 * hears NameChanged from it; a move of the mouse (the cursor's place) and a
 * new layout of the same words are no news. */
TEST_F(AccessibilityTest, StatusLineTellsANewReport)
{
    HeardEvents heard;
    const std::string file = writeFile("two.dat", "GRAPH_TITLE=Two\n1 2\n3 4\n");
    WhenModal answer([&](QWidget *d) { typePathIntoFileDialog(d, file); });
    mnuOpen(0, 0, nullptr, panelHandle);
    settle();
    EXPECT_EQ(reader(statusLine())->role(), QAccessible::StaticText);
    EXPECT_EQ(name(statusLine()), statusText());
    EXPECT_FALSE(statusText().empty());
    EXPECT_EQ(heard.count(QAccessible::NameChanged, statusLine()), 1);

    auto *line = static_cast<StatusLine *>(statusLine());
    line->setCursorText("x = 1   y = 2");
    line->resize(line->width() - 40, line->height());
    settle();
    EXPECT_EQ(heard.count(QAccessible::NameChanged, statusLine()), 1);
}

/* What a reader speaks unasked: a notification that shows the report, a
 * moment after it, once; and an Open of the same file again brings no
 * flood of unchanged names from the settings window. */
TEST_F(AccessibilityTest, TheReportShowsAsANotificationOnceAndNothingElseChatters)
{
    const std::string file = writeFile("two.dat", "GRAPH_TITLE=Two\nday level\n1 2\n3 4\n");
    ASSERT_EQ(Open(file.c_str()), 1);
    settle();
    HeardEvents heard;
    ASSERT_EQ(Open(writeFile("three.dat", "GRAPH_TITLE=Three\nday level\n1 2\n3 4\n5 6\n").c_str()), 1);
    QTest::qWait(400);
    settle();
    std::vector<std::string> shown;
    int names = 0;
    for (const HeardEvents::Heard &e : heard.events) {
        if (e.type == QAccessible::ObjectShow && e.interface && e.interface->role() == QAccessible::Notification)
            shown.push_back(e.name.toStdString());
        const auto *widget = qobject_cast<const QWidget *>(e.object);
        if (e.type == QAccessible::NameChanged && widget && widget->window() == PanelWidget(panelSetting)) ++names;
    }
    EXPECT_EQ(shown, std::vector<std::string>{statusText()});
    EXPECT_EQ(names, 0) << "the rows' names are what they were";
}

/* The "more" link is a link named by its words, and pressing it through
 * the reader opens the whole status. */
TEST_F(AccessibilityTest, MoreLinkIsALinkTheReaderCanPress)
{
    auto *line = static_cast<StatusLine *>(statusLine());
    QString many;
    for (int i = 0; i < 30; ++i)
        many += QStringLiteral("point number %1 of a long report\n").arg(i);
    line->setMessage(many);
    QAbstractButton *more = line->findChild<QAbstractButton *>();
    ASSERT_NE(more, nullptr);
    ASSERT_FALSE(more->isHidden());
    QAccessibleInterface *link = reader(more);
    EXPECT_EQ(link->role(), QAccessible::Link);
    EXPECT_TRUE(QString::fromStdString(name(more)).endsWith(" more")) << name(more);
    EXPECT_EQ(description(more), "Show everything the status line says");
    bool shown = false;
    WhenModal close([&](QWidget *d) {
        shown = d->windowTitle() == "Status";
        static_cast<QDialog *>(d)->reject();
    });
    link->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(shown);
}

/* Tab gives the graph the focus with a frame a user sees; a click gives it
 * the focus without one, until a key is pressed there. */
TEST_F(AccessibilityTest, GraphTakesTheFocusWithTabAndShowsAFrame)
{
    activate(mainWindow());
    QWidget *frame = graph()->findChild<QWidget *>("focusFrame");
    ASSERT_NE(frame, nullptr);
    for (int i = 0; i < 4 && QApplication::focusWidget() != graph(); ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), graph());
    EXPECT_TRUE(frame->isVisible());
    const QImage shot = graph()->grab().toImage();
    const QRgb highlight = graph()->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    EXPECT_EQ(shot.pixel(0, shot.height() / 2), highlight);
    EXPECT_EQ(shot.pixel(shot.width() / 2, shot.height() - 1), highlight);

    graph()->clearFocus();
    EXPECT_FALSE(frame->isVisible());
    QTest::mouseClick(graph(), Qt::LeftButton, {}, graph()->rect().center());
    ASSERT_EQ(QApplication::focusWidget(), graph());
    EXPECT_FALSE(frame->isVisible());
    QTest::keyClick(graph(), Qt::Key_Minus);
    EXPECT_TRUE(frame->isVisible());
}

/* Tab goes through the settings window row by row: the X data box, each
 * trace's plot style, marker, line style and colour, then the buttons. */
TEST_F(AccessibilityTest, TabGoesThroughTheSettingsRowByRow)
{
    openSettingsByKeys();
    setting(SETTING_XDATA)->setFocus();
    std::vector<int> expected{SETTING_XDATA};
    for (int row = 0; row < MAX_COLUMNS; ++row)
        for (int first : {SETTING_ROW0_PLOT_STYLE, SETTING_ROW0_POINT_STYLE, SETTING_ROW0_LINE_STYLE, SETTING_ROW0_COLOR})
            expected.push_back(rowControl(first, row));
    expected.insert(expected.end(), {SETTING_OK, SETTING_CANCEL, SETTING_APPLY, SETTING_XDATA});
    std::vector<int> visited;
    for (size_t i = 0; i < expected.size(); ++i) {
        QWidget *focus = QApplication::focusWidget();
        int id = 0;
        for (int candidate = 1; candidate < 60 && !id; ++candidate)
            if (setting(candidate) == focus) id = candidate;
        visited.push_back(id);
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    EXPECT_EQ(visited, expected);
}

/* Without a mouse, end to end: F10 and the File menu open a file, the
 * settings window by keys gives trace 2 another colour through the colour
 * dialog, and the graph's keys zoom into a region. */
TEST_F(AccessibilityTest, OpenRecolourZoomAndMeasureWithTheKeysAlone)
{
    const std::string file = writeFile("three.dat", "GRAPH_TITLE=Keys\n1 2 5\n3 4 6\n5 6 7\n7 8 9\n");
    activate(mainWindow());
    QTest::keyClick(focused(), Qt::Key_F10);
    QMenu *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "F10 opened no menu";
    EXPECT_EQ(menu->title().remove('&'), "File");
    {
        WhenModal answer([&](QWidget *d) { typePathIntoFileDialog(d, file); });
        QTest::keyClick(menu, Qt::Key_O);
        settle();
    }
    ASSERT_EQ(graph()->titleText(), "Keys");

    openSettingsByKeys();
    QWidget *colour = setting(rowControl(SETTING_ROW0_COLOR, TRACE2));
    for (int i = 0; i < 20 && QApplication::focusWidget() != colour; ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), colour);
    {
        WhenModal pick([](QWidget *d) {
            auto *dialog = qobject_cast<QColorDialog *>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(QColor(0x00, 0x80, 0x00));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QTest::keyClick(colour, Qt::Key_Space);
    }
    EXPECT_EQ(name(colour), "Trace 2 colour: dark green");
    activate(PanelWidget(panelSetting));  // a closed dialog may leave no window active
    QWidget *ok = setting(SETTING_OK);
    for (int i = 0; i < 40 && QApplication::focusWidget() != ok; ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Space);
    settle();
    EXPECT_FALSE(PanelWidget(panelSetting)->isVisible());
    EXPECT_EQ(graph()->traceInfo(1).rgb, 0x008000u);

    activate(mainWindow());
    for (int i = 0; i < 4 && QApplication::focusWidget() != graph(); ++i)
        QTest::keyClick(focused(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), graph());
    const QCPRange whole = graph()->xAxis->range();
    for (int key : {Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Right})
        QTest::keyClick(graph(), Qt::Key(key));
    const QCPRange zoomed = graph()->xAxis->range();
    EXPECT_LT(zoomed.size(), whole.size());
    EXPECT_GT(zoomed.center(), whole.center());

    /* A reference at the data cursor's sample, a delta read from the focused
     * sample's name, the statistics window: still by keys alone. */
    HeardEvents heard;
    for (int key : {Qt::Key_D, Qt::Key_Home, Qt::Key_R, Qt::Key_Right})
        QTest::keyClick(graph(), Qt::Key(key));
    settle(graph());
    QAccessibleInterface *sample = reader(graph())->focusChild();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->text(QAccessible::Name).toStdString(),
              "Trace 1   row 2 (line 4)\nx = 2\ny = 5\n\u0394x = 1\n\u0394y = 2\n\u0394y/\u0394x = 2");
    QStringList told;  /* what the reader heard of the sample, step by step */
    for (const HeardEvents::Heard &e : heard.events)
        if (e.interface == sample && (e.type == QAccessible::NameChanged || e.type == QAccessible::Focus)) told << e.name;
    ASSERT_FALSE(told.isEmpty());
    EXPECT_EQ(told.last(), sample->text(QAccessible::Name));
    QTest::keyClick(graph(), Qt::Key_S);
    settle();
    ASSERT_NE(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(QApplication::activeWindow()->windowTitle(), "Statistics");
    QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
}
