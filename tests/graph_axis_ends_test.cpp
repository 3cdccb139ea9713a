// SPDX-License-Identifier: GPL-3.0-or-later
// What the axes show at their ends and on a logarithmic scale, in pixels of
// the drawn graph: the label of a tick at the very end of the view is drawn
// (moved in to fit), on linear, logarithmic and time axes; minor ticks stay
// between the axis' ends; a log axis writes 0.01 to 100000 plainly and
// powers beyond, as 10⁶ and not 1·10⁶, and labels the 2 and 5 of each decade
// when fewer than two decades show.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <functional>
#include <string>

#include "graph_control.h"
#include "graph_scale.h"
#include "offscreen_render.h"

namespace {

const QSize drawnSize(700, 450);

bool ink(QRgb pixel) { return qGray(pixel) < 128; }

int inkIn(const QImage &image, QRect area)
{
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) count += ink(image.pixel(x, y));
    return count;
}

/* Where the tick labels of an axis are drawn, beyond its last label but one
 * (right of it on the x axis, above it on the y axis), as far as the
 * widget's edge. */
QRect beyondLastLabelButOne(const GraphControl &graph, const QCPAxis *axis)
{
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    const QRect plot = graph.axisRect()->rect();
    const QFontMetricsF metrics(axis->tickLabelFont());
    const double before = axis->coordToPixel(ticks[ticks.size() - 2]);
    if (axis->orientation() == Qt::Horizontal) {
        double width = 0;  /* a time label has two lines */
        for (const QString &line : labels[labels.size() - 2].split('\n')) width = std::max(width, metrics.horizontalAdvance(line));
        const int from = int(before + width / 2) + 3;
        return QRect(QPoint(from, plot.bottom() + 6), QPoint(drawnSize.width() - 1, plot.bottom() + 6 + int(metrics.height())));
    }
    const int to = int(before - metrics.height() / 2) - 3;
    return QRect(QPoint(0, 0), QPoint(plot.left() - 7, to));
}

struct EndCase {
    const char *what;
    std::function<void(GraphControl &)> setUp;
    const char *lastX, *lastY;  /* the labels at the view's upper ends */
};

const double ramp[3] = {1, 50, 100000};

const EndCase endCases[] = {
    {"typed 100-200 and 470-490", [](GraphControl &g) {
         graph::setView(g.xAxis, graph::linearView(100, 200));
         graph::setView(g.yAxis, graph::linearView(470, 490));
     }, "200", "490"},
    {"log axes ending on a decade", [](GraphControl &g) {
         g.setLogScale(g.xAxis, true);
         g.setLogScale(g.yAxis, true);
         graph::setView(g.xAxis, graph::AxisView{QCPRange(0, 3), 0});
         graph::setView(g.yAxis, graph::AxisView{QCPRange(-2, 5), 0});
     }, "1000", "100000"},
    {"a time axis of six hours from midnight", [](GraphControl &g) {
         g.addTrace(ramp, ramp, 3, 1, 12, 0, 0xc02020);
         g.setTimeAxis(true);
         graph::setView(g.xAxis, graph::linearView(1765843200, 1765843200 + 6 * 3600));
         graph::setView(g.yAxis, graph::linearView(0, 100));
     }, nullptr, "100"},
};

}  // namespace

TEST(GraphAxisEndsTest, TheLabelOfATickAtTheViewsEndIsDrawn)
{
    for (const EndCase &c : endCases) {
        SCOPED_TRACE(c.what);
        GraphControl graph;
        c.setUp(graph);
        const QImage image = renderOffscreen(graph, drawnSize);
        for (const QCPAxis *axis : {graph.xAxis, graph.yAxis}) {
            const char *last = axis == graph.xAxis ? c.lastX : c.lastY;
            const QVector<QString> labels = axis->tickVectorLabels();
            ASSERT_GE(labels.size(), 3);
            EXPECT_EQ(axis->tickVector().last(), axis->range().upper) << "a tick at the very end";
            if (last) {
                EXPECT_EQ(labels.last().toStdString(), last);
            }
            EXPECT_GT(inkIn(image, beyondLastLabelButOne(graph, axis)), 10) << labels.join(" | ").toStdString();
        }
    }
}

/* No tick mark above the y axis (where a title goes) or past either end of
 * the x axis, whatever the view's ends. */
