// SPDX-License-Identifier: GPL-3.0-or-later
// What the mouse and keyboard do on a graph control, through real events on
// a shown 800x600 control: wheel zoom around the cursor and per axis, box
// zoom, pan, back to the full view, and the readout of the nearest sample in
// both trace kinds.  The nearest-sample search is also checked against every
// sample, on random traces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <algorithm>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "graph_control.h"
#include "graph_interaction.h"
#include "graph_readout.h"
#include "graph_trace.h"

namespace {

const float nan = std::numeric_limits<float>::quiet_NaN();

/* Y-only: trace 1 rises from 0 to 9.9 over 100 rows, trace 2 falls from 10. */
void addRowTraces(GraphControl &graph)
{
    std::vector<float> rising(100), falling(100);
    for (int i = 0; i < 100; ++i) {
        rising[size_t(i)] = float(i) * 0.1f;
        falling[size_t(i)] = 10 - float(i) * 0.1f;
    }
    graph.addTrace(nullptr, rising.data(), 100, 1, 12, 0, 0xc02020);
    graph.addTrace(nullptr, falling.data(), 100, 1, 12, 0, 0x2020c0);
}

/* X-data out of order: trace 1 lies on y = x; trace 2's first sample, right
 * on trace 1's (3, 3), has no y and must not be found. */
void addUnsortedTraces(GraphControl &graph)
{
    const float x1[] = {5, 1, 9, 3, 7, 0, 8, 2, 6, 4};
    const float x2[] = {3, 9, 0, 6}, y2[] = {nan, 9, 1, 2};
    graph.addTrace(x1, x1, 10, 2, 12, 0, 0xc02020);
    graph.addTrace(x2, y2, 4, 2, 12, 0, 0x2020c0);
}

class GraphInteractionTest : public testing::Test {
protected:
    void SetUp() override
    {
        graph.resize(800, 600);
        graph.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&graph));
        addRowTraces(graph);
        settle();
        fullKeys = graph.xAxis->range();
        fullValues = graph.yAxis->range();
    }

    /* Lets queued redraws happen, so the layout is the one drawn. */
    void settle()
    {
        QCoreApplication::processEvents();
        graph.replot();
    }

    QRect plot() const { return graph.axisRect()->rect(); }
    QPoint pixelOf(double x, double y) const
    {
        return QPoint(qRound(graph.xAxis->coordToPixel(x)), qRound(graph.yAxis->coordToPixel(y)));
    }
    double keysPerPixel() const { return graph.xAxis->range().size() / plot().width(); }
    double valuesPerPixel() const { return graph.yAxis->range().size() / plot().height(); }

    void wheel(QPoint at, int notches)
    {
        QWheelEvent event(QPointF(at), QPointF(graph.mapToGlobal(at)), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&graph, &event);
    }

    void drag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint from, QPoint to)
    {
        QTest::mousePress(&graph, button, modifiers, from);
        QTest::mouseMove(&graph, (from + to) / 2);
        QTest::mouseMove(&graph, to);
        QTest::mouseRelease(&graph, button, modifiers, to);
    }

    void hover(QPoint at)
    {
        QTest::mouseMove(&graph, at);
        settle();
    }

    GraphControl graph;
    QCPRange fullKeys, fullValues;
};

