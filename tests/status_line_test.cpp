// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's status line, in the viewer's own window: every point of a
// long report shows, over two lines where the window is wide, and behind a
// "more" link where it is narrow; the link is reached by mouse and keyboard
// and opens every point in a dialog; notes of the window's parts follow the
// report, and so does the graph's note of what its log axes hide; the mouse
// on the graph does not move the lines; nothing widens the window.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMainWindow>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>

#include <functional>
#include <string>

#include "menu_items.h"
#include "store_filler.h"
#include "viewer_fixture.h"

namespace {

/* Seven points, as a file with many remarks gives them. */
const QStringList kPoints = {
    "remarks.dat: 100000 rows x 5 columns",
    "the first row holds no number, yet sets the column count to 5 (a heading or comment line?)",
    "the rows below it hold up to 12 values: only the first 5 are shown",
    "the file holds more rows: the first 100000 are shown",
    "85713 values are not numbers (shown as gaps)",
    "42858 values are missing from short rows (shown as gaps)",
    "the values look separated by commas, but this format separates them by blanks or tabs",
};

class MainStatusLineTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        window()->resize(900, 600);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window()));
    }

public:  /* for the table of cases */
    QMainWindow *window() const { return qobject_cast<QMainWindow *>(PanelWidget(panelHandle)); }
    StatusLine *line() const { return static_cast<StatusLine *>(CtrlWidget(panelHandle, MAIN_STATUS)); }
    QAbstractButton *more() const { return line()->moreButton(); }

    void say(const QStringList &points)
    {
        ASSERT_EQ(SetCtrlVal(panelHandle, MAIN_STATUS, points.join('\n').toUtf8().constData()), 0);
        QCoreApplication::processEvents();
    }

    void setWidth(int width)
    {
        window()->resize(width, 600);
        QCoreApplication::processEvents();
    }

    /* The first line is broken where the next word would not fit the whole
     * width of the line (less its margins), or where a point ends before
     * the link: no room left unused on its right. */
    bool firstLineFillsTheWidth() const
    {
        const QString first = line()->shownLines().value(0);
        const QString rest = line()->wholeText().mid(first.size()).trimmed();
        const QString withNextWord = first + ' ' + rest.section(' ', 0, 0);
        return line()->fontMetrics().horizontalAdvance(withNextWord) > line()->width() - 8;
    }

    /* The lines as one text, as a reader takes them in. */
    QString shownText() const { return line()->shownLines().join(' '); }
};

TEST_F(MainStatusLineTest, AWideWindowShowsEveryPointOnTwoLines)
{
    say(kPoints);
    setWidth(1600);
    EXPECT_EQ(line()->shownPoints(), kPoints.size());
    EXPECT_EQ(line()->shownLines().size(), 2);
    EXPECT_EQ(shownText(), kPoints.join("; "));
    EXPECT_FALSE(more()->isVisible());
    EXPECT_EQ(line()->wholeText(), kPoints.join("; "));

    say(kPoints.mid(0, 1));
    EXPECT_EQ(line()->shownLines(), kPoints.mid(0, 1)) << "a short report takes one line";
}

TEST_F(MainStatusLineTest, ANarrowWindowShowsTheFirstPointsWholeAndAMoreLink)
{
    say(kPoints);
    setWidth(700);
    const int shown = line()->shownPoints();
    ASSERT_GE(shown, 1);
    ASSERT_LT(shown, kPoints.size());
    EXPECT_EQ(shownText(), kPoints.mid(0, shown).join("; ") + ";") << "whole points, none cut";
    EXPECT_LE(line()->shownLines().size(), 2);
    EXPECT_TRUE(more()->isVisible());
    EXPECT_EQ(more()->text(), QString("%1 &more\u2026").arg(kPoints.size() - shown));
    EXPECT_LE(window()->width(), 700) << "a long report never widens the window";
    const QRect link = more()->geometry();
    EXPECT_TRUE(line()->rect().contains(link)) << "the link is on the line, not past its end";

    setWidth(250);
    say(kPoints.mid(1));
    EXPECT_EQ(line()->shownPoints(), 0) << "not even the first point fits";
    EXPECT_TRUE(shownText().endsWith(u'\u2026'));
    EXPECT_EQ(more()->text(), "&more\u2026");
    EXPECT_TRUE(line()->rect().contains(more()->geometry()));
    EXPECT_LE(window()->width(), 250);
}

