// SPDX-License-Identifier: GPL-3.0-or-later
// The views the user goes through and back, through real events on a shown
// 800x600 control: every kind of change of view is one step that Back
// (Backspace, Alt+Left, the mouse's back button) undoes exactly and Forward
// (Alt+Right, the forward button) redoes; a run of wheel notches is one
// step; the menu greys what cannot be done; a new file's samples start
// afresh.  Fit y to the view and fit x to all samples, on linear, log, time
// and extreme axes, against the full view of the same samples alone.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <functional>
#include <vector>

#include "graph_commands.h"
#include "graph_control.h"
#include "modal_dialogs.h"
#include "shown_graph.h"

namespace {

struct Ranges {
    QCPRange keys, values;
    bool operator==(const Ranges &o) const { return keys == o.keys && values == o.values; }
};

std::ostream &operator<<(std::ostream &out, const Ranges &r)
{
    return out << "x " << r.keys.lower << ".." << r.keys.upper << ", y " << r.values.lower << ".." << r.values.upper;
}

class GraphViewStepsTest : public ShownGraphTest {
protected:
    void SetUp() override
    {
        ShownGraphTest::SetUp();
        rising = ramp(100, 0, 0.1);
        falling = ramp(100, 10, -0.1);
        graph.addTrace(nullptr, rising.data(), 100, 1, 12, 0, 0xc02020);
        graph.addTrace(nullptr, falling.data(), 100, 1, 12, 0, 0x2020c0);
        settle();
    }

    Ranges ranges() const { return {graph.xAxis->range(), graph.yAxis->range()}; }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(&graph, k, modifiers);
        settle();
    }
    void mouseButton(Qt::MouseButton button)
    {
        QTest::mouseClick(&graph, button, {}, plot().center());
        settle();
    }
    bool menuItemEnabled(const QString &text)
    {
        QTest::mouseClick(&graph, Qt::RightButton, {}, plot().center());
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        EXPECT_NE(menu, nullptr);
        if (!menu) return false;
        const bool enabled = menuItem(menu, text)->isEnabled();
        menu->close();
        settle();
        return enabled;
    }

    std::vector<double> rising, falling;
};

/* Each kind of change, as a user makes it, from the full view or from
 * where `prepare` leaves it. */
