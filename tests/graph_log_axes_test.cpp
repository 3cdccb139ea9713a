// SPDX-License-Identifier: GPL-3.0-or-later
// Logarithmic axes through every way a view changes, on a shown 800x600
// graph control with both axes logarithmic: the ranges typed into the Axis
// ranges dialog, the cursor's place and the readout of a sample under it,
// wheel zoom around the cursor, a pan, a box zoom and Home.  The values the
// graph then shows are worked out by hand, in decades, for samples of
// ordinary size and for the extreme values' file near 1e-200 and 1e300: a
// value off by a factor of ten anywhere between pixels and numbers fails.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <ostream>
#include <string>
#include <tuple>

#include "extreme_file.h"
#include "graph_control.h"
#include "graph_interaction.h"
#include "modal_dialogs.h"
#include "shown_graph.h"
#include "style_codes.h"

namespace {

/* Both ends of what an axis shows, as values. */
struct Ends {
    double lower, upper;
};

/* One file's samples and, for each way through, the values it must show.
 * The view is typed in spanning 4 decades of x and 6 of y, so that a quarter
 * of the plot's width is one decade of x and a sixth of its height one of y;
 * each gesture is made at such fractions of the plot. */
struct LogCase {
    const char *what;
    Columns samples;
    Ends typedX, typedY;
    double centreX, centreY;      /* the cursor's place in the middle of the plot */
    double sampleX, sampleY;      /* a sample at 3/4 of the width, 2/3 of the height */
    Ends wheelX, wheelY;          /* one notch in at 1/4 of the width, 1/3 of the height */
    Ends panX, panY;              /* dragged right by a quarter, up by a sixth */
    Ends boxX, boxY;              /* the box from (1/4, 1/3) to (3/4, 2/3) */
    Ends fullX, fullY;            /* the samples' extent, which Home shows with a margin */
};

/* Samples of ordinary size: one inside, two that set the extent. */
Columns ordinarySamples() { return Columns{{1, 1000, 1e4}, {1e-3, 10, 1e3}}; }

/* Worked out from the typed view: a zoom keeps 0.8 of the decades around
 * the cursor's, a pan moves the view by the decades dragged over, a box
 * takes the decades it spans.  10^0.2 = 1.585, 10^0.4 = 2.512. */
const LogCase logCases[] = {
    {"ordinary", ordinarySamples(), {1, 1e4}, {1e-3, 1e3}, 100, 1, 1000, 10,
     {1.585, 2512}, {2.512e-3, 158.5}, {0.1, 1000}, {1e-4, 100}, {10, 1000}, {0.1, 10},
     {1, 1e4}, {1e-3, 1e3}},
    {"extreme", extremeFile(), {1e-203, 1e-199}, {1e295, 1e301}, 1e-201, 1e298, 1e-200, 1e299,
     {1.585e-203, 2.512e-200}, {2.512e295, 1.585e300}, {1e-204, 1e-200}, {1e294, 1e300}, {1e-202, 1e-200},
     {1e297, 1e299}, {1e-300, 1.7e308}, {1e-300, 1.7e308}},
};

void PrintTo(const LogCase &c, std::ostream *out) { *out << c.what; }

class GraphLogAxesTest : public ShownGraphTest, public testing::WithParamInterface<LogCase> {
protected:
    void SetUp() override
    {
        ShownGraphTest::SetUp();
        const Columns &c = GetParam().samples;
        ASSERT_FALSE(c.x.empty()) << "no samples";
        graph.addTrace(c.x.data(), c.y.data(), int(c.x.size()), PLOT_SCATTER, 1, 0, 0xc02020);
        graph.setLogScale(graph.xAxis, true);
        graph.setLogScale(graph.yAxis, true);
        settle();
    }

    /* Types the view into the Axis ranges dialog, opened from the menu. */
    void typeView(Ends x, Ends y)
    {
        auto number = [](double v) { return QString::number(v); };  /* "1e-203", as a user types it */
        WhenModal answer([&](QWidget *dialog) {
            dialog->findChild<QLineEdit *>("xFrom")->setText(number(x.lower));
            dialog->findChild<QLineEdit *>("xTo")->setText(number(x.upper));
            dialog->findChild<QLineEdit *>("yFrom")->setText(number(y.lower));
            dialog->findChild<QLineEdit *>("yTo")->setText(number(y.upper));
            QTest::keyClick(dialog->findChild<QLineEdit *>("yTo"), Qt::Key_Return);
        });
        chooseFromGraphMenu(graph, "Axis ranges");
        settle();
    }

    /* The pixel at fractions of the plot's width from the left and of its
     * height from the bottom. */
    QPoint at(double acrossX, double upY) const
    {
        const QRect r = plot();
        return QPointF(r.left() + acrossX * r.width(), r.bottom() - upY * r.height()).toPoint();
    }

