// SPDX-License-Identifier: GPL-3.0-or-later
// Samples of every magnitude a double has (tests/data/extreme.dat: 1e-300 to
// +-1e299 and +-1.7e308) on a shown 800x600 graph control: the full view
// holds every one of them, marks whole, on linear and logarithmic axes; the
// ticks are numbers at their places; zooming out stops before the view
// overflows, the marks at +-1.7e308 stay drawn there, and lines to samples
// far beyond the view still cross it; panning stays finite.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "extreme_file.h"
#include "graph_control.h"
#include "graph_scale.h"
#include "shown_graph.h"
#include "style_codes.h"

namespace {

const unsigned Red = 0xd01010;

class GraphExtremeTest : public ShownGraphTest {
protected:
    void SetUp() override
    {
        data = extremeFile();
        ASSERT_EQ(data.x.size(), 10u);
        ShownGraphTest::SetUp();
    }

    void open(bool logX, bool logY, int plotStyle = PLOT_CONNECTED_POINTS)
    {
        graph.removeAllTraces();
        graph.setLogScale(graph.xAxis, logX);
        graph.setLogScale(graph.yAxis, logY);
        graph.addTrace(data.x.data(), data.y.data(), int(data.x.size()), plotStyle, 1, 0, Red);
        settle();
    }

    /* A pixel of the trace's colour within `reach` of p on the drawn graph. */
    static bool redNear(const QImage &image, QPointF p, int reach)
    {
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint q(int(std::floor(p.x())) + dx, int(std::floor(p.y())) + dy);
                if (image.rect().contains(q) && (image.pixel(q) & 0xffffffu) == Red) return true;
            }
        return false;
    }

    QImage drawn() { return graph.toPixmap(0, 0, 1.0).toImage(); }

    /* How far out a view reaches: the binary exponent of its largest end. */
    static int reachOf(const QCPAxis *axis)
    {
        const graph::AxisView view = graph::viewOf(axis);
        return std::ilogb(std::max(std::abs(view.coords.lower), std::abs(view.coords.upper))) + view.exponent;
    }

    Columns data;
};

/* Every sample the axes can show lies inside the plot with room for its
 * mark, and is drawn there. */
TEST_F(GraphExtremeTest, TheFullViewHoldsEverySampleOnLinearAndLogAxes)
{
    struct Case { const char *what; bool logX, logY; };
    const Case cases[] = {{"linear", false, false}, {"log y", false, true}, {"log x", true, false}, {"both log", true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        open(c.logX, c.logY);
        const QRectF inner = QRectF(graph.axisRect()->rect()).adjusted(3, 3, -3, -3);
        const QImage image = drawn();
        int shown = 0;
        for (size_t i = 0; i < data.x.size(); ++i) {
            if ((c.logX && data.x[i] <= 0) || (c.logY && data.y[i] <= 0)) continue;
            const QPointF p = pixelOf(data.x[i], data.y[i]);
            EXPECT_TRUE(inner.contains(p)) << data.x[i] << ", " << data.y[i] << " at " << p.x() << ", " << p.y();
            EXPECT_TRUE(redNear(image, p, 2)) << data.x[i] << ", " << data.y[i] << " is not drawn";
            ++shown;
        }
        EXPECT_GE(shown, 5);
    }
}

/* Tick labels are numbers a double holds, each at its own place, in order
 * along the axis: in the full view of +-1.7e308, on the log axis over 600
 * decades, and deep within 1e-300. */
TEST_F(GraphExtremeTest, TicksAreFiniteNumbersAtTheirPlaces)
{
    auto expectTicksInPlace = [this](const QCPAxis *axis, const char *what) {
        SCOPED_TRACE(what);
        const QVector<double> ticks = axis->tickVector();
        const QVector<QString> labels = axis->tickVectorLabels();
        ASSERT_EQ(ticks.size(), labels.size());
        ASSERT_GE(ticks.size(), 2);
        const graph::AxisScale scale = graph::AxisScale::of(axis);
        double previous = -std::numeric_limits<double>::infinity();
        for (qsizetype i = 0; i < ticks.size(); ++i) {
            bool ok = false;
            const double value = labels[i].toDouble(&ok);
            ASSERT_TRUE(ok && std::isfinite(value)) << labels[i].toStdString();
            /* QCustomPlot's painter drops a digit of an unsigned exponent: 1e308 reads 10^38. */
            EXPECT_FALSE(labels[i].contains(QRegularExpression("e[0-9]"))) << labels[i].toStdString();
            EXPECT_GT(value, previous) << labels[i].toStdString();
            previous = value;
            const double tick = axis->coordToPixel(ticks[i]);
            EXPECT_NEAR(graph::pixelOf(axis, scale, value), tick, 0.5) << labels[i].toStdString();
        }
    };
    open(false, false);
    expectTicksInPlace(graph.xAxis, "linear x");
    expectTicksInPlace(graph.yAxis, "linear y");
    open(true, true);
    expectTicksInPlace(graph.xAxis, "log x");
    expectTicksInPlace(graph.yAxis, "log y");
    graph::setView(graph.yAxis, graph::AxisView{QCPRange(std::log10(1.2e-300), std::log10(2.9e-300)), 0});
    settle();
    expectTicksInPlace(graph.yAxis, "log y within a decade");
    open(false, false);
    graph::setView(graph.yAxis, graph::linearView(0.5e-300, 3e-300));
    settle();
    expectTicksInPlace(graph.yAxis, "linear y at 1e-300");
}

/* Zooming out by keys stops where the next step would leave the reach of a
 * view; there the line to -1e300 and the mark at -1.7e308 still show. */
TEST_F(GraphExtremeTest, ZoomOutStopsBeforeOverflowAndTheLinesStay)
{
    open(false, false);
    graph.setFocus();
    QCPRange last;
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(&graph, Qt::Key_Minus);
        settle();
        ASSERT_TRUE(std::isfinite(graph.xAxis->range().size()) && std::isfinite(graph.yAxis->range().size()));
        ASSERT_LE(reachOf(graph.yAxis), 1026);
        last = graph.yAxis->range();
    }
    QTest::keyClick(&graph, Qt::Key_Minus);
    settle();
    EXPECT_EQ(graph.yAxis->range(), last) << "zoom out stopped";
    EXPECT_EQ(reachOf(graph.yAxis), 1025) << "one more step would pass 2^1026";
    const QImage image = drawn();
    for (double y : {-1e300, -1.7e308, 1.7e308}) {
        const size_t i = size_t(std::find(data.y.begin(), data.y.end(), y) - data.y.begin());
        EXPECT_TRUE(redNear(image, pixelOf(data.x[i], y), 2)) << y;
    }
}

