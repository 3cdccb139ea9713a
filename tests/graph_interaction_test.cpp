// SPDX-License-Identifier: GPL-3.0-or-later
// What the mouse and keyboard do on a graph control, through real events on
// a shown 800x600 control: wheel zoom around the cursor and per axis, box
// zoom, pan, the view keys, back to the full view, the context menu and
// what it switches (legend, grid, log axes, typed ranges, the copied image),
// the view kept for traces of the same samples, and the readout of the
// nearest sample in both trace kinds.  The nearest-sample search is also
// checked against every sample, on random traces.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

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
#include "modal_dialogs.h"
#include "shown_graph.h"

namespace {

// Marks a missing coordinate in the test data. NaN equals nothing, itself included, so the tests
// below compare drawings, texts or distances and never a NaN sample directly.
const double nan = std::numeric_limits<double>::quiet_NaN();

/* 100 rows from start, a tenth up (direction 1) or down (-1) per row. */
std::vector<double> rowSamples(double start, double direction)
{
    std::vector<double> samples(100);
    // Dividing by 10 before the sign is applied keeps whole values exact: row 70 rising from 0
    // gives 7, and row 30 falling from 10 gives 10 - 3 = 7. The readout test expects these as a
    // plain "y = 7".
    for (int i = 0; i < 100; ++i) samples[size_t(i)] = start + direction * (i / 10.0);
    return samples;
}

/* Y-only: trace 1 rises from 0 to 9.9 over 100 rows, trace 2 falls from 10. */
void addRowTraces(GraphControl &graph)
{
    // With a null x pointer the row number is the key, so row 30 is read out as x = 30. The vector
    // from rowSamples is a temporary that lives until the end of the statement, so its pointer
    // must not be used after addTrace returns.
    graph.addTrace(nullptr, rowSamples(0, 1).data(), 100, 1, 12, 0, 0xc02020);
    graph.addTrace(nullptr, rowSamples(10, -1).data(), 100, 1, 12, 0, 0x2020c0);
}

/* X-data out of order: trace 1 lies on y = x; trace 2's first sample, right
 * on trace 1's (3, 3), has no y and must not be found. */
void addUnsortedTraces(GraphControl &graph)
{
    const double x1[] = {5, 1, 9, 3, 7, 0, 8, 2, 6, 4};
    // Rows of trace 2: row 0 has x = 3 but no y, row 1 is (9, 9) and coincides with row 2 of trace
    // 1, row 2 is (0, 1) and row 3 is (6, 2). The expected readouts depend on these positions, so
    // reordering the data means changing them too.
    const double x2[] = {3, 9, 0, 6}, y2[] = {nan, 9, 1, 2};
    graph.addTrace(x1, x1, 10, 2, 12, 0, 0xc02020);
    graph.addTrace(x2, y2, 4, 2, 12, 0, 0x2020c0);
}

/* A data logger's trace: times 1700000000.00 s on in hundredths against a
 * level of 1000000 on in thousandths. */
void addTimeStampTrace(GraphControl &graph)
{
    std::vector<double> times(100), levels(100);
    for (int i = 0; i < 100; ++i) {
        // Near 1.7e9 neighbouring doubles are about 2.4e-7 apart, so hundredths stay distinct but
        // little depth is left for zooming. The zoom limit test relies on that.
        times[size_t(i)] = 1700000000 + i / 100.0;
        // The levels repeat every seven rows, from 0 to 6 thousandths. Row 31 gives 31 % 7 = 3,
        // hence the level 1000000.003 that the readout test looks for.
        levels[size_t(i)] = 1000000 + (i % 7) / 1000.0;
    }
    graph.addTrace(times.data(), levels.data(), 100, 2, 12, 0, 0xc02020);
}

// Each test starts from the two row traces in their full view. The ranges of that view are kept as
// the reference that zooms, pans and resets are measured against, so a test that loads other
// traces must not compare with them.
class GraphInteractionTest : public ShownGraphTest {
protected:
    void SetUp() override
    {
        ShownGraphTest::SetUp();
        addRowTraces(graph);
        settle();
        // Read after settle, so that these are the ranges the control shows once the traces are in
        // place. Taken earlier they could differ from what a later return to the full view gives.
        fullKeys = graph.xAxis->range();
        fullValues = graph.yAxis->range();
    }

    // These follow the current range and plot size. A test that needs the scale from before a
    // gesture has to save it first, as the box zoom test does.
    double keysPerPixel() const { return graph.xAxis->range().size() / plot().width(); }
    double valuesPerPixel() const { return graph.yAxis->range().size() / plot().height(); }

