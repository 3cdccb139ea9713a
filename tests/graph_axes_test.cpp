// SPDX-License-Identifier: GPL-3.0-or-later
// What the graph control shows around its traces: tick labels that differ at
// any zoom and offset, in one format per axis, as many as the axis has room
// for and never overlapping; a margin that draws the marks at the data's
// edges whole; the legend where it hides the fewest samples; texts cut to fit
// with the whole text in their tooltips; the hint of an empty graph.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QSet>

#include <cmath>
#include <limits>
#include <vector>

#include "graph_control.h"
#include "graph_marker.h"
#include "offscreen_render.h"

namespace {

const unsigned traceRgb = 0x1060c0;

struct RangeCase {
    const char *what;
    double lower, upper;
};

const RangeCase ranges[] = {
    {"Unix times with hundredths", 1.7e9, 1.7e9 + 0.05},
    {"Unix times past what doubles resolve", 1.7e9, 1.7e9 + 2e-6},
    {"163.09 zoomed deep", 163.09, 163.09 + 3e-7},
    {"a million, one format", 950000, 1.1e6},
    {"picoseconds", 0, 3e-12},
    {"petas", 0, 5e15},
    {"around zero", -1e-3, 1e-3},
    {"plain", -1, 1},
    {"large and negative", -3.5e20, -3.4e20},
};

bool isPowerOfTen(const QString &label) { return label.contains('e'); }

/* The labels of one axis: distinct, one format, each naming its tick to
 * within half a step, and far enough apart not to overlap. */
void expectReadableLabels(const QCPAxis *axis, const char *what)
{
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    ASSERT_EQ(ticks.size(), labels.size()) << what;
    ASSERT_GE(ticks.size(), 1) << what;
    EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size()) << what << ": " << labels.join(" | ").toStdString();
    int powers = 0, zeros = 0;
    for (const QString &label : labels) {
        powers += isPowerOfTen(label);
        zeros += label == "0";
    }
    EXPECT_TRUE(powers == 0 || powers + zeros == labels.size()) << what << ": " << labels.join(" | ").toStdString();
    const QFontMetricsF metrics(axis->tickLabelFont());
    for (int i = 0; i + 1 < ticks.size(); ++i) {
        const double step = ticks[i + 1] - ticks[i];
        EXPECT_NEAR(labels[i].toDouble(), ticks[i], step / 2) << what << ": " << labels[i].toStdString();
        const double apart = std::abs(axis->coordToPixel(ticks[i + 1]) - axis->coordToPixel(ticks[i]));
        const double needed = axis->orientation() == Qt::Horizontal
                                  ? (metrics.horizontalAdvance(labels[i]) + metrics.horizontalAdvance(labels[i + 1])) / 2
                                  : metrics.height();
        EXPECT_GT(apart, needed) << what << ": " << labels[i].toStdString() << " and " << labels[i + 1].toStdString();
    }
}

} // namespace

TEST(GraphAxesTest, TickLabelsDifferAtAnyZoomAndOffsetInOneFormatWithoutOverlapping)
{
    for (QSize size : {QSize(900, 600), QSize(320, 180)}) {
        for (const RangeCase &c : ranges) {
            SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
            GraphControl graph;
            graph.xAxis->setRange(c.lower, c.upper);
            graph.yAxis->setRange(c.lower, c.upper);
            renderOffscreen(graph, size);
            expectReadableLabels(graph.xAxis, c.what);
            expectReadableLabels(graph.yAxis, c.what);
        }
    }
}

TEST(GraphAxesTest, ALongerAxisHasMoreTicks)
{
    auto ticksAt = [](QSize size) {
        GraphControl graph;
        graph.xAxis->setRange(0, 399);
        graph.yAxis->setRange(-1, 1);
        renderOffscreen(graph, size);
        return std::pair(graph.xAxis->tickVector().size(), graph.yAxis->tickVector().size());
    };
    const auto small = ticksAt(QSize(400, 300)), large = ticksAt(QSize(1600, 1000));
    EXPECT_GT(large.first, small.first);
    EXPECT_GT(large.second, small.second);
    EXPECT_GE(large.first, 8) << "a wide window shows many x labels";
}

/* The largest sample's mark lies whole inside the plot area, as many pixels
 * of it drawn as of a mark in the middle; so does a one-row file's. */
TEST(GraphAxesTest, MarksAtTheDataEdgesAreDrawnWhole)
{
    const int solidCircle = 12, reach = graph::markerSprite(solidCircle, traceRgb).reach;
    GraphControl graph;
    const double y[5] = {0, 5, 10, 5, 0};
    graph.addTrace(nullptr, y, 5, PLOT_SCATTER, solidCircle, 0, traceRgb);
    const QImage image = renderOffscreen(graph, QSize(240, 180));
    const QRect plot = graph.axisRect()->rect();
    auto markPixels = [&](double key, double value) {
        const QPoint centre(int(graph.xAxis->coordToPixel(key)), int(graph.yAxis->coordToPixel(value)));
        int count = 0;
        for (int dy = -reach - 1; dy <= reach + 1; ++dy)
            for (int dx = -reach - 1; dx <= reach + 1; ++dx)
                count += plot.contains(centre + QPoint(dx, dy)) && (image.pixel(centre + QPoint(dx, dy)) & 0xffffffu) == traceRgb;
        return count;
    };
    EXPECT_GE(graph.yAxis->coordToPixel(10) - plot.top(), reach);
    EXPECT_GE(plot.bottom() - graph.yAxis->coordToPixel(0), reach);
    EXPECT_GE(graph.xAxis->coordToPixel(0) - plot.left(), reach);
    EXPECT_GT(markPixels(1, 5), 10);
    EXPECT_EQ(markPixels(2, 10), markPixels(1, 5)) << "the top mark";
    EXPECT_EQ(markPixels(0, 0), markPixels(1, 5)) << "the bottom left mark";

    GraphControl oneRow;
    const double x1[1] = {3}, y1[1] = {7};
    oneRow.addTrace(x1, y1, 1, PLOT_SCATTER, solidCircle, 0, traceRgb);
    renderOffscreen(oneRow, QSize(240, 180));
    EXPECT_TRUE(oneRow.xAxis->range().contains(3) && oneRow.yAxis->range().contains(7));
    EXPECT_NEAR(oneRow.xAxis->range().center(), 3, 1e-9) << "in the middle, not on the edge";
}