/* Where 1e299 and -1e300 lie far beyond the top and the bottom, the lines
 * to them still cross the whole plot, at the column of x near zero; also
 * around 1e-290, where they lie too far for a double's pixels. */
TEST_F(GraphExtremeTest, LinesToSamplesFarOffTheViewStayDrawn)
{
    open(false, false);
    for (double reach : {1e-290, 1e3, 1e250, 1e298}) {
        SCOPED_TRACE(reach);
        graph::setView(graph.yAxis, graph::linearView(-reach, reach));
        settle();
        const QImage image = drawn();
        const QRect plot = graph.axisRect()->rect();
        const double column = graph::pixelOf(graph.xAxis, graph::AxisScale::of(graph.xAxis), 0);
        for (int row : {plot.top() + 2, plot.center().y() - plot.height() / 4, plot.bottom() - 2})
            EXPECT_TRUE(redNear(image, QPointF(column, row), 1)) << "row " << row;
    }
}

/* Panning far, by keys and by dragging, keeps the view finite and within
 * reach, and Home brings every sample back. */
TEST_F(GraphExtremeTest, PanningStaysWithinReachAndHomeComesBack)
{
    open(false, false);
    graph.setFocus();
    const graph::AxisView full = graph::viewOf(graph.yAxis);
    for (int i = 0; i < 40; ++i) QTest::keyClick(&graph, Qt::Key_Up);
    settle();
    EXPECT_LE(reachOf(graph.yAxis), 1026);
    EXPECT_NE(graph::viewOf(graph.yAxis), full);
    const QPoint centre = graph.axisRect()->rect().center();
    QTest::mousePress(&graph, Qt::LeftButton, {}, centre);
    for (int step = 1; step <= 20; ++step) QTest::mouseMove(&graph, centre + QPoint(0, 15 * step));
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, centre + QPoint(0, 300));
    settle();
    EXPECT_TRUE(std::isfinite(graph.yAxis->range().size()));
    EXPECT_LE(reachOf(graph.yAxis), 1026);
    QTest::keyClick(&graph, Qt::Key_Home);
    settle();
    EXPECT_EQ(graph::viewOf(graph.yAxis), full);
}

}  // namespace
