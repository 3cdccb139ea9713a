// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the store: which columns become traces, in which order and style,
// and the labels written on every refresh.
#include <gtest/gtest.h>

#include <cmath>

#include "viewer_fixture.h"

namespace {

class GraphRefreshTest : public ViewerTest {
protected:
    /* A store of `columns` columns and `points` rows; sample [c][r] = 100c + r. */
    void fillStore(int columns, int points)
    {
        data.num_columns = columns;
        data.num_points = points;
        for (int c = 0; c < MAX_COLUMNS; c++)
            for (int r = 0; r < points; r++)
                data.column[c][r] = 100 * c + r;
    }
};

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
    fillStore(10, 5);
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
        fillStore(test.columns, 4);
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
    fillStore(3, 0);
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

// A refresh removes the traces of the last one before drawing anew.
TEST_F(GraphRefreshTest, EachRefreshReplacesEveryTrace)
{
    fillStore(4, 3);
    Refresh_Graph_all();
    fillStore(2, 3);
    Refresh_Graph_all();
    EXPECT_EQ(graph()->traceCount(), 2);
}