    QCPRange fullKeys, fullValues;
};

// For an axis that zooms, two things must hold: the coordinate under the cursor stays put and the
// range shrinks by the right factor. An axis that does not zoom must keep exactly its old range.
TEST_F(GraphInteractionTest, WheelZoomsAroundTheCursorOnTheAxesUnderIt)
{
    struct Case {
        const char *where;
        // The place is a function of the plot rectangle and not a fixed point, because it is
        // worked out anew after each rescale, when the plot has its final size for that case.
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
        // Both coordinates are taken before the wheel turns. There is no settle between the wheel
        // and the checks, so the pixels are converted back with the same plot rectangle and the
        // tolerance can be as tight as 1e-9 of the range.
        const double keyUnder = graph.xAxis->pixelToCoord(at.x());
        const double valueUnder = graph.yAxis->pixelToCoord(at.y());
        wheel(at, 2);
        const QCPRange keys = graph.xAxis->range(), values = graph.yAxis->range();
        if (c.zoomsX) {
            EXPECT_NEAR(graph.xAxis->pixelToCoord(at.x()), keyUnder, 1e-9 * fullKeys.size());
            // Each wheel step leaves 0.8 of the range, so two steps leave 0.8 * 0.8 = 0.64.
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
        // Two steps out undo two steps in: 0.64 * 1.25 * 1.25 = 1. The sizes are compared with a
        // tolerance because the factors go through floating point rounding.
        EXPECT_NEAR(graph.xAxis->range().size(), fullKeys.size(), 1e-9 * fullKeys.size());
        EXPECT_NEAR(graph.yAxis->range().size(), fullValues.size(), 1e-9 * fullValues.size());
    }
}

// Every case first leaves the full view by both a zoom and a pan, then performs one action and
// expects exactly the recorded ranges.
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
        {"traces of other samples", [](GraphControl &g) {
             g.removeAllTraces();
             addRowTraces(g);
             // The extra trace covers rows 0 to 2 with values 1 to 3, all inside what the row
             // traces already span. It makes the set of samples a different one without changing
             // the full view, so the same expected ranges serve all cases.
             const double y[3] = {1, 2, 3};
             g.addTrace(nullptr, y, 3, 1, 12, 0, 0x20c020);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        wheel(plot().center() + QPoint(100, 50), 3);
        drag(Qt::LeftButton, {}, plot().center(), plot().center() + QPoint(40, 30));
        settle();
        // Without this check an action that does nothing would pass, since the view would still be
        // the full one.
        ASSERT_NE(graph.xAxis->range(), fullKeys);
        c.act(graph);
        settle();
        EXPECT_EQ(graph.xAxis->range(), fullKeys);
        EXPECT_EQ(graph.yAxis->range(), fullValues);
        // Puts the plain pair of traces back, so that a case which changed the traces does not
        // pass its set on to the next one.
        graph.removeAllTraces();
        addRowTraces(graph);
    }
}

/* All traces replaced by traces of the same samples, in other styles: the
 * user's view stays; fewer traces, or other samples, go to the full view. */
TEST_F(GraphInteractionTest, TracesOfTheSameSamplesKeepTheView)
{
    const double other[3] = {1, 2, 3};
    struct Case {
        const char *what;
        std::function<void(GraphControl &)> refill;
        bool keeps;
    };
    const Case cases[] = {
        {"same samples, other styles", [](GraphControl &g) {
             g.addTrace(nullptr, rowSamples(0, 1).data(), 100, 4, 3, 2, 0x123456);
             g.addTrace(nullptr, rowSamples(10, -1).data(), 100, 0, 12, 1, 0x654321);
         }, true},
        {"the first trace only", [](GraphControl &g) {
             g.addTrace(nullptr, rowSamples(0, 1).data(), 100, 1, 12, 0, 0xc02020);
         }, false},
        {"one more trace", [&other](GraphControl &g) { addRowTraces(g); g.addTrace(nullptr, other, 3, 1, 12, 0, 0); },
         false},
        {"the same rows as x data", [](GraphControl &g) {
             std::vector<double> x(100), rising = rowSamples(0, 1);
             // The keys 0 to 99 are the places a null x pointer gives anyway, and there are two
             // traces as before. Neither the number of traces nor where the first one is drawn
             // tells this refill from the old set.
             for (int i = 0; i < 100; ++i) x[size_t(i)] = i;
             g.addTrace(x.data(), rising.data(), 100, 1, 12, 0, 0xc02020);
             g.addTrace(nullptr, rising.data(), 100, 1, 12, 0, 0xc02020);
         }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        graph.removeAllTraces();
        addRowTraces(graph);
        // The zoom is off centre, so the kept view differs from the full view in both position and
        // size.
        wheel(plot().center() + QPoint(100, 50), 3);
        settle();
        // The view is saved after settle and before the traces go, since removing them or adding
        // new ones is what may change it.
        const QCPRange keys = graph.xAxis->range(), values = graph.yAxis->range();
        graph.removeAllTraces();
        c.refill(graph);
        settle();
        if (c.keeps) {
            EXPECT_EQ(graph.xAxis->range(), keys);
            EXPECT_EQ(graph.yAxis->range(), values);
        } else {
            EXPECT_NE(graph.xAxis->range(), keys);
        }
    }
}

// One table covers zooming and panning: a size other than 1 means the centre must hold still, and
// a size of 1 means the range must move by the given part of the view. A shift of 0 is checked as
// well, so a sideways pan may not move the values.
TEST_F(GraphInteractionTest, TheKeysZoomAroundTheCentreAndPanByATenth)
{
    struct Case {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        double size, keyShift, valueShift;  /* range kept; shift in views */
    };
    const Case cases[] = {
        {"+", Qt::Key_Plus, Qt::NoModifier, 0.8, 0, 0},
        {"+ with Shift (=)", Qt::Key_Equal, Qt::NoModifier, 0.8, 0, 0},
        {"-", Qt::Key_Minus, Qt::NoModifier, 1.25, 0, 0},
        {"keypad -", Qt::Key_Minus, Qt::KeypadModifier, 1.25, 0, 0},
        {"right", Qt::Key_Right, Qt::NoModifier, 1, 0.1, 0},
        {"left", Qt::Key_Left, Qt::NoModifier, 1, -0.1, 0},
        {"up", Qt::Key_Up, Qt::NoModifier, 1, 0, 0.1},
        {"down", Qt::Key_Down, Qt::NoModifier, 1, 0, -0.1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        graph.rescaleToTraces();
        settle();
        // The centre is taken in floating point. QRect::center works on whole pixels and the last
        // pixel inside: for a plot starting at 0 and 700 wide it gives 349 where QRectF gives 350.
        // That difference would break the 1e-9 tolerance below.
        const QPointF centre = QRectF(plot()).center();
        const double keyCentre = graph.xAxis->pixelToCoord(centre.x());
        const double valueCentre = graph.yAxis->pixelToCoord(centre.y());
        QTest::keyClick(&graph, c.key, c.modifiers);
        const QCPRange keys = graph.xAxis->range(), values = graph.yAxis->range();
        EXPECT_NEAR(keys.size(), fullKeys.size() * c.size, 1e-9 * fullKeys.size());
        EXPECT_NEAR(values.size(), fullValues.size() * c.size, 1e-9 * fullValues.size());
        if (c.size != 1) {
            EXPECT_NEAR(graph.xAxis->pixelToCoord(centre.x()), keyCentre, 1e-9 * fullKeys.size());
            EXPECT_NEAR(graph.yAxis->pixelToCoord(centre.y()), valueCentre, 1e-9 * fullValues.size());
        } else {
            // The tolerance is 0.002 of the view against a shift of 0.1, so the step may be off by
            // 2 percent of itself, which allows for about a pixel on a plot of this size.
            EXPECT_NEAR(keys.lower - fullKeys.lower, c.keyShift * fullKeys.size(), 0.002 * fullKeys.size());
            EXPECT_NEAR(values.lower - fullValues.lower, c.valueShift * fullValues.size(), 0.002 * fullValues.size());
        }
    }
}

// The legend's first state is merely noted, while the grid has to be on at the start. Each key is
// pressed twice, which shows that it toggles and does not just switch off.
TEST_F(GraphInteractionTest, LAndGSwitchTheLegendAndTheGrid)
{
    const bool legend = graph.legendShown();
    ASSERT_TRUE(graph.gridShown());
    QTest::keyClick(&graph, Qt::Key_L);
    EXPECT_NE(graph.legendShown(), legend);
    QTest::keyClick(&graph, Qt::Key_G);
    EXPECT_FALSE(graph.gridShown());
    // Asks the axis's own grid object too, so that the control's flag and what is drawn cannot
    // drift apart.
    EXPECT_FALSE(graph.yAxis->grid()->visible());
    QTest::keyClick(&graph, Qt::Key_L);
    QTest::keyClick(&graph, Qt::Key_G);
    EXPECT_EQ(graph.legendShown(), legend);
    EXPECT_TRUE(graph.gridShown());
}

/* The context menu that is open now, or null. */
QMenu *openMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

TEST_F(GraphInteractionTest, ARightClickTheMenuKeyAndShiftF10OpenTheMenu)
{
    struct Case {
        const char *how;
        std::function<void(GraphControl &)> open;
    };
    const Case cases[] = {
        {"right click",
         [](GraphControl &g) { QTest::mouseClick(&g, Qt::RightButton, {}, g.axisRect()->rect().center()); }},
        {"menu key", [](GraphControl &g) { QTest::keyClick(&g, Qt::Key_Menu); }},
        {"Shift+F10", [](GraphControl &g) { QTest::keyClick(&g, Qt::Key_F10, Qt::ShiftModifier); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        c.open(graph);
        // The menu is looked up right after the event returns, so it has to open without blocking.
        // A menu run in its own event loop would keep this line from being reached while it is
        // open.
        QMenu *menu = openMenu();
        ASSERT_NE(menu, nullptr);
        QStringList items;
        // Separators are skipped and the mnemonic ampersands dropped. action->text() returns a
        // copy, so remove('&') leaves the menu itself unchanged. Joining the names into one string
        // makes the check cover their order as well as their wording.
        for (QAction *action : menu->actions())
            if (!action->isSeparator()) items << action->text().remove('&');
        EXPECT_EQ(items.join(", ").toStdString(),
                  "Full view, Back, Forward, Fit y to the view, Fit x to all samples, Axis ranges..., "
                  "Set reference here, Clear reference, Statistics\u2026, Data cursor, Copy image, Legend, Grid, "
                  "Log x axis, Log y axis, Time axis, Keys and mouse\u2026");
        EXPECT_TRUE(menuItem(menu, "Grid")->isChecked());
        // The menu is closed and the events are worked off before the next case, which otherwise
        // could find this popup and take it for its own.
        menu->close();
        QCoreApplication::processEvents();
        EXPECT_EQ(openMenu(), nullptr);
    }
    EXPECT_EQ(graph.xAxis->range(), fullKeys) << "a right click is no zoom";
}

TEST_F(GraphInteractionTest, MenuItemsAct)
{
    // Zooms first, so that "Full view" has something to undo.
    wheel(plot().center() + QPoint(100, 50), 3);
    chooseFromGraphMenu(graph, "Full view");
    settle();
    EXPECT_EQ(graph.xAxis->range(), fullKeys);
    chooseFromGraphMenu(graph, "Grid");
    // One choice of the item is expected to hide the grid, which relies on the grid being shown at
    // the start of the test.
    EXPECT_FALSE(graph.gridShown());
    const bool legend = graph.legendShown();
    chooseFromGraphMenu(graph, "Legend");
    EXPECT_NE(graph.legendShown(), legend);
}

TEST_F(GraphInteractionTest, CopyImagePutsTheGraphAsShownOnTheClipboard)
{
    const QSize expected = graph.size() * graph.devicePixelRatioF();
    // The reference picture is taken before the mouse hovers anywhere, so it has no readout in it.
    // Width and height 0 mean the widget's own size, and the scale turns that into device pixels
    // to match the expected size.
    const QImage shown = graph.toPixmap(0, 0, graph.devicePixelRatioF()).toImage();
    struct Case {
        const char *how;
        std::function<void()> copy;
    };
    const Case cases[] = {
        {"Ctrl+C", [this] { QTest::keyClick(&graph, Qt::Key_C, Qt::ControlModifier); }},
        {"the menu", [this] { chooseFromGraphMenu(graph, "Copy image"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        hover(pixelOf(30, 3).toPoint());  /* a readout shows; the copy leaves it out */
        // The copy can prove that it leaves the readout out just when one is showing, here for row
        // 30 of trace 1 at (30, 3).
        ASSERT_NE(graphReadoutText(&graph), "");
        // Emptied for each case, so that the second way of copying cannot pass on the image the
        // first one left.
        QGuiApplication::clipboard()->clear();
        c.copy();
        const QImage image = QGuiApplication::clipboard()->image();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), expected);
        // Images of different pixel formats do not compare equal, and the clipboard may hand back
        // another format than was put in, so the reference is converted first.
        EXPECT_EQ(image, shown.convertToFormat(image.format()));
    }
}

/* On a log axis a sample at or below zero is a gap: the drawing equals that
 * of the same trace with NaN there, and the full view starts at the
 * smallest sample above zero. */
/* The full view holds the samples with a little room each side (on a
 * logarithmic axis, a little of the decades shown). */
void expectSmallMarginAround(const QCPRange &shown, const QCPRange &samples, bool log)
{
    // Margins are measured in the unit the axis is spaced in. For samples from 0.2 to 50 on a log
    // axis the span is log10(250), about 2.4 decades. The view may then reach at most 0.24 decades
    // further, down to about 0.115 and up to about 87. On a log axis the samples' lower limit must
    // be above zero.
    auto scale = [log](double v) { return log ? std::log10(v) : v; };
    const double span = scale(samples.upper) - scale(samples.lower);
    EXPECT_LT(shown.lower, samples.lower);
    EXPECT_GT(shown.upper, samples.upper);
    EXPECT_LT(scale(samples.lower) - scale(shown.lower), 0.1 * span);
    EXPECT_LT(scale(shown.upper) - scale(samples.upper), 0.1 * span);
}

TEST_F(GraphInteractionTest, LogAxesDropSamplesAtOrBelowZero)
{
    const double x[6] = {-2, 0.5, 1, 2, 0, 8}, y[6] = {4, -1, 0.2, 0, 3, 50};
    struct Case {
        const char *what;
        bool logX, logY;
        double gapsX[6], gapsY[6];
        QCPRange keys, values;
    };
    // A sample dropped by one axis still counts for the range of the other. In "both", the sample
    // (0.5, -1) is not drawn because of its y, yet the keys start at 0.5, although the smallest
    // drawn x is 1.
    const Case cases[] = {
        {"log y", false, true, {-2, nan, 1, nan, 0, 8}, {4, nan, 0.2, nan, 3, 50}, {-2, 8}, {0.2, 50}},
        {"log x", true, false, {nan, 0.5, 1, 2, nan, 8}, {nan, -1, 0.2, 0, nan, 50}, {0.5, 8}, {-1, 50}},
        {"both", true, true, {nan, nan, 1, nan, nan, 8}, {nan, nan, 0.2, nan, nan, 50}, {0.5, 8}, {0.2, 50}},
    };
    /* Drawn in the full view, or in the ranges given. */
    auto draw = [this](const double *xs, const double *ys, int plotStyle, const QCPRange *ranges = nullptr) {
        graph.removeAllTraces();
        graph.addTrace(xs, ys, 6, plotStyle, 1, 0, 0xc02020);
        // Traces of the same samples keep the view, and the style loop loads the same samples
        // again and again. Asking for the full view makes each drawing independent of the one
        // before.
        graph.showFullView();
        if (ranges) graph.xAxis->setRange(ranges[0]), graph.yAxis->setRange(ranges[1]);
        settle();
        return graph.toPixmap().toImage();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        graph.setLogScale(graph.xAxis, c.logX);
        graph.setLogScale(graph.yAxis, c.logY);
        for (int plotStyle : {PLOT_CONNECTED_POINTS, PLOT_VERTICAL_BARS_FROM_ZERO, PLOT_THIN_STEP}) {
            SCOPED_TRACE(plotStyle);
            const QImage image = draw(x, y, plotStyle);
            // These are the axes' own coordinates, which setRange takes back unchanged.
            // shownValues below gives the limits as sample values, which on a log axis is not the
            // same thing.
            const QCPRange ranges[2] = {graph.xAxis->range(), graph.yAxis->range()};  /* coordinates */
            expectSmallMarginAround(graph.shownValues(graph.xAxis), c.keys, c.logX);
            expectSmallMarginAround(graph.shownValues(graph.yAxis), c.values, c.logY);
            // The trace with gaps is drawn in the ranges of the first drawing. Its own full view
            // could differ: in "both" it no longer holds the x of 0.5 and would start near 1, and
            // the pictures would differ for that reason alone.
            EXPECT_EQ(image, draw(c.gapsX, c.gapsY, plotStyle, ranges));
        }
    }
    // The last case left both axes logarithmic, so one choice of each menu item turns them linear.
    // No full view is asked for afterwards: switching has to bring the samples at or below zero
    // back into the ranges by itself.
    draw(x, y, PLOT_CONNECTED_POINTS);
    chooseFromGraphMenu(graph, "Log x axis");
    chooseFromGraphMenu(graph, "Log y axis");
    EXPECT_FALSE(graph.isLogScale(graph.xAxis));
    EXPECT_FALSE(graph.isLogScale(graph.yAxis));
    expectSmallMarginAround(graph.xAxis->range(), QCPRange(-2, 8), false);
    expectSmallMarginAround(graph.yAxis->range(), QCPRange(-1, 50), false);
}

/* A sample a log axis leaves out has no place on the screen: the readout
 * never names it, near a shown sample or away from every one. */
TEST_F(GraphInteractionTest, TheReadoutNeverNamesASampleALogAxisLeavesOut)
{
    const double x[6] = {-2, 0.5, 1, 2, 0, 8}, y[6] = {4, -1, 0.2, 0, 3, 50};
    struct Case {
        const char *what;
        bool logX, logY;
        QPointF shown;  /* a sample the axes show */
        const char *expected;
        QPointF away;   /* far from every shown sample */
    };
    const Case cases[] = {
        {"log y", false, true, {1, 0.2}, "Trace 1   row 2\nx = 1\ny = 0.2", {4, 1}},
        {"log x", true, false, {8, 50}, "Trace 1   row 5\nx = 8\ny = 50", {1, 25}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        graph.removeAllTraces();
        // Both axes are set in every case, false included, so that the log y axis of the first
        // case does not carry over into the second.
        graph.setLogScale(graph.xAxis, c.logX);
        graph.setLogScale(graph.yAxis, c.logY);
        graph.addTrace(x, y, 6, PLOT_CONNECTED_POINTS, 12, 0, 0xc02020);
        graph.showFullView();
        settle();
        // The cursor is put about 3.6 pixels beside the sample, so the readout has to search for
        // it and not just meet an exact hit.
        hover(pixelOf(c.shown.x(), c.shown.y()).toPoint() + QPoint(2, -3));
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), c.expected);
        hover(pixelOf(c.away.x(), c.away.y()).toPoint());
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), "");
    }
}

/* Typed limits become the ranges; limits that make no range are refused
 * in the dialog, which says why and stays open. */
TEST_F(GraphInteractionTest, AxisRangesAreTypedIn)
{
    graph.setLogScale(graph.yAxis, true);
    struct Entry { const char *field, *text; };
    // Sets just the fields named, then presses Return in the last one. Other fields keep what was
    // typed in earlier rounds, so each round corrects one mistake and moves on to the next.
    auto typeLimits = [](QWidget *dialog, std::initializer_list<Entry> entries) {
        for (const Entry &e : entries) dialog->findChild<QLineEdit *>(e.field)->setText(e.text);
        QTest::keyClick(dialog->findChild<QLineEdit *>("yTo"), Qt::Key_Return);
    };
    std::vector<std::string> problems;
    // This has to exist before the menu item is chosen, because the dialog is answered while
    // chooseFromGraphMenu is still running. The messages are collected here and compared after the
    // dialog has closed.
    WhenModal answer([&](QWidget *dialog) {
        typeLimits(dialog, {{"xFrom", "10"}, {"xTo", "5"}, {"yFrom", "1"}, {"yTo", "2"}});
        problems.push_back(dialog->findChild<QLabel *>("problem")->text().toStdString());
        typeLimits(dialog, {{"xTo", "twenty"}});
        problems.push_back(dialog->findChild<QLabel *>("problem")->text().toStdString());
        // "2e1" shows that exponents are accepted: x is now 10 to 20 and fine, which leaves the y
        // start of 0 as the one problem on the log axis.
        typeLimits(dialog, {{"xTo", "2e1"}, {"yFrom", "0"}});
        problems.push_back(dialog->findChild<QLabel *>("problem")->text().toStdString());
        ASSERT_TRUE(dialog->isVisible());
        typeLimits(dialog, {{"yFrom", "0.5"}});
    });
    chooseFromGraphMenu(graph, "Axis ranges");
    EXPECT_EQ(problems, (std::vector<std::string>{"The x range must end above where it starts.",
                                                   "This is not a number.",
                                                   "The y axis is logarithmic: its range must start above 0."}));
    EXPECT_EQ(graph.xAxis->range(), QCPRange(10, 20));
    // The y limits are compared to within a few rounding steps, as on a log axis they are
    // converted between values and axis coordinates. The linear x range is compared exactly.
    EXPECT_DOUBLE_EQ(graph.shownValues(graph.yAxis).lower, 0.5);
    EXPECT_DOUBLE_EQ(graph.shownValues(graph.yAxis).upper, 2);
}

/* A problem worded on two lines shows whole: the dialog grows to it. */
TEST_F(GraphInteractionTest, TheAxisRangesProblemShowsWhole)
{
    graph.setLogScale(graph.yAxis, true);
    // The starting values make the test fail if the dialog never opens: 0 is not above the font
    // height, and -1 is less than 0.
    int shown = -1, needed = 0;
    bool inside = false;
    WhenModal answer([&](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("yFrom")->setText("-1");
        QTest::keyClick(dialog->findChild<QLineEdit *>("yTo"), Qt::Key_Return);
        // The new text changes the layout, and that is worked off with the pending events.
        // Measured sooner, the label could still have its old height.
        QCoreApplication::processEvents();
        const QLabel *problem = dialog->findChild<QLabel *>("problem");
        shown = problem->height();
        needed = problem->heightForWidth(problem->width());
        inside = dialog->rect().contains(problem->geometry());
        static_cast<QDialog *>(dialog)->reject();
    });
    chooseFromGraphMenu(graph, "Axis ranges");
    // Makes sure the message really wraps at this width. For a single line the comparison of
    // heights below would say little about the dialog growing.
    EXPECT_GT(needed, QFontMetrics(QApplication::font()).height()) << "two lines at least";
    EXPECT_GE(shown, needed);
    EXPECT_TRUE(inside);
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
    // The second case has a negative size, so the end point lies above and left of the start. In
    // the third the box is 40 pixels high but 3 wide, so one narrow side is enough to make it a
    // click.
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
        // Pixel rows count downwards while values rise upwards, so the larger pixel y gives the
        // lower value limit.
        const QCPRange values(graph.yAxis->pixelToCoord(std::max(from.y(), to.y())),
                              graph.yAxis->pixelToCoord(std::min(from.y(), to.y())));
        // The size of a pixel is taken before the drag. After the zoom a pixel covers less, and
        // the tolerance of one pixel of the old view would become too strict.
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
    // Looks for a visible rectangle item on the "interaction" layer. The item may stay in the
    // layer while hidden, so visibility is what counts, not its presence.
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
    // Left by 120 pixels and down by 70, so both axes move and by different amounts. The
    // coordinate grabbed at the start must lie under the cursor at the end.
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
    // Trace numbers in the text count from 1, rows from 0. The far points lie well clear of the
    // data: at x = 10 the row traces are at 1 and 9, so y = 5 is 4 units from both. The cases at
    // (3, 3), (6, 2) and (0, 1) need the right row in data that is not sorted by x.
    const Case cases[] = {
        {addRowTraces, {30, 7}, {10, 5}, "Trace 2   row 30\nx = 30\ny = 7"},
        {addRowTraces, {70, 7}, {10, 5}, "Trace 1   row 70\nx = 70\ny = 7"},
        {addUnsortedTraces, {3, 3}, {2, 7}, "Trace 1   row 3\nx = 3\ny = 3"},
        {addUnsortedTraces, {6, 2}, {2, 7}, "Trace 2   row 3\nx = 6\ny = 2"},
        {addUnsortedTraces, {0, 1}, {2, 7}, "Trace 2   row 2\nx = 0\ny = 1"},
        {addTimeStampTrace, {1700000000.31, 1000000.003}, {1700000000.505, 1000000.0045},
         "Trace 1   row 31\nx = 1700000000.31\ny = 1000000.003"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        graph.removeAllTraces();
        c.add(graph);
        settle();
        const QPoint sample = pixelOf(c.sample.x(), c.sample.y()).toPoint();
        hover(sample + QPoint(2, -3));
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), c.expected);

        EXPECT_EQ(graph.cursorText(), "") << "the readout tells where the sample is";

        /* Away from every sample the cursor's own place goes to the status line. */
        const QPoint away = pixelOf(c.farFromAll.x(), c.farFromAll.y()).toPoint();
        hover(away);
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), "");
        // The text reads "x = 10   y = 5". Splitting at both labels leaves an empty part in front,
        // which is skipped, and then the two numbers.
        const QStringList place = graph.cursorText().split(QRegularExpression("x = |   y = "), Qt::SkipEmptyParts);
        ASSERT_EQ(place.size(), 2) << graph.cursorText().toStdString();
        EXPECT_NEAR(place[0].toDouble(), graph.xAxis->pixelToCoord(away.x()), keysPerPixel());
        EXPECT_NEAR(place[1].toDouble(), graph.yAxis->pixelToCoord(away.y()), valuesPerPixel());

        // Back to the sample first, so that a readout is showing when the mouse leaves and its
        // disappearance means something.
        hover(sample + QPoint(3, 2));
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), c.expected);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&graph, &leave);
        EXPECT_EQ(graphReadoutText(&graph).toStdString(), "");
        EXPECT_EQ(graph.cursorText(), "");
    }
}