TEST_F(MainStatusLineTest, TheSecondLineTakesItsRoomFromTheGraphNotTheWindow)
{
    say(kPoints.mid(0, 1));
    setWidth(1000);
    const int oneLine = window()->statusBar()->height();
    const int graphHeight = graph()->height();
    say(kPoints.mid(0, 4));
    ASSERT_EQ(line()->shownLines().size(), 2);
    const int twoLines = oneLine + line()->fontMetrics().lineSpacing();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window()->statusBar()->height() >= twoLines; }, 2000))
        << "the status bar is " << window()->statusBar()->height() << " px high";
    EXPECT_EQ(graph()->height(), graphHeight - (window()->statusBar()->height() - oneLine));
    EXPECT_EQ(window()->height(), 600);
}

/* Each way a user opens the dialog: every point is in it, and Escape closes it. */
struct OpenWay {
    const char *name;
    std::function<void(MainStatusLineTest &)> open;
};

void PrintTo(const OpenWay &way, std::ostream *os) { *os << way.name; }

const OpenWay kOpenWays[] = {
    {"ClickOnTheLink", [](MainStatusLineTest &t) { QTest::mouseClick(t.more(), Qt::LeftButton); }},
    {"TabFromTheGraphThenSpace",
     [](MainStatusLineTest &t) {
         t.graph()->setFocus();
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
         ASSERT_EQ(QApplication::focusWidget(), t.more()) << "Tab from the graph goes to the link";
         QTest::keyClick(t.more(), Qt::Key_Space);
     }},
    {"AltM", [](MainStatusLineTest &t) { QTest::keyClick(t.graph(), Qt::Key_M, Qt::AltModifier); }},
};

class MainStatusLineDialogTest : public MainStatusLineTest, public testing::WithParamInterface<OpenWay> {};

TEST_P(MainStatusLineDialogTest, OpensEveryPointAndEscapeClosesIt)
{
    say(kPoints);
    setWidth(600);
    ASSERT_TRUE(more()->isVisible());
    window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));

    QString listed;
    bool answered = false, closed = false;
    WhenModal answer([&](QWidget *modal) {
        answered = true;
        for (const QLabel *label : modal->findChildren<QLabel *>()) {
            QTextDocument document;
            document.setHtml(label->text());
            listed += document.toPlainText();
        }
        QTest::keyClick(modal, Qt::Key_Escape);
        closed = !modal->isVisible();
    });
    GetParam().open(*this);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }, 2000)) << "no dialog opened";  // Alt+M clicks after a moment
    for (const QString &point : kPoints)
        EXPECT_TRUE(listed.contains(point)) << point.toStdString();
    EXPECT_TRUE(closed);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, MainStatusLineDialogTest, testing::ValuesIn(kOpenWays),
                         [](const auto &info) { return std::string(info.param.name); });

/* A part of the window (the graph, say) adds what it has to say after the
 * report; a new report keeps it, and an empty note takes it away. */
TEST_F(MainStatusLineTest, NotesFollowTheReportUntilTheirPartTakesThemAway)
{
    say(kPoints.mid(0, 2));
    line()->setNote("log axes", "312 samples at or below zero are not shown on the log y axis");
    line()->setNote("traces", "2 traces hidden");
    const QStringList notes = {"312 samples at or below zero are not shown on the log y axis", "2 traces hidden"};
    EXPECT_EQ(line()->points(), kPoints.mid(0, 2) + notes);
    say(kPoints.mid(3, 1));
    line()->setNote("log axes", "");
    EXPECT_EQ(line()->points(), (QStringList{kPoints[3], "2 traces hidden"}));
    line()->setNote("log axes", "1 sample at or below zero is not shown on the log x axis");
    EXPECT_EQ(line()->points(), (QStringList{kPoints[3], "1 sample at or below zero is not shown on the log x axis",
                                             "2 traces hidden"}))
        << "each part's note keeps its place";
}

/* The graph's own note: a log axis that hides samples says so on the status
 * line, switched through the graph's context menu as a user does, and the
 * sentence goes when the axis is linear again; the report stays. */
