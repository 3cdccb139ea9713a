// SPDX-License-Identifier: GPL-3.0-or-later
// The Statistics window follows the samples it is shown over: a new file
// whose traces have the same names, counts and x range as the last one's
// (the rows of two logs of the same length) brings that file's numbers,
// not the last one's.  The window is left open across the change, as a
// user would leave it.  (The new trace is made where the allocator freed the
// old one, so a window that knew its traces by their addresses kept the old
// numbers; under AddressSanitizer, which never gives a freed block again at
// once, it would pass either way.)
#include <gtest/gtest.h>

#include <QWidget>

#include <vector>

#include "graph_statistics_window.h"
#include "shown_graph.h"

namespace {

/* 100 rows of y = factor * row, as one trace. */
void showRows(GraphControl &graph, double factor)
{
    std::vector<double> y(100);
    for (int i = 0; i < 100; ++i) y[size_t(i)] = factor * i;
    graph.addTrace(nullptr, y.data(), 100, 1, 12, 0, 0xc02020);
}

class GraphStatisticsFollowTest : public ShownGraphTest {};

TEST_F(GraphStatisticsFollowTest, ANewFileOfTheSameShapeBringsItsOwnNumbers)
{
    showRows(graph, 1);
    settle();
    QWidget *window = graph::showStatisticsWindow(&graph);
    settle();
    ASSERT_TRUE(graph::statisticsTableText(window).contains("Trace 1\t100\t0\t0\t0\t99\t99\t49.5\t"))
        << graph::statisticsTableText(window).toStdString();

    graph.removeAllTraces();
    showRows(graph, 2);  /* in the same event loop turn, as Open replaces the traces */
    settle();
    EXPECT_TRUE(graph::statisticsTableText(window).contains("Trace 1\t100\t0\t0\t0\t198\t99\t99\t"))
        << graph::statisticsTableText(window).toStdString();
}

}  // namespace