TEST(GraphAxisEndsTest, MinorTicksStayBetweenTheAxisEnds)
{
    struct Case {
        const char *what;
        bool log;
        QCPRange x, y;
    };
    const Case cases[] = {
        {"log, six decades", true, QCPRange(-1.23, 4.77), QCPRange(-2.37, 3.61)},
        {"log, a decade and a half", true, QCPRange(0.13, 1.62), QCPRange(0.37, 1.88)},
        {"linear", false, QCPRange(0.13, 9.87), QCPRange(-3.3, 7.7)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GraphControl graph;
        graph.setLogScale(graph.xAxis, c.log);
        graph.setLogScale(graph.yAxis, c.log);
        graph::setView(graph.xAxis, graph::AxisView{c.x, 0});
        graph::setView(graph.yAxis, graph::AxisView{c.y, 0});
        const QImage image = renderOffscreen(graph, drawnSize);
        const QRect plot = graph.axisRect()->rect();
        EXPECT_EQ(inkIn(image, QRect(QPoint(plot.left() - 4, 0), QPoint(plot.left() - 1, plot.top() - 2))), 0)
            << "above the y axis";
        EXPECT_EQ(inkIn(image, QRect(QPoint(plot.right() + 2, plot.bottom() + 1), QPoint(drawnSize.width(), plot.bottom() + 4))), 0)
            << "right of the x axis";
        EXPECT_EQ(inkIn(image, QRect(QPoint(plot.left() - 4, plot.bottom() + 1), QPoint(plot.left() - 2, plot.bottom() + 4))), 0)
            << "left of the x axis";
    }
}

TEST(GraphAxisEndsTest, LogAxesWritePlainNumbersAndPowersPastTheFifthDecade)
{
    struct Case {
        const char *what;
        QCPRange decades;
        const char *labels;
    };
    const Case cases[] = {
        {"six decades", QCPRange(-2, 4), "0.01 | 0.1 | 1 | 10 | 100 | 1000 | 10000"},
        {"ten decades", QCPRange(-5, 5), "0.00001 | 0.0001 | 0.001 | 0.01 | 0.1 | 1 | 10 | 100 | 1000 | 10000 | 100000"},
        {"sixteen decades", QCPRange(-8, 8), "1e-8 | 1e-7 | 1e-6 | 0.00001 | 0.0001 | 0.001 | 0.01 | 0.1 | 1 | 10 | 100 | 1000 | 10000 | 100000 | 1e+6 | 1e+7 | 1e+8"},
        {"a decade and a half", QCPRange(0.2, 1.7), "2 | 5 | 10 | 20 | 50"},
        {"a decade and a half around a million", QCPRange(5.1, 6.6), "200000 | 500000 | 1e+6 | 2e+6"},
        {"a decade and a half under 1", QCPRange(-1.9, -0.4), "0.02 | 0.05 | 0.1 | 0.2"},
        {"just over a decade", QCPRange(0.65, 1.75), "5 | 10 | 20 | 50"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GraphControl graph;
        graph.setLogScale(graph.yAxis, true);
        graph::setView(graph.yAxis, graph::AxisView{c.decades, 0});
        renderOffscreen(graph, QSize(900, 900));
        EXPECT_EQ(graph.yAxis->tickVectorLabels().join(" | ").toStdString(), c.labels);
        EXPECT_GE(graph.yAxis->tickVectorLabels().size(), 3);
    }
}

/* 10⁶ is drawn as ten raised to the power: narrower than 1·10 alone. */
TEST(GraphAxisEndsTest, APowerOfTenOnALogAxisIsDrawnWithoutOneTimes)
{
    GraphControl graph;
    graph.setLogScale(graph.yAxis, true);
    graph::setView(graph.yAxis, graph::AxisView{QCPRange(5.5, 6.5), 0});  /* 1e+6 in the middle */
    const QImage image = renderOffscreen(graph, drawnSize);
    ASSERT_TRUE(graph.yAxis->tickVectorLabels().contains("1e+6"));
    const QRect plot = graph.axisRect()->rect();
    const int middle = int(graph.yAxis->coordToPixel(6));
    int left = plot.left(), right = 0;
    for (int x = 0; x < plot.left() - 6; ++x)
        if (inkIn(image, QRect(x, middle - 8, 1, 12)) > 0) {
            left = std::min(left, x);
            right = std::max(right, x);
        }
    ASSERT_GT(right, left);
    EXPECT_LT(right - left + 1, QFontMetricsF(graph.yAxis->tickLabelFont()).horizontalAdvance(QString::fromUtf8("1·10")));
}