TEST_F(GraphInteractionTest, WheelZoomsAroundTheCursorOnTheAxesUnderIt)
{
    struct Case {
        const char *where;
        std::function<QPoint(QRect)> at;
        bool zoomsX, zoomsY;
    };
    const Case cases[] = {
        {"plot", [](QRect r) { return QPoint(r.left() + r.width() / 3, r.top() + r.height() / 4); }, true, true},
        {"x axis", [](QRect r) { return QPoint(r.left() + r.width() / 3, r.bottom() + 15); }, true, false},
        {"y axis", [](QRect r) { return QPoint(r.left() - 20, r.top() + r.height() / 4); }, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.where);
        graph.rescaleToTraces();
        settle();
        const QPoint at = c.at(plot());
        const double keyUnder = graph.xAxis->pixelToCoord(at.x());
        const double valueUnder = graph.yAxis->pixelToCoord(at.y());
        wheel(at, 2);
        const QCPRange keys = graph.xAxis->range(), values = graph.yAxis->range();
        if (c.zoomsX) {
            EXPECT_NEAR(graph.xAxis->pixelToCoord(at.x()), keyUnder, 1e-9 * fullKeys.size());
            EXPECT_NEAR(keys.size(), fullKeys.size() * 0.64, 1e-9 * fullKeys.size());
        } else {
            EXPECT_EQ(keys, fullKeys);
        }
        if (c.zoomsY) {
            EXPECT_NEAR(graph.yAxis->pixelToCoord(at.y()), valueUnder, 1e-9 * fullValues.size());
            EXPECT_NEAR(values.size(), fullValues.size() * 0.64, 1e-9 * fullValues.size());
        } else {
            EXPECT_EQ(values, fullValues);
        }
        wheel(at, -2);  /* and back out */
        EXPECT_NEAR(graph.xAxis->range().size(), fullKeys.size(), 1e-9 * fullKeys.size());
        EXPECT_NEAR(graph.yAxis->range().size(), fullValues.size(), 1e-9 * fullValues.size());
    }
}

