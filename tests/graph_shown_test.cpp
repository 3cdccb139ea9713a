// SPDX-License-Identifier: GPL-3.0-or-later
// What the graph control shows and what it says it leaves out, through real
// events on a shown 800x600 control: the legend's entries and place (in a
// free corner, right of the plot when no corner is free, where the user
// dragged it while the samples stay), the note of the samples a logarithmic
// axis hides, the readout's row with its file line, and the time axis (x as
// UTC dates and times, on the ticks and in the readout, whatever the time
// zone of the process).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QMenu>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "graph_control.h"
#include "graph_interaction.h"
#include "graph_time.h"
#include "shown_graph.h"
#include "style_codes.h"
#include "time_zones.h"

namespace {

const double nan = std::numeric_limits<double>::quiet_NaN();

class GraphShownTest : public ShownGraphTest {
protected:
    void chooseFromMenu(const QString &text)
    {
        chooseFromGraphMenu(graph, text);
        settle();
    }

    QString readout() { return graphReadoutText(&graph); }
};

TEST_F(GraphShownTest, TheLegendListsOnlyTracesWithSamplesToDraw)
{
    const std::vector<double> rising = ramp(50, 0, 1), falling = ramp(50, 50, -1), gaps(50, nan);
    graph.addTrace(nullptr, rising.data(), 50, 1, 12, 0, 0xc02020);
    graph.addTrace(nullptr, gaps.data(), 50, 1, 12, 0, 0x20c020);  /* no finite sample */
    graph.addTrace(nullptr, rising.data(), 0, 1, 12, 0, 0x2020c0);  /* no sample at all */
    graph.addTrace(nullptr, falling.data(), 50, 1, 12, 0, 0x202020);
    settle();
    ASSERT_TRUE(graph.legendDrawn());
    QStringList names;
    for (int i = 0; i < graph.legend->itemCount(); ++i)
        names << static_cast<QCPPlottableLegendItem *>(graph.legend->item(i))->plottable()->name();
    EXPECT_EQ(names.join(", ").toStdString(), "Trace 1, Trace 4");

    graph.removeAllTraces();
    graph.addTrace(nullptr, rising.data(), 50, 1, 12, 0, 0xc02020);
    graph.addTrace(nullptr, gaps.data(), 50, 1, 12, 0, 0x20c020);
    settle();
    EXPECT_FALSE(graph.legendDrawn()) << "one trace with samples needs no legend";
}

/* Two traces that fill the plot's corners: the legend stands right of the
 * plot; two that leave the top right free: it stands there. */
TEST_F(GraphShownTest, TheLegendStandsOutsideWhenEveryCornerWouldHideSamples)
{
    const int n = 2000;
    std::vector<double> x(static_cast<size_t>(n)), a(x), b(x);
    for (int i = 0; i < n; ++i) {  /* two dense bands along the top and the bottom */
        x[size_t(i)] = i;
        a[size_t(i)] = (i % 2) ? 0 : 0.08;
        b[size_t(i)] = (i % 2) ? 1 : 0.92;
    }
    graph.addTrace(x.data(), a.data(), n, PLOT_SCATTER, 12, 0, 0xc02020);
    graph.addTrace(x.data(), b.data(), n, PLOT_SCATTER, 12, 0, 0x2020c0);
    settle();
    ASSERT_TRUE(graph.legendDrawn());
    EXPECT_GT(graph.legendArea().left(), plot().right()) << "right of the plot";
    EXPECT_GE(graph.legendArea().top(), plot().top());
    EXPECT_LE(graph.legendArea().right(), graph.width());
    for (int i = 0; i < graph.legend->itemCount(); ++i)
        EXPECT_TRUE(graph.legendArea().contains(QRectF(graph.legend->item(i)->outerRect()))) << "its entries go with it";
    const int narrowed = plot().width();

    /* Samples that leave a corner free: back inside, and the plot takes its
     * width back. */
    const std::vector<double> low = ramp(100, 0, 0.001), high = ramp(100, 0, 0.002);
    graph.removeAllTraces();
    graph.addTrace(nullptr, low.data(), 100, 1, 12, 0, 0xc02020);
    graph.addTrace(nullptr, high.data(), 100, 1, 12, 0, 0x2020c0);
    settle();
    ASSERT_TRUE(graph.legendDrawn());
    EXPECT_GT(plot().width(), narrowed);
    EXPECT_TRUE(QRectF(plot()).contains(graph.legendArea()));
}

/* Dragged by the user, the legend stays for traces of the same samples (new
 * styles) and is placed afresh for other samples (a new file). */
TEST_F(GraphShownTest, ADraggedLegendHoldsForTheSameSamplesOnly)
{
    const std::vector<double> low = ramp(100, 0, 0.001), high = ramp(100, 0, 0.002), other = ramp(100, 0, 0.003);
    graph.addTrace(nullptr, low.data(), 100, 1, 12, 0, 0xc02020);
    graph.addTrace(nullptr, high.data(), 100, 1, 12, 0, 0x2020c0);
    settle();
    const QPoint corner = graph.legendArea().center().toPoint();
    const QPoint to = plot().center() + QPoint(-150, 50);
    QTest::mousePress(&graph, Qt::LeftButton, {}, corner);
    QTest::mouseMove(&graph, to);
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, to);
    settle();
    ASSERT_NEAR(graph.legendArea().center().x(), to.x(), 4);