TEST_F(GraphViewStepsTest, BackUndoesEachKindOfStepExactlyAndForwardRedoesIt)
{
    const QPoint centre = plot().center();
    auto boxZoom = [this, centre] { drag(Qt::RightButton, {}, centre - QPoint(100, 80), centre + QPoint(50, 40)); };
    auto typeRanges = [this] {
        WhenModal answer([](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("xFrom")->setText("2");
            dialog->findChild<QLineEdit *>("xTo")->setText("3");
            QTest::keyClick(dialog->findChild<QLineEdit *>("yTo"), Qt::Key_Return);
        });
        chooseFromGraphMenu(graph, "Axis ranges");
    };
    const struct {
        const char *what;
        std::function<void()> prepare, make;
    } cases[] = {
        {"wheel", {}, [&] { wheel(centre + QPoint(90, 40), 2); }},
        {"+ keys", {}, [&] { key(Qt::Key_Plus); key(Qt::Key_Plus); }},
        {"arrow keys", {}, [&] { key(Qt::Key_Left); key(Qt::Key_Up); }},
        {"pan drag", {}, [&] { drag(Qt::LeftButton, {}, centre, centre + QPoint(60, -25)); }},
        {"box zoom", {}, boxZoom},
        {"axis ranges", {}, typeRanges},
        {"home", boxZoom, [&] { key(Qt::Key_Home); }},
        {"fit y", typeRanges, [&] { key(Qt::Key_Y); }},
        {"fit x", boxZoom, [&] { key(Qt::Key_X); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        key(Qt::Key_Home);
        if (c.prepare) c.prepare();
        settle();
        const Ranges before = ranges();
        c.make();
        settle();
        const Ranges after = ranges();
        ASSERT_FALSE(after == before);
        key(Qt::Key_Backspace);
        EXPECT_EQ(ranges(), before);
        key(Qt::Key_Right, Qt::AltModifier);
        EXPECT_EQ(ranges(), after);
        key(Qt::Key_Left, Qt::AltModifier);
        EXPECT_EQ(ranges(), before);
    }
}

TEST_F(GraphViewStepsTest, TheMouseButtonsWalkTheSteps)
{
    const Ranges before = ranges();
    wheel(plot().center(), 1);
    settle();
    const Ranges after = ranges();
    mouseButton(Qt::BackButton);
    EXPECT_EQ(ranges(), before);
    mouseButton(Qt::ForwardButton);
    EXPECT_EQ(ranges(), after);
}

TEST_F(GraphViewStepsTest, ARunOfWheelNotchesIsOneStep)
{
    const Ranges before = ranges();
    for (int notch = 0; notch < 5; ++notch) wheel(plot().center() + QPoint(20 * notch, 0), 1);
    settle();
    key(Qt::Key_Backspace);
    EXPECT_EQ(ranges(), before);
    EXPECT_FALSE(graph::graphCommandAvailable(&graph, graph::Command::Back));
}

/* A hundred steps and more, each walked back to exactly. */
TEST_F(GraphViewStepsTest, BackWalksAHundredStepsAndMore)
{
    std::vector<Ranges> seen{ranges()};
    for (int step = 0; step < 120; ++step) {
        const QPoint from = plot().center(), by(step % 2 ? 7 : -5, step % 3 ? 3 : -4);
        drag(Qt::LeftButton, {}, from, from + by);
        seen.push_back(ranges());
    }
    for (int back = 1; back <= 110; ++back) {
        QTest::keyClick(&graph, Qt::Key_Backspace);
        ASSERT_EQ(ranges(), seen[seen.size() - 1 - size_t(back)]) << "after " << back << " steps back";
    }
}

TEST_F(GraphViewStepsTest, TheMenuGreysBackAndForwardWhenThereIsNowhereToGo)
{
    EXPECT_FALSE(menuItemEnabled("Back"));
    EXPECT_FALSE(menuItemEnabled("Forward"));
    wheel(plot().center(), 2);
    settle();
    EXPECT_TRUE(menuItemEnabled("Back"));
    EXPECT_FALSE(menuItemEnabled("Forward"));
    chooseFromGraphMenu(graph, "Back");
    EXPECT_FALSE(menuItemEnabled("Back"));
    EXPECT_TRUE(menuItemEnabled("Forward"));
}

/* A style change draws the same samples: the steps stay; a new file's go. */
TEST_F(GraphViewStepsTest, ANewFilesSamplesStartWithNoSteps)
{
    wheel(plot().center(), 2);
    settle();
    graph.removeAllTraces();
    graph.addTrace(nullptr, rising.data(), 100, 2, 3, 0, 0x123456);
    graph.addTrace(nullptr, falling.data(), 100, 0, 12, 1, 0x654321);
    settle();
    EXPECT_TRUE(graph::graphCommandAvailable(&graph, graph::Command::Back));
    graph.removeAllTraces();
    graph.addTrace(nullptr, falling.data(), 100, 1, 12, 0, 0xc02020);
    settle();
    EXPECT_FALSE(graph::graphCommandAvailable(&graph, graph::Command::Back));
    EXPECT_FALSE(graph::graphCommandAvailable(&graph, graph::Command::Forward));
}

/* A switch of a log axis is a step: Back gives the linear view again. */
TEST_F(GraphViewStepsTest, BackAcrossALogAxisSwitch)
{
    wheel(plot().center(), 1);
    settle();
    const Ranges linear = ranges();
    chooseFromGraphMenu(graph, "Log y axis");
    ASSERT_TRUE(graph.isLogScale(graph.yAxis));
    key(Qt::Key_Backspace);
    EXPECT_FALSE(graph.isLogScale(graph.yAxis));
    EXPECT_EQ(ranges(), linear);
}

/* ---- fits ---- */

/* The full view that a graph of the same size gives these samples alone:
 * the ranges a fit must give (the margins as the full view makes them). */
Ranges fullViewOf(const std::vector<double> &x, const std::vector<double> &y, bool logY, bool timeX)
{
    GraphControl alone;
    alone.resize(800, 600);
    alone.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&alone));
    if (logY) alone.setLogScale(alone.yAxis, true);
    alone.addTrace(x.data(), y.data(), int(y.size()), 1, 12, 0, 0xc02020);
    if (timeX) alone.setTimeAxis(true);
    alone.showFullView();
    settle(&alone);
    return {alone.xAxis->range(), alone.yAxis->range()};
}