TEST_F(MainStatusLineTest, TheGraphSaysWhatItsLogAxisHides)
{
    const double values[5] = {-3, 0, 1, 10, 100};
    fillStore(1, 5, [&values](int, int r) { return values[r]; });
    Refresh_Graph_all();
    say(kPoints.mid(0, 1));
    const std::string hidden = "2 samples at or below zero are not shown on the log y axis";

    chooseFromGraphMenu(*graph(), "Log y axis");
    EXPECT_EQ(statusText(), kPoints[0].toStdString() + "; " + hidden);
    chooseFromGraphMenu(*graph(), "Log y axis");
    EXPECT_EQ(statusText(), kPoints[0].toStdString());
}

/* The lines make room for the cursor's place when the mouse comes onto the
 * graph, and then stay put as it moves. */
TEST_F(MainStatusLineTest, TheMouseOnTheGraphDoesNotMoveTheLines)
{
    fillStore(1, 3, [](int, int r) { return r * 1000.25; });
    Refresh_Graph_all();
    say(kPoints);
    setWidth(1100);
    graph()->replot();
    const QRect plot = graph()->axisRect()->rect();
    QTest::mouseMove(graph(), QPoint(plot.left() + plot.width() / 3, plot.top() + 5));
    ASSERT_FALSE(line()->cursorText().isEmpty()) << "no sample near: the cursor's place is on the line";
    const QStringList lines = line()->shownLines();
    for (int step = 1; step <= 5; ++step) {
        QTest::mouseMove(graph(), QPoint(plot.left() + plot.width() / 3 + 7 * step, plot.top() + 5 + 3 * step));
        ASSERT_FALSE(line()->cursorText().isEmpty());
        EXPECT_EQ(line()->shownLines(), lines) << "step " << step;
    }
}

/* The room kept on the first line for the cursor's place follows the place
 * shown: none without one, the widest since the message with one, the
 * place's own again after a new message; and the first line's text never
 * runs under the place. */
TEST_F(MainStatusLineTest, TheCursorsRoomFollowsThePlaceShown)
{
    const QString wide = "x = 2026-12-18 12:00:00.125   y = -123456.789012345";
    const QString narrow = "x = 1   y = 2";
    say(kPoints);
    setWidth(900);
    const QFontMetrics metrics = line()->fontMetrics();
    auto firstLineWidth = [&] { return metrics.horizontalAdvance(line()->shownLines().value(0)); };
    auto expectClearOfPlace = [&](const char *when) {
        const int placeLeft = line()->width() - metrics.horizontalAdvance(line()->cursorText());
        EXPECT_LE(firstLineWidth(), placeLeft - 8) << when << ": the first line runs under the cursor's place";
    };
    const QStringList withoutPlace = line()->shownLines();
    EXPECT_TRUE(firstLineFillsTheWidth()) << "with no place shown the first line takes the whole width";

    line()->setCursorText(wide);
    expectClearOfPlace("wide place");
    const int besideWide = firstLineWidth();
    EXPECT_LT(besideWide, metrics.horizontalAdvance(withoutPlace.value(0)));

    line()->setCursorText(narrow);
    EXPECT_EQ(firstLineWidth(), besideWide) << "the lines stay put while the place narrows";
    say(kPoints);
    line()->setCursorText(narrow);
    expectClearOfPlace("narrow place after a new message");
    EXPECT_GT(firstLineWidth(), besideWide) << "a new message lets the room shrink to the place shown";

    line()->setCursorText(QString());
    EXPECT_TRUE(QTest::qWaitFor([&] { return line()->shownLines() == withoutPlace; }, 3000))
        << "the room is given back once the place has gone";
}

/* A 900-pixel window: a report and the graph's log-axis note on two lines,
 * broken between words, with no link. */
TEST_F(MainStatusLineTest, ANineHundredPixelWindowShowsAReportAndANoteWhole)
{
    setWidth(900);
    say(kPoints.mid(0, 2));
    line()->setNote("graph", "312 samples at or below zero are not shown on the log y axis");
    EXPECT_FALSE(more()->isVisible());
    EXPECT_EQ(line()->shownPoints(), 3);
    const QStringList lines = line()->shownLines();
    ASSERT_EQ(lines.size(), 2);
    const QString whole = line()->wholeText();
    EXPECT_EQ(whole.at(lines[0].size()), u' ') << "broken between words, not inside one: " << lines[0].toStdString();
    EXPECT_TRUE(firstLineFillsTheWidth()) << lines[0].toStdString();
}

}  // namespace