/* Zoomed in by the wheel as far as it goes, around time stamps: the view
 * stops where one pixel is one step of a double, and zooming out again works. */
TEST_F(GraphInteractionTest, ZoomStopsWhereNeighbouringPixelsWouldShowTheSameValue)
{
    graph.removeAllTraces();
    addTimeStampTrace(graph);
    settle();
    const QPoint at = plot().center();
    // Far more steps than can take effect: 0.8 to the power of 400 is about 1e-39, so without a
    // limit the range would collapse to nothing around 1.7e9.
    wheel(at, 400);
    settle();
    const QCPRange deepest = graph.xAxis->range();
    // The gap between neighbouring doubles at the upper limit, about 2.4e-7 for these time stamps.
    const double step = std::nextafter(deepest.upper, INFINITY) - deepest.upper;
    EXPECT_GE(deepest.size(), step * (plot().width() - 1));
    // The upper bound catches a zoom that stops too early: at the deepest view a pixel covers at
    // most two steps.
    EXPECT_LE(deepest.size(), step * plot().width() * 2);
    for (int px = plot().left(); px < plot().right(); ++px)
        ASSERT_LT(graph.xAxis->pixelToCoord(px), graph.xAxis->pixelToCoord(px + 1)) << "pixel " << px;
    wheel(at, 5);
    settle();
    /* The plot may have changed width with its tick labels, but a pixel still
     * covers at least one step. */
    EXPECT_GE(graph.xAxis->range().size(), step * (plot().width() - 1)) << "no deeper";
    wheel(at, -20);
    settle();
    // Twenty steps out widen the range by 1.25 to the power of 20, about 87 times, so asking for
    // 50 leaves room for changes in the plot's width.
    EXPECT_GT(graph.xAxis->range().size(), deepest.size() * 50);
}