struct FitCase {
    const char *what;
    std::vector<double> x, y;
    double from, to;   /* the x range zoomed into */
    bool logY, timeX;
};

void PrintTo(const FitCase &c, std::ostream *out) { *out << c.what; }

class GraphFitTest : public ShownGraphTest, public testing::WithParamInterface<FitCase> {};

/* y is fitted to the samples whose x is in view, as the full view of those
 * samples alone would show them; x stays.  A hidden trace counts for nothing. */
TEST_P(GraphFitTest, FitYIsTheFullViewOfTheSamplesInTheXRange)
{
    const FitCase &c = GetParam();
    if (c.logY) graph.setLogScale(graph.yAxis, true);
    graph.addTrace(c.x.data(), c.y.data(), int(c.y.size()), 1, 12, 0, 0xc02020);
    const std::vector<double> tall(c.y.size(), 1e300);
    graph.addTrace(c.x.data(), tall.data(), int(tall.size()), 1, 12, 0, 0x2020c0);
    graph.setTraceShown(1, false);
    if (c.timeX) graph.setTimeAxis(true);
    settle();
    WhenModal answer([&c](QWidget *dialog) {
        dialog->findChild<QLineEdit *>("xFrom")->setText(QString::number(c.from, 'g', 17));
        dialog->findChild<QLineEdit *>("xTo")->setText(QString::number(c.to, 'g', 17));
        QTest::keyClick(dialog->findChild<QLineEdit *>("yTo"), Qt::Key_Return);
    });
    chooseFromGraphMenu(graph, "Axis ranges");
    const QCPRange keys = graph.xAxis->range();
    QTest::keyClick(&graph, Qt::Key_Y);
    settle();
    std::vector<double> x, y;
    for (size_t i = 0; i < c.y.size(); ++i)
        if (c.x[i] >= c.from && c.x[i] <= c.to) {
            x.push_back(c.x[i]);
            y.push_back(c.y[i]);
        }
    const Ranges alone = fullViewOf(x, y, c.logY, c.timeX);
    EXPECT_EQ(graph.xAxis->range(), keys) << "x stays";
    EXPECT_DOUBLE_EQ(graph.yAxis->range().lower, alone.values.lower);
    EXPECT_DOUBLE_EQ(graph.yAxis->range().upper, alone.values.upper);

    QTest::keyClick(&graph, Qt::Key_X);  /* and x to every shown sample, y kept */
    settle();
    const Ranges all = fullViewOf(c.x, c.y, c.logY, c.timeX);
    EXPECT_DOUBLE_EQ(graph.xAxis->range().lower, all.keys.lower);
    EXPECT_DOUBLE_EQ(graph.xAxis->range().upper, all.keys.upper);
    EXPECT_DOUBLE_EQ(graph.yAxis->range().lower, alone.values.lower);
}

std::vector<double> times(int count)
{
    std::vector<double> t(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) t[size_t(i)] = 1700000000 + 60.0 * i;
    return t;
}

std::vector<double> squares(int count)
{
    std::vector<double> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) v[size_t(i)] = double(i + 1) * (i + 1);
    return v;
}

INSTANTIATE_TEST_SUITE_P(Axes, GraphFitTest, testing::Values(
    FitCase{"linear", ramp(100, 0, 1), squares(100), 20, 30, false, false},
    FitCase{"unsorted x", {5, 1, 9, 3, 7, 0, 8, 2, 6, 4}, {50, 10, 90, 30, 70, 0, 80, 20, 60, 40}, 2.5, 6.5, false, false},
    FitCase{"log y", ramp(100, 0, 1), squares(100), 9.5, 60, true, false},
    FitCase{"time x", times(100), ramp(100, -3, 0.25), 1700000600, 1700001800, false, true},
    FitCase{"extreme", {0, 1, 2, 3, 4}, {-1.7976931348623157e308, -1e308, 5e307, 1.7976931348623157e308, 0}, 0.5, 2.5,
            false, false}),
    [](const testing::TestParamInfo<FitCase> &info) {
        std::string name = info.param.what;
        for (char &ch : name) if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