    /* Decades a pixel is worth along each axis of the typed view: how far off
     * a value may be when gestures land on whole pixels. */
    double xSlack() const { return 1.5 * decades(GetParam().typedX) / plot().width(); }
    double ySlack() const { return 1.5 * decades(GetParam().typedY) / plot().height(); }
    static double decades(Ends e) { return std::log10(e.upper) - std::log10(e.lower); }

    void expectShown(Ends x, Ends y, const char *what)
    {
        SCOPED_TRACE(what);
        const QCPRange keys = graph.shownValues(graph.xAxis), values = graph.shownValues(graph.yAxis);
        EXPECT_NEAR(std::log10(keys.lower), std::log10(x.lower), xSlack()) << "x from " << keys.lower;
        EXPECT_NEAR(std::log10(keys.upper), std::log10(x.upper), xSlack()) << "x to " << keys.upper;
        EXPECT_NEAR(std::log10(values.lower), std::log10(y.lower), ySlack()) << "y from " << values.lower;
        EXPECT_NEAR(std::log10(values.upper), std::log10(y.upper), ySlack()) << "y to " << values.upper;
    }

    /* The cursor's place on the status line: "x = 100   y = 1". */
    void expectCursorAt(double x, double y)
    {
        EXPECT_EQ(graphReadoutText(&graph), "") << "a sample is near";
        const QStringList place = graph.cursorText().split(QRegularExpression("x = |   y = "), Qt::SkipEmptyParts);
        ASSERT_EQ(place.size(), 2) << graph.cursorText().toStdString();
        EXPECT_NEAR(std::log10(place[0].toDouble()), std::log10(x), xSlack()) << graph.cursorText().toStdString();
        EXPECT_NEAR(std::log10(place[1].toDouble()), std::log10(y), ySlack()) << graph.cursorText().toStdString();
    }
};

TEST_P(GraphLogAxesTest, EveryWayAViewChangesShowsTheValuesWorkedOutByHand)
{
    const LogCase &c = GetParam();
    auto fromTyped = [&] { typeView(c.typedX, c.typedY); };

    fromTyped();
    expectShown(c.typedX, c.typedY, "Axis ranges typed");

    hover(at(0.5, 0.5));
    expectCursorAt(c.centreX, c.centreY);

    hover(at(0.75, 2.0 / 3) + QPoint(3, -2));  /* the readout names the sample near the cursor */
    const QStringList readout = graphReadoutText(&graph).split('\n');
    ASSERT_EQ(readout.size(), 3) << graphReadoutText(&graph).toStdString();
    EXPECT_EQ(readout[1].mid(4).toDouble(), c.sampleX) << readout[1].toStdString();
    EXPECT_EQ(readout[2].mid(4).toDouble(), c.sampleY) << readout[2].toStdString();
    const QPointF sample = pixelOf(c.sampleX, c.sampleY);
    EXPECT_NEAR(sample.x(), at(0.75, 2.0 / 3).x(), 1.5);
    EXPECT_NEAR(sample.y(), at(0.75, 2.0 / 3).y(), 1.5);

    fromTyped();
    wheel(at(0.25, 1.0 / 3), 1);
    settle();
    expectShown(c.wheelX, c.wheelY, "wheel zoom around the cursor");
    expectCursorAt(std::pow(10.0, std::log10(c.typedX.lower) + 1), std::pow(10.0, std::log10(c.typedY.lower) + 2));

    fromTyped();
    drag(Qt::LeftButton, {}, at(0.5, 0.5), at(0.75, 0.5 + 1.0 / 6));
    settle();
    expectShown(c.panX, c.panY, "pan");

    fromTyped();
    drag(Qt::RightButton, {}, at(0.25, 1.0 / 3), at(0.75, 2.0 / 3));
    settle();
    expectShown(c.boxX, c.boxY, "box zoom");

    /* Home: every sample the axes can show, with a margin of less than a
     * tenth of the decades; past the largest double it shows infinity. */
    graph.setFocus();
    QTest::keyClick(&graph, Qt::Key_Home);
    settle();
    const QCPRange keys = graph.shownValues(graph.xAxis), values = graph.shownValues(graph.yAxis);
    for (auto [shown, full, axis] : {std::tuple(keys, c.fullX, "x"), std::tuple(values, c.fullY, "y")}) {
        SCOPED_TRACE(std::string("Home, ") + axis);
        const double margin = 0.1 * decades(full);
        EXPECT_LT(shown.lower, full.lower);
        EXPECT_GT(std::log10(shown.lower), std::log10(full.lower) - margin) << shown.lower;
        EXPECT_GT(shown.upper, full.upper);
        if (std::isfinite(shown.upper)) {
            EXPECT_LT(std::log10(shown.upper), std::log10(full.upper) + margin) << shown.upper;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, GraphLogAxesTest, testing::ValuesIn(logCases),
                         [](const testing::TestParamInfo<LogCase> &info) { return std::string(info.param.what); });

}  // namespace