/* The two crossing traces hide samples in every corner, so the legend starts
 * right of the plot; dragged in, it stands where it was dropped, as a part
 * of the plot (which takes back the legend's room). */
TEST_F(GraphInteractionTest, TheLegendIsDraggedOutOfTheWayAndStaysThere)
{
    ASSERT_TRUE(graph.legendDrawn());
    const QRect before = plot();
    const QPoint from = graph.legendArea().center().toPoint(), to = before.center();
    // The legend is grabbed at its centre, so the drop point less the distance from the legend's
    // corner to the grip is where its top left corner should land.
    const QPointF dropped = to - (from - graph.legendArea().topLeft());
    // The corner is kept as a fraction of the plot's width, because the plot grows once the legend
    // no longer needs room beside it. The pixel position from before the drag would be wrong
    // afterwards; the fraction still holds.
    const double partX = (dropped.x() - before.left()) / before.width();
    drag(Qt::LeftButton, {}, from, to);
    settle();
    EXPECT_EQ(graph.xAxis->range(), fullKeys) << "a drag on the legend does not pan";
    EXPECT_EQ(graph.yAxis->range(), fullValues);
    EXPECT_NEAR(graph.legendArea().left(), plot().left() + partX * plot().width(), 2);
    EXPECT_NEAR(graph.legendArea().top(), dropped.y(), 2);
    const QPointF placed = graph.legendArea().topLeft();

    graph.removeAllTraces();
    addRowTraces(graph);
    settle();
    EXPECT_NEAR(graph.legendArea().left(), placed.x(), 2) << "traces of the same samples leave it where the user put it";
}

