// SPDX-License-Identifier: GPL-3.0-or-later
// Measuring on a shown 800x600 graph control through real events: the
// reference point (R, the menu's "Set reference here", Shift+R, Escape), its
// cross and the deltas the readout adds; the data cursor (D, Return, the
// arrows, Shift, Home, End), the view following it and only the overlay
// drawn again as it steps; Escape ending the innermost state first.  The
// deltas' words are a table of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <vector>

#include "graph_control.h"
#include "extreme_file.h"
#include "graph_deltas.h"
#include "graph_statistics_window.h"
#include "graph_interaction.h"
#include "shown_graph.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

/* ---- the words ---- */

TEST(DeltaWordsTest, ADifferenceHasTheDecimalsOfItsNumbers)
{
    const struct {
        double from, to;
        const char *text;
    } cases[] = {
        {1700000000, 1700000000.01, "0.01"},
        {1.5, 3.25, "1.75"},
        {0.1, 0.3, "0.2"},
        {3.25, 1.5, "-1.75"},
        {2.5, 2.5, "0"},
        {1e-300, 3e-300, "2e-300"},
        {-1.7976931348623157e308, 1.7976931348623157e308, "3.5953862697246314e+308"},
        {123456789012.25, 123456789012.5, "0.25"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(graph::differenceText(c.from, c.to).toStdString(), c.text) << c.from << " to " << c.to;
}

TEST(DeltaWordsTest, ATimeSpanInDaysHoursMinutesAndSeconds)
{
    const struct {
        double seconds;
        int decimals;
        const char *text;
    } cases[] = {
        {8043.25, 2, "2 h 14 min 3.25 s"}, {86400, 0, "1 d"}, {90061, 0, "1 d 1 h 1 min 1 s"},
        {7203, 0, "2 h 0 min 3 s"},       {-90, 0, "-1 min 30 s"}, {0.5, 1, "0.5 s"}, {0, 0, "0 s"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(graph::durationText(c.seconds, c.decimals).toStdString(), c.text) << c.seconds;
}

TEST(DeltaWordsTest, TheLinesOfTheWayFromTheReference)
{
    EXPECT_EQ(graph::deltaLines(2, 1, 5, 2.5, false).join('|').toStdString(), "Δx = 3|Δy = 1.5|Δy/Δx = 0.5");
    EXPECT_EQ(graph::deltaLines(2, 1, 2, 4, false).join('|').toStdString(), "Δx = 0|Δy = 3") << "no slope";
    EXPECT_EQ(graph::deltaLines(1700000000, 0, 1700008043.25, 1, true).join('|').toStdString(),
              "Δt = 2 h 14 min 3.25 s|Δy = 1|Δy/Δx = 0.0001243279");
}

/* ---- on the graph ---- */

class GraphMeasureTest : public ShownGraphTest {
protected:
    void SetUp() override
    {
        ShownGraphTest::SetUp();
        rising = ramp(100, 0, 0.1);
        falling = ramp(100, 10, -0.1);
        falling[45] = nan;  /* a gap the data cursor passes over */
        graph.addTrace(nullptr, rising.data(), 100, 2, 12, 0, RisingRgb);
        graph.addTrace(nullptr, falling.data(), 100, 2, 12, 0, FallingRgb);
        settle();
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&graph, k, modifiers);
        settle();
    }
    /* The readout's lines after its first (trace and row). */
    QString readout() const { return graphReadoutText(&graph); }
    QString firstLine() const { return readout().section('\n', 0, 0); }
    QImage shown() { return graph.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    static constexpr unsigned RisingRgb = 0xc02020, FallingRgb = 0x2020c0;
    std::vector<double> rising, falling;
};

TEST_F(GraphMeasureTest, RPinsTheReferenceAtTheSampleTheReadoutNamesAndTheReadoutAddsTheWayFromIt)
{
    hover(pixelOf(30, 3).toPoint());
    ASSERT_EQ(firstLine().toStdString(), "Trace 1   row 30");
    key(Qt::Key_R);
    hover(pixelOf(40, 4).toPoint());
    EXPECT_EQ(readout().toStdString(), "Trace 1   row 40\nx = 40\ny = 4\nΔx = 10\nΔy = 1\nΔy/Δx = 0.1");
    hover(pixelOf(40, 6).toPoint());  /* the other trace: measured from the same point */
    EXPECT_EQ(readout().section('\n', 3).toStdString(), "Δx = 10\nΔy = 3\nΔy/Δx = 0.3");
    key(Qt::Key_R, Qt::ShiftModifier);
    EXPECT_EQ(readout().count('\n'), 2) << "Shift+R removes it: " << readout().toStdString();
}

/* The cross in the trace's colour on a halo of the background, where the
 * sample is drawn, also after a zoom; gone once removed. */
TEST_F(GraphMeasureTest, TheReferenceIsACrossOnItsSampleThroughZoomAndPan)
{
    auto crossDrawnAt = [this](QPointF at) {
        const QImage image = shown();
        const QPoint p = at.toPoint();
        int coloured = 0;
        for (int d = 3; d <= 6; ++d)
            for (const QPoint arm : {QPoint(d, 0), QPoint(-d, 0), QPoint(0, d), QPoint(0, -d)})
                coloured += (image.pixel(p + arm) & 0xffffff) == FallingRgb;
        return coloured >= 12;
    };
    hover(pixelOf(70, 3).toPoint());  /* falling is 3 at row 70 */
    key(Qt::Key_R);
    QTest::mouseMove(&graph, plot().topLeft() + QPoint(5, 5));  /* the readout out of the way */
    settle();
    EXPECT_TRUE(crossDrawnAt(pixelOf(70, 3)));
    wheel(plot().center(), 2);
    settle();
    drag(Qt::LeftButton, {}, plot().center(), plot().center() + QPoint(-80, 30));
    settle();
    EXPECT_TRUE(crossDrawnAt(pixelOf(70, 3))) << "zoom and pan keep it on its sample";
    key(Qt::Key_Escape);
    EXPECT_FALSE(crossDrawnAt(pixelOf(70, 3)));
}

/* Away from the samples the reference is the place itself, and the status
 * line's place of the cursor adds the way from it, to a pixel. */
TEST_F(GraphMeasureTest, AReferenceAtAPlaceAndTheCursorsWayFromIt)
{
    const QPoint empty = pixelOf(80, 5).toPoint();  /* far from both lines */
    hover(empty);
    ASSERT_EQ(readout(), "");
    chooseFromGraphMenu(graph, "Set reference here");
    hover(empty + QPoint(100, 0));
    EXPECT_EQ(readout(), "");
    EXPECT_TRUE(graph.cursorText().contains(QStringLiteral("Δx = "))) << graph.cursorText().toStdString();
    EXPECT_TRUE(graph.cursorText().contains(QStringLiteral("Δy = 0"))) << graph.cursorText().toStdString();
}

TEST_F(GraphMeasureTest, TheDataCursorWalksTheSamples)
{
    hover(pixelOf(30, 3).toPoint());
    key(Qt::Key_D);
    EXPECT_EQ(firstLine().toStdString(), "Trace 1   row 30");
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *line;
    } steps[] = {
        {Qt::Key_Right, {}, "Trace 1   row 31"},
        {Qt::Key_Right, Qt::ShiftModifier, "Trace 1   row 41"},
        {Qt::Key_Left, {}, "Trace 1   row 40"},
        {Qt::Key_Down, {}, "Trace 2   row 40"},
        {Qt::Key_Right, Qt::ShiftModifier, "Trace 2   row 51"},  /* ten samples: the gap at 45 passed over */
        {Qt::Key_Up, {}, "Trace 1   row 51"},
        {Qt::Key_End, {}, "Trace 1   row 99"},
        {Qt::Key_Home, {}, "Trace 1   row 0"},
        {Qt::Key_Left, {}, "Trace 1   row 0"},  /* nowhere to go */
    };
    for (const auto &s : steps) {
        key(s.key, s.modifiers);
        EXPECT_EQ(firstLine().toStdString(), s.line);
    }
    QTest::mouseMove(&graph, pixelOf(70, 9).toPoint());  /* the mouse does not move it */
    settle();
    EXPECT_EQ(firstLine().toStdString(), "Trace 1   row 0");
    key(Qt::Key_D);
    EXPECT_EQ(readout(), "") << "D ends it";
}

/* Without a sample named, on the first shown sample in view; with a
 * reference, the data cursor's readout adds the deltas; R pins the
 * reference at the data cursor. */
TEST_F(GraphMeasureTest, TheDataCursorStartsInViewAndMeasures)
{
    graph.setTraceShown(0, false);
    QTest::keyClick(&graph, Qt::Key_Return);
    settle();
    EXPECT_EQ(firstLine().toStdString(), "Trace 2   row 0");
    key(Qt::Key_R);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(readout().section('\n', 3).toStdString(), "Δx = 2\nΔy = -0.2\nΔy/Δx = -0.1");
}

/* Escape ends the innermost state: the data cursor, then the reference. */
TEST_F(GraphMeasureTest, EscapeEndsTheDataCursorThenTheReference)
{
    hover(pixelOf(30, 3).toPoint());
    key(Qt::Key_R);
    key(Qt::Key_D);
    key(Qt::Key_Right);
    ASSERT_TRUE(readout().contains(QStringLiteral("Δx = 1")));
    key(Qt::Key_Escape);
    EXPECT_EQ(readout(), "");
    hover(pixelOf(40, 4).toPoint());
    EXPECT_TRUE(readout().contains(QStringLiteral("Δx = 10"))) << "the reference stays";
    key(Qt::Key_Escape);
    hover(pixelOf(40, 4).toPoint() + QPoint(1, 0));
    EXPECT_FALSE(readout().contains(QStringLiteral("Δ"))) << readout().toStdString();
}

/* Stepping past the view's edge brings the view after the sample; a step
 * inside it draws the overlay alone, not the traces. */
TEST_F(GraphMeasureTest, TheViewFollowsTheDataCursorAndAStepRedrawsTheOverlayOnly)
{
    QTest::keyClick(&graph, Qt::Key_Plus);
    QTest::keyClick(&graph, Qt::Key_Plus);
    settle();
    hover(pixelOf(50, 5).toPoint());
    key(Qt::Key_D);
    QSignalSpy fullRedraws(&graph, &QCustomPlot::beforeReplot);
    QTest::keyClick(&graph, Qt::Key_Right);
    for (int round = 0; round < 3; ++round) QCoreApplication::processEvents();
    EXPECT_EQ(fullRedraws.count(), 0);
    EXPECT_EQ(firstLine().toStdString(), "Trace 1   row 51");
    for (int step = 0; step < 40; ++step) QTest::keyClick(&graph, Qt::Key_Right);
    settle();
    EXPECT_EQ(firstLine().toStdString(), "Trace 1   row 91");
    EXPECT_TRUE(graph.xAxis->range().contains(91)) << graph.xAxis->range().lower << " " << graph.xAxis->range().upper;
    EXPECT_TRUE(plot().contains(pixelOf(91, 9.1).toPoint()));
}

/* On a log y axis the samples it leaves out are passed over. */
TEST_F(GraphMeasureTest, OnALogAxisTheDataCursorPassesOverWhatItLeavesOut)
{
    graph.setLogScale(graph.yAxis, true);  /* rising is 0 at row 0 */
    settle();
    graph.setTraceShown(1, false);
    key(Qt::Key_D);
    EXPECT_EQ(firstLine().toStdString(), "Trace 1   row 1");
    key(Qt::Key_Left);
    EXPECT_EQ(firstLine().toStdString(), "Trace 1   row 1");
}

}  // namespace

namespace {

/* ---- every measuring feature on log, time and extreme axes ---- */

struct AxesCase {
    const char *what;
    std::vector<double> x, y;
    bool logX, logY, timeX;
};

void PrintTo(const AxesCase &c, std::ostream *out) { *out << c.what; }

std::vector<double> powersOfTwo(int count, int from)
{
    std::vector<double> v;
    for (int i = 0; i < count; ++i) v.push_back(std::ldexp(1.0, from + i));
    return v;
}

class MeasureOnAxesTest : public ShownGraphTest, public testing::WithParamInterface<AxesCase> {};

/* The data cursor steps, the reference measures, the statistics and a fit
 * stay finite and Back returns: no NaN, no infinity, no empty text. */
TEST_P(MeasureOnAxesTest, EveryMeasuringFeatureKeepsToFiniteWords)
{
    const AxesCase &c = GetParam();
    graph.addTrace(c.x.data(), c.y.data(), int(c.y.size()), 2, 12, 0, 0xc02020);
    graph.setLogScale(graph.xAxis, c.logX);
    graph.setLogScale(graph.yAxis, c.logY);
    graph.setTimeAxis(c.timeX);
    graph.showFullView();
    settle();
    auto finiteWords = [](const QString &text) {
        return !text.isEmpty() && !text.contains("inf", Qt::CaseInsensitive) && !text.contains("nan", Qt::CaseInsensitive);
    };
    for (Qt::Key k : {Qt::Key_D, Qt::Key_Home, Qt::Key_R, Qt::Key_Right, Qt::Key_Right}) QTest::keyClick(&graph, k);
    settle();
    const QString readout = graphReadoutText(&graph);
    EXPECT_TRUE(finiteWords(readout)) << readout.toStdString();
    EXPECT_TRUE(readout.contains(c.timeX ? "Δt = " : "Δx = ")) << readout.toStdString();
    QTest::keyClick(&graph, Qt::Key_Escape);
    const QCPRange keys = graph.xAxis->range(), values = graph.yAxis->range();
    QTest::keyClick(&graph, Qt::Key_Y);
    settle();
    const QCPRange fitted = graph.yAxis->range();  /* coordinates: finite even where the margins pass DBL_MAX */
    EXPECT_TRUE(std::isfinite(fitted.lower) && std::isfinite(fitted.upper) && fitted.size() > 0);
    QTest::keyClick(&graph, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(graph.xAxis->range(), keys);
    EXPECT_EQ(graph.yAxis->range(), values);
    QTest::keyClick(&graph, Qt::Key_S);
    settle();
    const QString table = graph::statisticsTableText(QApplication::activeWindow()).section('\n', 1, 1);
    EXPECT_TRUE(finiteWords(table)) << table.toStdString();
    QApplication::activeWindow()->close();
}

INSTANTIATE_TEST_SUITE_P(Axes, MeasureOnAxesTest, testing::Values(
    AxesCase{"log x and y", powersOfTwo(40, -10), powersOfTwo(40, 5), true, true, false},
    AxesCase{"time x", {1700000000, 1700000060.5, 1700003600.25, 1700090000, 1700090000.75},
             {1, -2, 3.5, 0, 1e6}, false, false, true},
    AxesCase{"extreme", extremeFile().x, extremeFile().y, false, false, false},
    AxesCase{"extreme on log axes", extremeFile().x, extremeFile().y, true, true, false}),
    [](const testing::TestParamInfo<AxesCase> &info) {
        std::string name = info.param.what;
        for (char &ch : name) if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
