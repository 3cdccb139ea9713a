// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the store: which columns become traces, in which order and style,
// the labels written on every refresh, and samples drawn as exactly as the
// file gives them.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "offscreen_render.h"
#include "settle.h"
#include "store_filler.h"
#include "time_stamp_file.h"
#include "viewer_fixture.h"

namespace {

/* Column c's row r: 100c + r, so every sample tells where it is. */
double hundredPerColumn(int c, int r) { return 100 * c + r; }

class GraphRefreshTest : public ViewerTest {
protected:
    /* The plot area of the main graph, drawn at 800 x 600. */
    QImage drawnPlotArea() { return renderPlotArea(*graph(), QSize(800, 600)); }
};

/* Which pixel columns (or rows, across false) of an image hold a colour. */
std::vector<bool> linesHolding(const QImage &image, unsigned rgb, bool across)
{
    std::vector<bool> holding(size_t(across ? image.width() : image.height()), false);
    for (int y = 0; y < image.height(); y++)
        for (int x = 0; x < image.width(); x++)
            if ((image.pixel(x, y) & 0xffffffu) == rgb) holding[size_t(across ? x : y)] = true;
    return holding;
}

/* Runs of neighbouring pixel columns that hold a colour. */
int runsOfColumns(const QImage &image, unsigned rgb)
{
    const std::vector<bool> holding = linesHolding(image, rgb, true);
    int runs = 0;
    for (size_t x = 0; x < holding.size(); x++)
        runs += holding[x] && (x == 0 || !holding[x - 1]);
    return runs;
}

int linesCount(const std::vector<bool> &holding)
{
    return int(std::count(holding.begin(), holding.end(), true));
}

} // namespace

TEST_F(GraphRefreshTest, BeforeAnyFileDrawsNothingAndEmptiesTheLabels)
{
    graph()->setTitleText("left over");
    Refresh_Graph_all();
    EXPECT_EQ(graph()->traceCount(), 0);
    EXPECT_EQ(graph()->titleText(), "");
    EXPECT_EQ(graph()->xAxisName(), "");
    EXPECT_EQ(graph()->yAxisName(), "");
}

TEST_F(GraphRefreshTest, EveryColumnIsATraceInItsRowsColours)
{
    fillStore(10, 5, hundredPerColumn);
    setting.plot_style[3] = 2;
    setting.point_style[3] = 5;
    setting.line_style[3] = 4;
    Refresh_Graph_all();
    ASSERT_EQ(graph()->traceCount(), 10);
    for (int c = 0; c < 10; c++) {
        TraceInfo trace = graph()->traceInfo(c);
        EXPECT_EQ(trace.rgb, unsigned(setting.color[c])) << c;
        EXPECT_FALSE(trace.hasX);
        EXPECT_EQ(trace.count, 5);
    }
    TraceInfo styled = graph()->traceInfo(3);
    EXPECT_EQ(styled.plotStyle, 2);
    EXPECT_EQ(styled.pointStyle, 5);
    EXPECT_EQ(styled.lineStyle, 4);
}

TEST_F(GraphRefreshTest, XDataModeDrawsColumnsAfterTheFirstAgainstIt)
{
    struct Case { int columns; int traces; };
    for (Case test : { Case{ 1, 0 }, Case{ 3, 2 } }) {
        SCOPED_TRACE(test.columns);
        fillStore(test.columns, 4, hundredPerColumn);
        setting.x_data = 1;
        setting.color[0] = 0x123456;
        Refresh_Graph_all();
        ASSERT_EQ(graph()->traceCount(), test.traces);
        for (int t = 0; t < test.traces; t++) {
            EXPECT_TRUE(graph()->traceInfo(t).hasX);
            EXPECT_EQ(graph()->traceInfo(t).rgb, unsigned(setting.color[t + 1]));
        }
    }
}

TEST_F(GraphRefreshTest, AnEmptyDataRegionStillPlotsEveryColumnWithNoPoints)
{
    fillStore(3, 0, hundredPerColumn);
    Refresh_Graph_all();
    ASSERT_EQ(graph()->traceCount(), 3);
    for (int c = 0; c < 3; c++)
        EXPECT_EQ(graph()->traceInfo(c).count, 0);
}