TEST_F(GraphInteractionTest, HomeDoubleClickAndNewTracesGoBackToTheFullView)
{
    struct Case {
        const char *what;
        std::function<void(GraphControl &)> act;
    };
    const Case cases[] = {
        {"Home", [](GraphControl &g) { QTest::keyClick(&g, Qt::Key_Home); }},
        {"double-click",
         [](GraphControl &g) { QTest::mouseDClick(&g, Qt::LeftButton, {}, g.axisRect()->rect().center()); }},
        {"new traces", [](GraphControl &g) { g.removeAllTraces(); addRowTraces(g); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        wheel(plot().center() + QPoint(100, 50), 3);
        drag(Qt::LeftButton, {}, plot().center(), plot().center() + QPoint(40, 30));
        settle();
        ASSERT_NE(graph.xAxis->range(), fullKeys);
        c.act(graph);
        settle();
        EXPECT_EQ(graph.xAxis->range(), fullKeys);
        EXPECT_EQ(graph.yAxis->range(), fullValues);
    }
}

TEST_F(GraphInteractionTest, ADraggedBoxBecomesTheRanges)
{
    struct Case {
        const char *how;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        QPoint size;
        bool zooms;
    };
    const Case cases[] = {
        {"right button", Qt::RightButton, Qt::NoModifier, QPoint(300, 200), true},
        {"Ctrl and left button, dragged up and left", Qt::LeftButton, Qt::ControlModifier, QPoint(-250, -150), true},
        {"a tiny box is a click", Qt::RightButton, Qt::NoModifier, QPoint(3, 40), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        graph.rescaleToTraces();
        settle();
        const QPoint from = plot().center(), to = from + c.size;
        const QCPRange keys(graph.xAxis->pixelToCoord(std::min(from.x(), to.x())),
                            graph.xAxis->pixelToCoord(std::max(from.x(), to.x())));
        const QCPRange values(graph.yAxis->pixelToCoord(std::max(from.y(), to.y())),
                              graph.yAxis->pixelToCoord(std::min(from.y(), to.y())));
        const double keyPixel = keysPerPixel(), valuePixel = valuesPerPixel();
        drag(c.button, c.modifiers, from, to);
        settle();
        const QCPRange expectedKeys = c.zooms ? keys : fullKeys, expectedValues = c.zooms ? values : fullValues;
        EXPECT_NEAR(graph.xAxis->range().lower, expectedKeys.lower, keyPixel);
        EXPECT_NEAR(graph.xAxis->range().upper, expectedKeys.upper, keyPixel);
        EXPECT_NEAR(graph.yAxis->range().lower, expectedValues.lower, valuePixel);
        EXPECT_NEAR(graph.yAxis->range().upper, expectedValues.upper, valuePixel);
    }
}

TEST_F(GraphInteractionTest, TheRubberBandShowsWhileDragging)
{
    auto bandShown = [this] {
        for (QCPLayerable *item : graph.layer("interaction")->children())
            if (qobject_cast<QCPItemRect *>(item) && item->visible()) return true;
        return false;
    };
    const QPoint from = plot().center();
    QTest::mousePress(&graph, Qt::RightButton, {}, from);
    QTest::mouseMove(&graph, from + QPoint(60, 40));
    EXPECT_TRUE(bandShown());
    QTest::mouseRelease(&graph, Qt::RightButton, {}, from + QPoint(60, 40));
    EXPECT_FALSE(bandShown());
}

TEST_F(GraphInteractionTest, ALeftDragPansByTheDrag)
{
    const QPoint from = plot().center(), to = from + QPoint(-120, 70);
    const double keyGrabbed = graph.xAxis->pixelToCoord(from.x());
    const double valueGrabbed = graph.yAxis->pixelToCoord(from.y());
    drag(Qt::LeftButton, {}, from, to);
    /* Before the redraw, which may move the plot's edges with the tick labels. */
    EXPECT_NEAR(graph.xAxis->pixelToCoord(to.x()), keyGrabbed, 1e-9 * fullKeys.size());
    EXPECT_NEAR(graph.yAxis->pixelToCoord(to.y()), valueGrabbed, 1e-9 * fullValues.size());
    EXPECT_NEAR(graph.xAxis->range().size(), fullKeys.size(), 1e-9 * fullKeys.size());
    /* Pulled down, the view moves up the values. */
    EXPECT_NEAR(graph.yAxis->range().lower - fullValues.lower, 70 * valuesPerPixel(), 1e-9 * fullValues.size());
}

TEST_F(GraphInteractionTest, TheReadoutNamesTheNearestSampleAndHidesAwayFromIt)
{
    struct Case {
        std::function<void(GraphControl &)> add;
        QPointF sample, farFromAll;
        const char *expected;
    };
    const Case cases[] = {
        {addRowTraces, {30, 7}, {10, 5}, "Trace 2   row 30\nx = 30\ny = 7"},
        {addRowTraces, {70, 7}, {10, 5}, "Trace 1   row 70\nx = 70\ny = 7"},
        {addUnsortedTraces, {3, 3}, {2, 7}, "Trace 1   row 3\nx = 3\ny = 3"},
        {addUnsortedTraces, {6, 2}, {2, 7}, "Trace 2   row 3\nx = 6\ny = 2"},
        {addUnsortedTraces, {0, 1}, {2, 7}, "Trace 2   row 2\nx = 0\ny = 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        graph.removeAllTraces();
        c.add(graph);
        settle();
        const QPoint sample = pixelOf(c.sample.x(), c.sample.y());
        hover(sample + QPoint(2, -3));
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), c.expected);

        EXPECT_EQ(graph.cursorText(), "") << "the readout tells where the sample is";

        /* Away from every sample the cursor's own place goes to the status line. */
        const QPoint away = pixelOf(c.farFromAll.x(), c.farFromAll.y());
        hover(away);
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), "");
        const QStringList place = graph.cursorText().split(QRegularExpression("x = |   y = "), Qt::SkipEmptyParts);
        ASSERT_EQ(place.size(), 2) << graph.cursorText().toStdString();
        EXPECT_NEAR(place[0].toDouble(), graph.xAxis->pixelToCoord(away.x()), keysPerPixel());
        EXPECT_NEAR(place[1].toDouble(), graph.yAxis->pixelToCoord(away.y()), valuesPerPixel());

        hover(sample + QPoint(3, 2));
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), c.expected);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&graph, &leave);
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), "");
        EXPECT_EQ(graph.cursorText(), "");
    }
}