TEST(GraphAxesTest, TheLegendShowsForTwoTracesWithSamplesWhereItHidesNone)
{
    GraphControl graph;
    /* Both traces crowd the top right; one sample at the bottom left sets the range. */
    std::vector<double> x, y1, y2;
    for (int i = 0; i < 200; ++i) {
        x.push_back(i == 0 ? 0.0 : 60 + double(i % 40));
        y1.push_back(i == 0 ? 0.0 : 60 + double(i % 37));
        y2.push_back(i == 0 ? 0.0 : 70 + double(i % 29));
    }
    graph.addTrace(x.data(), y1.data(), 200, PLOT_SCATTER, 12, 0, 0xc02020);
    graph.addTrace(nullptr, nullptr, 0, PLOT_SCATTER, 12, 0, 0x20c020);
    renderOffscreen(graph, QSize(600, 400));
    EXPECT_FALSE(graph.legendDrawn()) << "a trace without samples has no entry";

    graph.addTrace(x.data(), y2.data(), 200, PLOT_SCATTER, 12, 0, 0x2020c0);
    renderOffscreen(graph, QSize(600, 400));
    ASSERT_TRUE(graph.legendDrawn());
    EXPECT_EQ(graph.legend->itemCount(), 2);
    const QRectF legend = graph.legendArea();
    for (int i = 0; i < 200; ++i)
        for (double y : {y1[size_t(i)], y2[size_t(i)]})
            ASSERT_FALSE(legend.contains(QPointF(graph.xAxis->coordToPixel(x[size_t(i)]), graph.yAxis->coordToPixel(y))))
                << "sample " << i << " under the legend";
}

TEST(GraphAxesTest, TextsTooLongAreCutWithTheWholeTextInTheirTooltips)
{
    GraphControl graph;
    const QString title = "A very long graph title that cannot fit into a small window, not even close to it";
    const QString xName = "Time since the start of the measurement campaign at the northern station [s]";
    graph.setTitleText(title);
    graph.setXAxisName(xName);
    graph.setYAxisName("Level");
    const double y[3] = {1, 2, 3};
    graph.addTrace(nullptr, y, 3, PLOT_THIN_LINE, 12, 0, traceRgb);
    renderOffscreen(graph, QSize(300, 200));

    const QStringList shown = graph.shownTexts();
    EXPECT_TRUE(shown[0].endsWith(QChar(0x2026))) << shown[0].toStdString();
    QFont bold = graph.font();
    bold.setBold(true);
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(shown[0]), 300);
    EXPECT_TRUE(shown[1].endsWith(QChar(0x2026))) << shown[1].toStdString();
    EXPECT_EQ(shown[2], "Level") << "a name that fits is whole";
    EXPECT_EQ(graph.titleText(), title);

    const QRect plot = graph.axisRect()->rect();
    EXPECT_EQ(graph.toolTipAt(graph.plotLayout()->element(0, 0)->outerRect().center()), title);
    EXPECT_EQ(graph.toolTipAt(QPointF(150, 195)), xName);
    EXPECT_EQ(graph.toolTipAt(QPointF(5, plot.center().y())), "") << "the y name is whole";
    EXPECT_EQ(graph.toolTipAt(plot.center()), "");

    renderOffscreen(graph, QSize(1600, 400));
    EXPECT_EQ(graph.shownTexts(), (QStringList{title, xName, "Level"})) << "whole again when there is room";
}

TEST(GraphAxesTest, TheHintShowsOnlyWhileThereIsNoTrace)
{
    GraphControl graph;
    EXPECT_FALSE(graph.hintShown()) << "no hint text given";
    graph.setHintText("File > Open (Ctrl+O) to view a data file");
    EXPECT_TRUE(graph.hintShown());
    const double y[2] = {1, 2};
    graph.addTrace(nullptr, y, 2, PLOT_THIN_LINE, 12, 0, traceRgb);
    EXPECT_FALSE(graph.hintShown());
    graph.removeAllTraces();
    EXPECT_TRUE(graph.hintShown());
}

/* Traces whose every sample is a gap (NaN or infinite x or y) draw nothing
 * either: the hint stays until a trace has a sample to draw. */
TEST(GraphAxesTest, TheHintShowsWhileEveryTraceIsGaps)
{
    GraphControl graph;
    graph.setHintText("every value is a gap");
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const double gaps[3] = {nan, inf, -inf}, finite[3] = {1, 2, 3};
    graph.addTrace(nullptr, gaps, 3, PLOT_THIN_LINE, 12, 0, traceRgb);
    graph.addTrace(gaps, finite, 3, PLOT_THIN_LINE, 12, 0, traceRgb);  /* a finite y at a gap in x */
    EXPECT_TRUE(graph.hintShown());
    graph.addTrace(finite, finite, 3, PLOT_THIN_LINE, 12, 0, traceRgb);
    EXPECT_FALSE(graph.hintShown());
}