TEST_F(GraphRefreshTest, LabelsOfAFileWithoutKeyLinesReplaceTheOldOnes)
{
    ASSERT_EQ(Open(writeFile("keys.dat", "X_AXIS_NAME=t\nY_AXIS_NAME=v\nGRAPH_TITLE=Run 4\n1 2\n").c_str()), 1);
    EXPECT_EQ(graph()->titleText(), "Run 4");
    EXPECT_EQ(graph()->xAxisName(), "t");
    EXPECT_EQ(graph()->yAxisName(), "v");

    ASSERT_EQ(Open(writeFile("plain.dat", "1 2\n3 4\n").c_str()), 1);
    EXPECT_EQ(graph()->titleText(), "");
    EXPECT_EQ(graph()->xAxisName(), "");
    EXPECT_EQ(graph()->yAxisName(), "");
    EXPECT_EQ(graph()->traceCount(), 2);
}

/* The readout's "row 4645 (line 4649)": the graph is told the file line of
 * row 0 on every refresh. */
TEST_F(GraphRefreshTest, TheGraphKnowsTheFileLineOfRowZero)
{
    int line = -1;
    ASSERT_EQ(Open(writeFile("keys.dat", "X_AXIS_NAME=t\nY_AXIS_NAME=v\nGRAPH_TITLE=Run 4\n1 2\n").c_str()), 1);
    ASSERT_EQ(GetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_FIRST_ROW_LINE, &line), 0);
    EXPECT_EQ(line, 4);
    EXPECT_EQ(graph()->firstRowLine(), 4);
    ASSERT_EQ(Open(writeFile("plain.dat", "1 2\n3 4\n").c_str()), 1);
    ASSERT_EQ(GetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_FIRST_ROW_LINE, &line), 0);
    EXPECT_EQ(line, 1);
    EXPECT_NE(SetCtrlAttribute(panelHandle, MAIN_GRAPH, ATTR_FIRST_ROW_LINE, -1), 0);
    EXPECT_EQ(graph()->firstRowLine(), 1);
}

// A refresh removes the traces of the last one before drawing anew.
TEST_F(GraphRefreshTest, EachRefreshReplacesEveryTrace)
{
    fillStore(4, 3, hundredPerColumn);
    Refresh_Graph_all();
    fillStore(2, 3, hundredPerColumn);
    Refresh_Graph_all();
    EXPECT_EQ(graph()->traceCount(), 2);
}

/* A data logger's time stamps in hundredths, against which a level with a
 * large offset is drawn: the trace runs across the plot and rises and falls
 * over its height, not a bar up one column of pixels or a flat line; zoomed
 * to 0.05 s, the five samples in it stand apart. */
TEST_F(GraphRefreshTest, TimeStampsAndLargeOffsetsDrawAsTheFileHoldsThem)
{
    ASSERT_EQ(Open(writeFile("logger.dat", timeStampRows(2000)).c_str()), 1);
    setting.x_data = 1;
    setting.plot_style[1] = PLOT_SCATTER;
    Refresh_Graph_all();
    const unsigned level = unsigned(setting.color[1]);
    const QImage whole = drawnPlotArea();
    EXPECT_GT(linesCount(linesHolding(whole, level, true)), whole.width() * 9 / 10);
    EXPECT_GT(linesCount(linesHolding(whole, level, false)), whole.height() / 2);

    graph()->xAxis->setRange(firstTimeStamp + 10.005, firstTimeStamp + 10.055);
    EXPECT_EQ(runsOfColumns(drawnPlotArea(), level), 5);
}

/* The digit keys go by the traces' names: in X-data mode the first trace
 * drawn is Trace 2, and 2 hides it; the status line says so, Apply of other
 * styles keeps it hidden, and a new file shows it again. */
TEST_F(GraphRefreshTest, TheDigitKeysHideTheTracesTheyNameAndTheStatusLineSaysSo)
{
    fillStore(3, 50, hundredPerColumn);
    setting.x_data = 1;
    Refresh_Graph_all();
    QTest::keyClick(graph(), Qt::Key_2);
    settle(graph());
    ASSERT_EQ(graph()->traceName(0).toStdString(), "Trace 2");
    EXPECT_FALSE(graph()->traceShown(0));
    EXPECT_TRUE(graph()->traceShown(1));
    EXPECT_NE(statusText().find("1 trace hidden"), std::string::npos) << statusText();
    setting.plot_style[1] = 2;
    Refresh_Graph_all();
    settle(graph());
    EXPECT_FALSE(graph()->traceShown(0)) << "the same samples in another style";
    ASSERT_EQ(Open(writeFile("other.dat", "1 2 3\n4 5 6\n").c_str()), 1);
    settle(graph());
    EXPECT_TRUE(graph()->traceShown(0));
    EXPECT_EQ(statusText().find("hidden"), std::string::npos) << statusText();
}