    graph.removeAllTraces();
    graph.addTrace(nullptr, low.data(), 100, PLOT_SCATTER, 3, 0, 0x20c020);
    graph.addTrace(nullptr, high.data(), 100, PLOT_SCATTER, 3, 0, 0x202020);
    settle();
    EXPECT_NEAR(graph.legendArea().center().x(), to.x(), 4) << "same samples, other styles";

    graph.removeAllTraces();
    graph.addTrace(nullptr, low.data(), 100, 1, 12, 0, 0xc02020);
    graph.addTrace(nullptr, other.data(), 100, 1, 12, 0, 0x2020c0);
    settle();
    EXPECT_NEAR(graph.legendArea().center().x(), corner.x(), 4) << "other samples: placed afresh";
    EXPECT_NEAR(graph.legendArea().center().y(), corner.y(), 4);
}

/* The note counts the samples that a log axis leaves out, per axis, and is
 * empty once the axes are linear again; switched through the menu. */
TEST_F(GraphShownTest, LogAxesSayHowManySamplesTheyHide)
{
    const double x[6] = {-2, 0.5, 1, 2, 0, 8}, y[6] = {4, -1, 0.2, 0, 3, 50}, z[3] = {nan, -5, 1};
    graph.addTrace(x, y, 6, 1, 12, 0, 0xc02020);
    graph.addTrace(x, z, 3, 1, 12, 0, 0x2020c0);  /* (-2, NaN) is no sample; (0.5, -5) is one */
    settle();
    QSignalSpy changes(&graph, &GraphControl::noteChanged);
    EXPECT_EQ(graph.note(), "");
    chooseFromMenu("Log y axis");
    EXPECT_EQ(graph.note().toStdString(), "3 samples at or below zero are not shown on the log y axis");
    chooseFromMenu("Log x axis");
    EXPECT_EQ(graph.note().toStdString(), "2 samples at or below zero are not shown on the log x axis; "
                                          "3 samples at or below zero are not shown on the log y axis");
    chooseFromMenu("Log y axis");
    EXPECT_EQ(graph.note().toStdString(), "2 samples at or below zero are not shown on the log x axis");

    const double one[2] = {1, 2}, zeroOnce[2] = {0, 2};
    graph.removeAllTraces();
    graph.addTrace(zeroOnce, one, 2, 1, 12, 0, 0xc02020);
    settle();
    EXPECT_EQ(graph.note().toStdString(), "1 sample at or below zero is not shown on the log x axis");
    chooseFromMenu("Log x axis");
    EXPECT_EQ(graph.note(), "");
    ASSERT_FALSE(changes.isEmpty());
    EXPECT_EQ(changes.last().at(0).toString(), "");
    EXPECT_EQ(changes.size(), 5);
}

/* Rows and file lines: with the file line of row 0 known, the readout says
 * both; the box goes while the view is dragged and comes back at the sample
 * under the cursor after. */
