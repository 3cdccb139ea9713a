// SPDX-License-Identifier: GPL-3.0-or-later
// Traces the user hides and shows again, through real events on a shown
// 800x600 graph control: a click on a legend entry (a drag still moves the
// legend), the digit keys by the traces' own numbers; a hidden trace gone
// from the picture with its entry greyed, left out of the full view and the
// readout, said in the graph's note; kept for the same samples, forgotten
// for new ones.  The statistics window and the Keys and mouse window, as a
// user opens and reads them.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QTableWidget>

#include <cmath>
#include <limits>
#include <vector>

#include "graph_commands.h"
#include "graph_control.h"
#include "graph_interaction.h"
#include "graph_keys_help.h"
#include "graph_statistics_window.h"
#include "modal_dialogs.h"
#include "shown_graph.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();
const unsigned Red = 0xc02020, Blue = 0x2020c0, Green = 0x20a020;

int countColour(const QImage &image, unsigned rgb)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xffffff) == rgb;
    return n;
}

class GraphHiddenTracesTest : public ShownGraphTest {
protected:
    void SetUp() override
    {
        ShownGraphTest::SetUp();
        low = ramp(100, 0, 0.1);
        high = ramp(100, 100, 1);  /* far above: the full view changes without it */
        graph.addTrace(nullptr, low.data(), 100, 1, 12, 0, Red);
        graph.addTrace(nullptr, high.data(), 100, 1, 12, 0, Blue);
        settle();
    }

    QRectF entryArea(int trace) const { return graph.legend->item(trace)->outerRect(); }
    void clickEntry(int trace)
    {
        QTest::mouseClick(&graph, Qt::LeftButton, {}, entryArea(trace).center().toPoint());
        settle();
    }
    QImage plotPicture() { return graph.grab().toImage().convertToFormat(QImage::Format_RGB32).copy(plot()); }
    /* The darkest pixel of an entry's text: greyed is lighter. */
    int darkestTextPixel(int trace)
    {
        const QImage image = graph.grab().toImage();
        const QRect text = entryArea(trace).toRect().adjusted(34, 2, -2, -2);  /* right of the icon */
        int darkest = 255;
        for (int y = text.top(); y <= text.bottom(); ++y)
            for (int x = text.left(); x <= text.right(); ++x) darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    }

    std::vector<double> low, high;
};

TEST_F(GraphHiddenTracesTest, AClickOnALegendEntryHidesItsTraceAndAnotherShowsIt)
{
    ASSERT_TRUE(graph.legendDrawn());
    const int blueDrawn = countColour(plotPicture(), Blue), textShown = darkestTextPixel(1);
    ASSERT_GT(blueDrawn, 100);
    clickEntry(1);
    EXPECT_FALSE(graph.traceShown(1));
    EXPECT_EQ(countColour(plotPicture(), Blue), 0) << "not drawn, and its entry's icon faded";
    EXPECT_GT(darkestTextPixel(1), textShown + 60) << "its entry greyed";
    EXPECT_EQ(graph.note().toStdString(), "1 trace hidden");
    EXPECT_TRUE(graph.legendDrawn()) << "the entry stays, to be clicked back";
    clickEntry(1);
    EXPECT_TRUE(graph.traceShown(1));
    EXPECT_EQ(countColour(plotPicture(), Blue), blueDrawn);
    EXPECT_EQ(graph.note(), "");
}

TEST_F(GraphHiddenTracesTest, ADragMovesTheLegendAndHidesNothing)
{
    const QRectF before = graph.legendArea();
    const QPoint by(before.left() < plot().center().x() ? 200 : -200, before.top() < plot().center().y() ? 150 : -150);
    drag(Qt::LeftButton, {}, entryArea(0).center().toPoint(), entryArea(0).center().toPoint() + by);
    settle();
    EXPECT_TRUE(graph.traceShown(0));
    EXPECT_NEAR(graph.legendArea().left(), before.left() + by.x(), 4);
    EXPECT_NEAR(graph.legendArea().top(), before.top() + by.y(), 4);
}

/* 1 to 9 and 0 go by the traces' numbers: in X-data mode the first trace
 * drawn is the viewer's trace 2. */
TEST_F(GraphHiddenTracesTest, TheDigitKeysGoByTheTracesNumbers)
{
    QTest::keyClick(&graph, Qt::Key_2);
    EXPECT_FALSE(graph.traceShown(1));
    QTest::keyClick(&graph, Qt::Key_2);
    EXPECT_TRUE(graph.traceShown(1));
    graph.setTraceNumber(0, 2);
    graph.setTraceNumber(1, 10);
    QTest::keyClick(&graph, Qt::Key_1);
    EXPECT_TRUE(graph.traceShown(0) && graph.traceShown(1)) << "no trace 1";
    QTest::keyClick(&graph, Qt::Key_2);
    QTest::keyClick(&graph, Qt::Key_0);
    EXPECT_FALSE(graph.traceShown(0));
    EXPECT_FALSE(graph.traceShown(1));
    settle();
    EXPECT_EQ(graph.note().toStdString(), "2 traces hidden");
}

/* A hidden trace takes no part in the full view, the readout or the data
 * cursor. */
TEST_F(GraphHiddenTracesTest, AHiddenTraceIsLeftOutOfTheFullViewAndTheReadout)
{
    const QCPRange withHigh = graph.yAxis->range();
    graph.setTraceShown(1, false);
    QTest::keyClick(&graph, Qt::Key_Home);
    settle();
    EXPECT_LT(graph.yAxis->range().upper, 11);
    EXPECT_LT(graph.yAxis->range().size(), withHigh.size() / 10);
    QTest::keyClick(&graph, Qt::Key_Minus);
    settle();
    hover(pixelOf(10, 110).toPoint());
    EXPECT_EQ(graphReadoutText(&graph), "") << "the hidden trace's sample is not named";
    QTest::keyClick(&graph, Qt::Key_D);
    QTest::keyClick(&graph, Qt::Key_Down);
    settle();
    EXPECT_TRUE(graphReadoutText(&graph).startsWith("Trace 1")) << graphReadoutText(&graph).toStdString();
}