/* The samples of both traces drawn inside an area of the widget. */
int samplesUnder(const GraphControl &graph, QRectF area)
{
    int count = 0;
    for (int t = 0; t < graph.traceCount(); ++t) {
        const auto *trace = static_cast<const graph::TracePlottable *>(graph.tracePlottable(t));
        for (int i = 0; i < trace->count(); ++i) {
            const QPointF at(graph.xAxis->coordToPixel(trace->key(i)), graph.yAxis->coordToPixel(trace->value(i)));
            // Samples outside the plot are not drawn and so cannot be hidden; they are left out
            // even if the area reaches beyond the plot. The condition adds 0 or 1.
            count += graph.axisRect()->rect().contains(at.toPoint()) && area.contains(at);
        }
    }
    return count;
}

/* The two traces cross: in the full view each corner holds samples.  Zoomed
 * into the lower left, then panned, the legend goes to a corner free of
 * them once the gesture settles; one the user dragged stays where it is. */
TEST_F(GraphInteractionTest, AfterAZoomOrPanTheLegendGoesWhereItHidesNoSample)
{
    // The legend moves some time after the gesture, so the state is polled for up to 3 seconds.
    // Being inside the plot is part of the condition: a legend placed beside it would cover no
    // samples either.
    auto settledInAnEmptyCorner = [this] {
        return QTest::qWaitFor([this] {
            settle();
            return plot().contains(graph.legendArea().toRect()) && samplesUnder(graph, graph.legendArea()) == 0;
        }, 3000);
    };
    // The box holds rows 0 to 40 and values 0 to 4. Trace 1 runs from its lower left to its upper
    // right corner, while trace 2 is still at 6 in row 40 and stays above it, so the other two
    // corners are free.
    drag(Qt::RightButton, {}, pixelOf(0, 4).toPoint(), pixelOf(40, 0).toPoint());  /* trace 1 rises across it */
    settle();
    EXPECT_TRUE(settledInAnEmptyCorner()) << "after a box zoom";

    // Up twice and right once moves the view by about 0.8 in value and 4 rows. Trace 2 is at 5.6
    // in row 44 and remains out of sight, so free corners still exist.
    QTest::keyClick(&graph, Qt::Key_Up);
    QTest::keyClick(&graph, Qt::Key_Up);
    QTest::keyClick(&graph, Qt::Key_Right);
    settle();
    EXPECT_TRUE(settledInAnEmptyCorner()) << "after a pan";

    const QPoint from = graph.legendArea().center().toPoint(), to = plot().center();
    drag(Qt::LeftButton, {}, from, to);
    settle();
    const QPointF dropped = graph.legendArea().topLeft();
    wheel(plot().center(), 2);
    // Here nothing is supposed to happen, so there is no condition to wait for. A fixed pause
    // gives a delayed move of the legend time to show up.
    QTest::qWait(600);
    settle();
    EXPECT_NEAR(graph.legendArea().left(), dropped.x(), 2) << "the legend the user dragged stays";
    EXPECT_NEAR(graph.legendArea().top(), dropped.y(), 2);
}