TEST_F(GraphShownTest, TheReadoutSaysTheFileLineAndHidesWhileDragging)
{
    const std::vector<double> rising = ramp(100, 0, 0.1);
    graph.addTrace(nullptr, rising.data(), 100, 1, 12, 0, 0xc02020);
    settle();
    QTest::mouseMove(&graph, pixelOf(30, 3).toPoint() + QPoint(2, -2));
    settle();
    EXPECT_EQ(readout().toStdString(), "Trace 1   row 30\nx = 30\ny = 3");

    graph.setFirstRowLine(5);
    QTest::mouseMove(&graph, pixelOf(30, 3).toPoint() + QPoint(-2, 2));
    settle();
    EXPECT_EQ(readout().toStdString(), "Trace 1   row 30 (line 35)\nx = 30\ny = 3");

    const QPoint from = pixelOf(30, 3).toPoint(), to = from + QPoint(120, 0);
    QTest::mousePress(&graph, Qt::LeftButton, {}, from);
    QTest::mouseMove(&graph, from + QPoint(60, 0));
    settle();
    EXPECT_EQ(readout(), "") << "gone while dragging";
    QTest::mouseMove(&graph, to);
    QTest::mouseRelease(&graph, Qt::LeftButton, {}, to);
    settle();
    EXPECT_EQ(readout().toStdString(), "Trace 1   row 30 (line 35)\nx = 30\ny = 3") << "the same sample, moved along";
}

/* The tests of times run in each zone of time_zones.h: what they show is
 * UTC wherever the machine is. */
class UtcTextTest : public testing::Test, public InEachTimeZone {
protected:
    void SetUp() override { ASSERT_TRUE(zoneInEffect()); }
};
INSTANTIATE_TEST_SUITE_P(Zones, UtcTextTest, testing::ValuesIn(testTimeZones), zoneTestName);

class TimeAxisTest : public GraphShownTest, public InEachTimeZone {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(zoneInEffect());
        GraphShownTest::SetUp();
    }
};
INSTANTIATE_TEST_SUITE_P(Zones, TimeAxisTest, testing::ValuesIn(testTimeZones), zoneTestName);

/* A time in UTC to the whole second as Qt's calendar writes it, apart from
 * the graph's own: "2025-12-15 12:20:05". */
QString qtUtc(double seconds)
{
    return QDateTime::fromSecsSinceEpoch(qint64(std::floor(seconds)), Qt::UTC).toString("yyyy-MM-dd hh:mm:ss");
}

/* Every digit the seconds have, no more: the value's shortest exact form. */
TEST_P(UtcTextTest, WritesTheSecondsWithTheDigitsTheyHave)
{
    const struct {
        double seconds;
        const char *text;
    } cases[] = {
        {1765801200.25, "2025-12-15 12:20:00.25 UTC"},
        {1765801200, "2025-12-15 12:20:00 UTC"},
        {1700000000.000001, "2023-11-14 22:13:20.000001 UTC"},
        {0, "1970-01-01 00:00:00 UTC"},
        {-0.25, "1969-12-31 23:59:59.75 UTC"},
        {951782400, "2000-02-29 00:00:00 UTC"},
        {4102444799.5, "2099-12-31 23:59:59.5 UTC"},
    };
    for (const auto &c : cases) EXPECT_EQ(graph::utcText(c.seconds).toStdString(), c.text) << c.seconds;
    EXPECT_EQ(graph::utcText(1765801200.123456, 0.01).toStdString(), "2025-12-15 12:20:00.12 UTC");
    EXPECT_EQ(graph::utcText(1e300).toStdString(), "1.0000000000000001e+300") << "past year 9999: a number";
}

/* A logger's times seen over spans from years to microseconds: the ticks are
 * labelled in the unit the zoom calls for, in one format, all distinct, and
 * each label is the time of its tick. */