TEST_F(GraphInteractionTest, TheLegendIsDraggedOutOfTheWayAndStaysThere)
{
    ASSERT_TRUE(graph.legendShown());
    const QPoint from = graph.legendArea().center().toPoint(), to = plot().center();
    drag(Qt::LeftButton, {}, from, to);
    settle();
    EXPECT_EQ(graph.xAxis->range(), fullKeys) << "a drag on the legend does not pan";
    EXPECT_EQ(graph.yAxis->range(), fullValues);
    EXPECT_NEAR(graph.legendArea().center().x(), to.x(), 2);
    EXPECT_NEAR(graph.legendArea().center().y(), to.y(), 2);

    graph.removeAllTraces();
    addRowTraces(graph);
    settle();
    EXPECT_NEAR(graph.legendArea().center().x(), to.x(), 2) << "new traces leave it where the user put it";
}

TEST_F(GraphInteractionTest, TheReadoutFollowsTheZoom)
{
    graph.removeAllTraces();
    addUnsortedTraces(graph);
    settle();
    const QPoint cursor = pixelOf(3, 3) + QPoint(20, 0);
    const std::string row3 = "Trace 1   row 3\nx = 3\ny = 3";
    hover(cursor);
    ASSERT_EQ(graphReadoutText(&graph).toStdString(), row3);
    /* Zoomed in around the cursor, the sample 20 pixels away goes out of reach. */
    wheel(cursor, 3);
    settle();
    EXPECT_EQ(graphReadoutText(&graph).toStdString(), "");
    wheel(cursor, -3);
    settle();
    EXPECT_EQ(graphReadoutText(&graph).toStdString(), row3);
}

/* The outward walk against a look at every sample, for random unsorted
 * x data with gaps and a trace of rows, at random zooms and cursors. */
TEST_F(GraphInteractionTest, TheSearchFindsWhatLookingAtEverySampleFinds)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(-50, 50);
    graph.removeAllTraces();
    for (int t = 0; t < 3; ++t) {
        std::vector<float> x(5000), y(5000);
        for (size_t i = 0; i < x.size(); ++i) {
            x[i] = i % 97 == 0 ? nan : uniform(random);
            y[i] = i % 89 == 0 ? nan : uniform(random);
        }
        graph.addTrace(x.data(), y.data(), int(x.size()), 2, 12, 0, 0x102030);
    }
    std::vector<float> rows(5000);
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = uniform(random);
    graph.addTrace(nullptr, rows.data(), int(rows.size()), 2, 12, 0, 0x203040);
    QList<const graph::TracePlottable *> traces;
    for (int i = 0; i < graph.traceCount(); ++i)
        traces.append(static_cast<const graph::TracePlottable *>(graph.tracePlottable(i)));

    graph::SampleFinder finder;
    std::uniform_int_distribution<int> px(plot().left(), plot().right()), py(plot().top(), plot().bottom());
    for (int zoom = 0; zoom < 4; ++zoom) {
        const double half = 50.0 / (1 << zoom);
        graph.xAxis->setRange(3 - half, 3 + half);
        graph.yAxis->setRange(-7 - half, -7 + half * 2);
        settle();
        std::vector<QPointF> drawn;  /* every sample on screen at this zoom */
        for (const graph::TracePlottable *trace : traces)
            for (int row = 0; row < trace->count(); ++row) {
                const QPointF p = trace->coordsToPixels(trace->key(row), trace->value(row));
                if (std::isfinite(p.x()) && std::isfinite(p.y()) && QRectF(plot()).contains(p)) drawn.push_back(p);
            }
        for (int probe = 0; probe < 300; ++probe) {
            const QPointF cursor(px(random), py(random));
            double best = 30;
            for (const QPointF &p : drawn) best = std::min(best, QLineF(p, cursor).length());
            const graph::NearestSample found = finder.nearest(traces, cursor, 30);
            if (best >= 30) {
                EXPECT_EQ(found.trace, -1);
                continue;
            }
            ASSERT_GE(found.trace, 0);
            EXPECT_NEAR(QLineF(found.pixel, cursor).length(), best, 1e-9);
        }
    }
    EXPECT_EQ(finder.keptIndexes(), 4);  /* one per trace, built once */
}

}  // namespace