TEST_F(GraphInteractionTest, TheReadoutFollowsTheZoom)
{
    graph.removeAllTraces();
    addUnsortedTraces(graph);
    settle();
    const QPoint cursor = pixelOf(3, 3).toPoint() + QPoint(20, 0);
    const std::string row3 = "Trace 1   row 3\nx = 3\ny = 3";
    hover(cursor);
    ASSERT_EQ(graphReadoutText(&graph).toStdString(), row3);
    /* Zoomed in around the cursor, the sample 20 pixels away goes out of reach. */
    wheel(cursor, 3);
    // The mouse is not moved again, so the readout must be updated by the zoom itself. Three steps
    // in leave 0.512 of the range, which puts the sample 20 / 0.512, about 39 pixels, from the
    // cursor.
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
    // The fixed seed repeats the same samples and cursors on each run with the same standard
    // library, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> uniform(-50, 50);
    graph.removeAllTraces();
    for (int t = 0; t < 3; ++t) {
        std::vector<double> x(5000), y(5000);
        for (size_t i = 0; i < x.size(); ++i) {
            // Gaps in x and y come at different intervals, so there are rows without x, rows
            // without y and, at row 0, one without either.
            x[i] = i % 97 == 0 ? nan : uniform(random);
            y[i] = i % 89 == 0 ? nan : uniform(random);
        }
        graph.addTrace(x.data(), y.data(), int(x.size()), 2, 12, 0, 0x102030);
    }
    std::vector<double> rows(5000);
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
        // The value range is three halves high and the key range two halves wide, so the axes
        // scale differently. A search that measured in coordinates instead of pixels would pick
        // other samples.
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
            // Starts at the same 30 pixels that are given to the finder as its reach, so a best of
            // 30 after the loop means that no sample is near enough.
            double best = 30;
            for (const QPointF &p : drawn) best = std::min(best, QLineF(p, cursor).length());
            const graph::NearestSample found = finder.nearest(traces, cursor, 30);
            if (best >= 30) {
                EXPECT_EQ(found.trace, -1);
                continue;
            }
            ASSERT_GE(found.trace, 0);
            // The distances are compared and not the rows, since two samples may lie equally near
            // and either would be a right answer.
            EXPECT_NEAR(QLineF(found.pixel, cursor).length(), best, 1e-9);
        }
    }
    // The same finder served 1200 probes at four zooms. Four kept indexes show that changing the
    // view adds none.
    EXPECT_EQ(finder.keptIndexes(), 4);  /* one per trace, built once */
}

}  // namespace