TEST_P(TimeAxisTest, TheTimeAxisLabelsTicksInTheUnitOfTheZoom)
{
    const double start = 1765801200;  /* 2025-12-15 12:20:00 UTC */
    const struct {
        const char *what;
        double span;
        const char *format;  /* every label matches */
    } cases[] = {
        {"decades", 40 * 365.25 * 86400, "^\\d{4}$"},
        {"years", 3 * 365.25 * 86400, "^\\d{4}(-\\d\\d)?$"},
        {"days", 12 * 86400, "^\\d{4}-\\d\\d-\\d\\d$"},
        {"hours", 3 * 3600, "^\\d\\d:\\d\\d\\n\\d{4}-\\d\\d-\\d\\d$"},
        {"seconds", 20, "^\\d\\d:\\d\\d:\\d\\d\\n2025-12-15$"},
        {"milliseconds", 0.004, "^12:20:00\\.\\d{3,4}\\n2025-12-15$"},
        {"microseconds", 0.00004, "^12:20:00\\.\\d{5,6}\\n2025-12-15$"},
    };
    const double x[2] = {start, start + 1}, y[2] = {0, 1};
    graph.addTrace(x, y, 2, 1, 12, 0, 0xc02020);
    chooseFromMenu("Time axis");
    ASSERT_TRUE(graph.timeAxis());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        graph.xAxis->setRange(start, start + c.span);
        settle();
        graph.replot();
        const QVector<QString> labels = graph.xAxis->tickVectorLabels();
        const QVector<double> ticks = graph.xAxis->tickVector();
        ASSERT_GE(labels.size(), 2);
        const QRegularExpression format(c.format);
        for (int i = 0; i < labels.size(); ++i) {
            EXPECT_TRUE(format.match(labels[i]).hasMatch()) << labels[i].toStdString();
            if (i > 0) {
                EXPECT_NE(labels[i], labels[i - 1]);
            }
            /* The label's date and clock are those of the tick's time, as
             * the readout writes it and as Qt's calendar has it in UTC, to
             * the second the label rounds to. */
            const QString whole = graph::utcText(ticks[i], c.span / 1000);
            const QStringList lines = labels[i].split('\n');
            EXPECT_TRUE(whole.contains(lines.last())) << whole.toStdString() << " / " << labels[i].toStdString();
            if (lines.size() == 2) {
                EXPECT_TRUE(whole.contains(lines.first()));
            }
            const QString wholeSeconds = lines.first().section('.', 0, 0);  /* "12:20" or "12:20:05" */
            const qsizetype decimals = lines.size() == 2 ? lines.first().size() - wholeSeconds.size() - 1 : 0;
            const double scale = std::pow(10.0, std::max<qsizetype>(decimals, 0));
            const QString qt = qtUtc(std::round(ticks[i] * scale) / scale);
            EXPECT_TRUE(qt.startsWith(lines.last())) << qt.toStdString() << " / " << labels[i].toStdString();
            if (lines.size() == 2) {
                EXPECT_TRUE(qt.mid(11).startsWith(wholeSeconds)) << qt.toStdString() << " / " << labels[i].toStdString();
            }
            /* Down to minutes, the tick stands at the start of what its label
             * names (a month's label at the first of the month, midnight). */
            const QString date = lines.last() + QStringLiteral("-01-01").mid(lines.last().size() - 4);
            const QString clock = lines.size() == 2 ? lines.first() : QStringLiteral("00:00");
            if (clock.size() == 5) {
                EXPECT_EQ(graph::utcText(ticks[i]).toStdString(), (date + ' ' + clock + ":00 UTC").toStdString());
            }
        }
    }
}

/* Off at first, switched on through the menu; the readout's x becomes a time;
 * traces of the same samples keep it, a new file's samples and a log x axis
 * switch it off. */