/* The same samples in other styles keep what is hidden; new ones come shown. */
TEST_F(GraphHiddenTracesTest, HiddenStaysForTheSameSamplesOnly)
{
    graph.setTraceShown(1, false);
    graph.removeAllTraces();
    graph.addTrace(nullptr, low.data(), 100, 2, 3, 0, Red);
    graph.addTrace(nullptr, high.data(), 100, 0, 12, 1, Green);
    settle();
    EXPECT_TRUE(graph.traceShown(0));
    EXPECT_FALSE(graph.traceShown(1));
    EXPECT_EQ(graph.note().toStdString(), "1 trace hidden");
    graph.removeAllTraces();
    graph.addTrace(nullptr, low.data(), 100, 2, 3, 0, Red);
    graph.addTrace(nullptr, low.data(), 100, 0, 12, 1, Green);
    settle();
    EXPECT_TRUE(graph.traceShown(1));
    EXPECT_EQ(graph.note(), "");
}

/* ---- the statistics window ---- */

class StatisticsWindowTest : public ShownGraphTest {
protected:
    void SetUp() override
    {
        ShownGraphTest::SetUp();
        graph.addTrace(nullptr, first, 6, 1, 12, 0, Red);
        graph.addTrace(nullptr, second, 6, 1, 12, 0, Blue);
        graph.setTraceName(1, "Trace 2: level");
        settle();
        QTest::keyClick(&graph, Qt::Key_S);
        settle();
        window = QApplication::activeWindow();
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override
    {
        if (window) window->close();
    }

    /* The table as shown, a row a line, cells apart by | . */
    std::string table() const
    {
        const auto *t = window->findChild<QTableWidget *>("table");
        QStringList rows;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c) cells << t->item(r, c)->text();
            rows << cells.join('|');
        }
        return rows.join('\n').toStdString();
    }
    void typeXRange(const char *from, const char *to)
    {
        WhenModal answer([from, to](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("xFrom")->setText(from);
            dialog->findChild<QLineEdit *>("xTo")->setText(to);
            QTest::keyClick(dialog->findChild<QLineEdit *>("yTo"), Qt::Key_Return);
        });
        chooseFromGraphMenu(graph, "Axis ranges");
        settle();
    }

    const double first[6] = {1, 2, 3, 4, nan, -INFINITY};
    const double second[6] = {10, 10, 10, 10, 10, 4};
    QWidget *window = nullptr;
};

TEST_F(StatisticsWindowTest, SListsEachShownTraceOverTheXRange)
{
    EXPECT_EQ(window->windowTitle(), "Statistics");
    /* first: 1 2 3 4 and two gaps: mean 2.5, deviation sqrt(5/3) */
    EXPECT_EQ(table(), "Trace 1|4|2|1|0|4|3|2.5|1.2909944487358056\n"
                       "Trace 2: level|6|0|4|5|10|0|9|2.449489742783178");
    typeXRange("1", "2");
    EXPECT_EQ(table(), "Trace 1|2|0|2|1|3|2|2.5|0.7071067811865476\n"
                       "Trace 2: level|2|0|10|1|10|1|10|0");
    EXPECT_EQ(window->findChild<QLabel *>("range")->text().toStdString(), "Over x from 1 to 2");
    QTest::keyClick(&graph, Qt::Key_1);
    settle();
    EXPECT_EQ(table(), "Trace 2: level|2|0|10|1|10|1|10|0") << "a hidden trace is left out";
    graph.removeAllTraces();
    graph.addTrace(nullptr, second, 6, 1, 12, 0, Blue);
    settle();
    EXPECT_EQ(table(), "Trace 1|6|0|4|5|10|0|9|2.449489742783178") << "a new file's";
}

TEST_F(StatisticsWindowTest, CtrlCCopiesTheTableAsTabSeparatedText)
{
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(window->findChild<QTableWidget *>("table"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "Trace\tSamples\tGaps\tMin\tx at min\tMax\tx at max\tMean\tStd. deviation\n"
              "Trace 1\t4\t2\t1\t0\t4\t3\t2.5\t1.2909944487358056\n"
              "Trace 2: level\t6\t0\t4\t5\t10\t0\t9\t2.449489742783178\n");
}

/* ---- the Keys and mouse window ---- */

/* Every key of every command is listed, as the menu shows it. */
TEST_F(GraphHiddenTracesTest, F1AndQuestionMarkListEveryKey)
{
    for (const auto &opens : {std::pair{Qt::Key_F1, Qt::KeyboardModifiers{}}, std::pair{Qt::Key_Question, Qt::KeyboardModifiers{Qt::ShiftModifier}}}) {
        QTest::keyClick(&graph, opens.first, opens.second);
        settle();
        QWidget *window = QApplication::activeWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle(), "Keys and mouse");
        QStringList listed;
        const auto *list = window->findChild<QTableWidget *>("keys");
        for (int row = 0; row < list->rowCount(); ++row) listed << list->item(row, 0)->text();
        const QString all = listed.join(", ");
        for (const graph::CommandEntry &entry : graph::graphCommands())
            for (const QKeySequence &key : entry.keys)
                EXPECT_TRUE(all.contains(key.toString(QKeySequence::NativeText))) << entry.menuText;
        window->close();
        settle();
    }
}

}  // namespace