TEST_P(TimeAxisTest, TheTimeAxisIsTheUsersChoiceForTheseSamples)
{
    const double times[3] = {1765801200.25, 1765801260, 1765801320}, levels[3] = {1, 2, 3};
    graph.addTrace(times, levels, 3, 1, 12, 0, 0xc02020);
    settle();
    EXPECT_FALSE(graph.timeAxis()) << "never on by a guess";
    chooseFromMenu("Time axis");
    ASSERT_TRUE(graph.timeAxis());
    QTest::mouseMove(&graph, pixelOf(times[0], 1).toPoint() + QPoint(2, 2));
    settle();
    EXPECT_EQ(readout().toStdString(), "Trace 1   row 0\nx = 2025-12-15 12:20:00.25 UTC\ny = 1");
    /* Away from the samples, the cursor's place: between the first two. */
    QTest::mouseMove(&graph, pixelOf(1765801230, 2.5).toPoint());
    settle();
    EXPECT_EQ(readout(), "");
    EXPECT_TRUE(graph.cursorText().startsWith("x = 2025-12-15 12:20:")) << graph.cursorText().toStdString();
    EXPECT_TRUE(graph.cursorText().contains(" UTC   y = ")) << graph.cursorText().toStdString();

    graph.removeAllTraces();
    graph.addTrace(times, levels, 3, PLOT_SCATTER, 3, 0, 0x2020c0);
    settle();
    EXPECT_TRUE(graph.timeAxis()) << "same samples, other styles";

    chooseFromMenu("Log x axis");
    EXPECT_FALSE(graph.timeAxis());
    chooseFromMenu("Time axis");
    EXPECT_TRUE(graph.timeAxis());
    EXPECT_FALSE(graph.isLogScale(graph.xAxis));

    const double later[3] = {1765801201, 1765801260, 1765801320};
    graph.removeAllTraces();
    graph.addTrace(later, levels, 3, 1, 12, 0, 0xc02020);
    settle();
    EXPECT_FALSE(graph.timeAxis()) << "a new file's samples";
}

/* The labels of one axis as drawn: no two overlap (side by side on a
 * horizontal axis, one above the other on a vertical one). */
void expectNoOverlap(const QCPAxis *axis)
{
    const QVector<double> ticks = axis->tickVector();
    const QVector<QString> labels = axis->tickVectorLabels();
    const QFontMetricsF metrics(axis->tickLabelFont());
    auto extent = [&](const QString &label) {
        double widest = 0;
        for (const QString &line : label.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
        return axis->orientation() == Qt::Horizontal ? widest : metrics.height() * (label.count('\n') + 1);
    };
    for (int i = 0; i + 1 < ticks.size(); ++i) {
        const double apart = std::abs(axis->coordToPixel(ticks[i + 1]) - axis->coordToPixel(ticks[i]));
        EXPECT_GT(apart, (extent(labels[i]) + extent(labels[i + 1])) / 2)
            << labels[i].toStdString() << " and " << labels[i + 1].toStdString();
    }
}

/* A user zooms in and makes the window narrow, then wide: the log y axis
 * and the time x axis show the labels a layout at the new size gives, as
 * many as fit and none overlapping, not those made for the size before. */
TEST_P(TimeAxisTest, LogAndTimeAxesLayTheirLabelsAnewAfterAResize)
{
    const int count = 200;
    std::vector<double> times = ramp(count, 1765801200, 3 * 3600), levels(times.size());
    for (int i = 0; i < count; ++i) levels[size_t(i)] = std::pow(10.0, i / 10.0);  /* twenty decades */
    graph.addTrace(times.data(), levels.data(), count, 1, 12, 0, 0xc02020);
    settle();
    chooseFromMenu("Log y axis");
    chooseFromMenu("Time axis");
    ASSERT_TRUE(graph.timeAxis() && graph.isLogScale(graph.yAxis));
    QTest::keyClick(&graph, Qt::Key_Plus);  /* zoomed in: a resize keeps the view */
    settle();
    for (const QSize size : {QSize(300, 220), QSize(1400, 1000)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        graph.resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return graph.size() == size; }));
        QCoreApplication::processEvents();
        for (const QCPAxis *axis : {graph.xAxis, graph.yAxis}) expectNoOverlap(axis);
        auto labels = [](const QCPAxis *axis) { return axis->tickVectorLabels().join(" | ").toStdString(); };
        const std::string shownX = labels(graph.xAxis), shownY = labels(graph.yAxis);
        graph.replot();  /* laid out again at the same size */
        EXPECT_EQ(shownX, labels(graph.xAxis));
        EXPECT_EQ(shownY, labels(graph.yAxis));
    }
}

}  // namespace
