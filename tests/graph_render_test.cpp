// SPDX-License-Identifier: GPL-3.0-or-later
// What the graph control draws: what each plot style and each point style
// draws, every style code looks different from the others of its kind,
// traces are copies, NaN and infinite samples are gaps
// outside the scaling, and the fast drawing of a million-sample graph matches
// QCustomPlot's own drawing of every sample up to antialiased edges.
//
// Set LUMETRA2_GRAPH_SHOTS to a folder to keep the style images as PNGs.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "graph_control.h"
#include "graph_marker.h"
#include "graph_render.h"
#include "graph_scan.h"
#include "offscreen_render.h"
#include "sample_traces.h"
#include "style_codes.h"

namespace {

const QSize smallSize(240, 180);
const unsigned traceRgb = 0x1060c0;

void keepShot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMETRA2_GRAPH_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    image.save(folder + "/" + name + ".png");
}

int countColour(const QImage &image, unsigned rgb)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += (image.pixel(x, y) & 0xffffffu) == rgb;
    return count;
}

/* A zigzag with a spread of slopes, so lines, steps and bars all show. */
std::vector<double> zigzag(int n)
{
    std::vector<double> y(size_t(n), 0.0);
    for (int i = 0; i < n; ++i) y[size_t(i)] = std::sin(i * 0.7) * (1 + i % 3) + i * 0.1;
    return y;
}

/* x runs from below zero, so bars from the left and from zero differ. */
QImage drawStyle(int plotStyle, int pointStyle, int lineStyle, int samples)
{
    GraphControl graph;
    const std::vector<double> y = zigzag(samples);
    std::vector<double> x(size_t(samples), 0.0);
    for (int i = 0; i < samples; ++i) x[size_t(i)] = double(i - samples / 3);
    graph.addTrace(x.data(), y.data(), samples, plotStyle, pointStyle, lineStyle, traceRgb);
    return renderPlotArea(graph, smallSize);
}

/* Draws every code of one kind and checks that no two look alike. */
void expectAllDistinct(const char *kind, int codes, QImage (*draw)(int code))
{
    std::vector<QImage> images;
    for (int code = 0; code < codes; ++code) {
        images.push_back(draw(code));
        keepShot(images.back(), QString("%1_%2").arg(kind).arg(code, 2, 10, QChar('0')));
    }
    for (int a = 0; a < codes; ++a)
        for (int b = a + 1; b < codes; ++b)
            EXPECT_NE(images[size_t(a)], images[size_t(b)]) << kind << " " << a << " looks like " << b;
}

}  // namespace

TEST(GraphRenderTest, EveryPlotStyleLooksDifferent)
{
    expectAllDistinct("plot", 10, [](int code) { return drawStyle(code, 12, 0, 24); });
}

TEST(GraphRenderTest, EveryPointStyleLooksDifferent)
{
    expectAllDistinct("point", 25, [](int code) { return drawStyle(2, code, 0, 8); });
    EXPECT_EQ(countColour(drawStyle(2, 24, 0, 8), traceRgb), 0) << "\"No point\" draws nothing";
    EXPECT_EQ(countColour(drawStyle(0, 12, 0, 8), traceRgb), countColour(drawStyle(0, 3, 0, 8), traceRgb))
        << "a thin line draws no markers";
}

TEST(GraphRenderTest, EveryLineStyleLooksDifferent)
{
    expectAllDistinct("line", 5, [](int code) { return drawStyle(0, 12, code, 24); });
    expectAllDistinct("thickline", 5, [](int code) { return drawStyle(3, 12, code, 24); });
}

/* What Qt says on stderr while a test runs, when it is about painting. */
static QStringList paintWarnings;
static void notePaintWarning(QtMsgType, const QMessageLogContext &, const QString &message)
{
    if (message.contains("QPainter")) paintWarnings << message;
}

/* A mark at a place that is not finite (a NaN or infinite pixel) is left
 * out, with no word from QPainter on stderr: every point style, NaN and
 * infinite in either coordinate, in the legend's and the sprite's sizes. */
TEST(GraphRenderTest, AMarkAtNoFinitePlaceIsLeftOutSilently)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const QPointF places[] = {{nan, nan}, {nan, 6.5}, {6.5, nan}, {inf, 6.5}, {6.5, -inf}};
    paintWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(notePaintWarning);
    QImage image(13, 13, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        for (int code = 0; code < POINT_STYLE_COUNT; ++code)
            for (const QPointF &place : places)
                for (graph::MarkSize size : {graph::MarkSize::Normal, graph::MarkSize::Crowded})
                    graph::paintMarker(painter, code, place, QColor(Qt::red), size);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(paintWarnings.join("\n").toStdString(), "");
    QImage blank(13, 13, QImage::Format_ARGB32_Premultiplied);
    blank.fill(Qt::transparent);
    EXPECT_EQ(image, blank) << "nothing painted";
}

TEST(GraphRenderTest, UnknownCodesAreRefusedNotDrawn)
{
    struct Case { int plot, point, line; };
    for (Case c : {Case{10, 12, 0}, Case{-1, 12, 0}, Case{1, 25, 0}, Case{1, -3, 0}, Case{1, 12, 5},
                   Case{99, 99, 99}}) {
        SCOPED_TRACE(testing::Message() << c.plot << " " << c.point << " " << c.line);
        GraphControl graph;
        const double y[2] = {1, 2};
        EXPECT_EQ(graph.addTrace(nullptr, y, 2, c.plot, c.point, c.line, traceRgb), -1);
        EXPECT_EQ(graph.traceCount(), 0);
    }
}

TEST(GraphRenderTest, TracesAreNumberedInOrderAndAllGoTogether)
{
    GraphControl graph;
    const double x[3] = {2, 0, 1}, y[3] = {1, 2, 3};
    EXPECT_EQ(graph.addTrace(nullptr, y, 3, 1, 12, 0, 0xff0000), 1);
    EXPECT_EQ(graph.addTrace(x, y, 3, 2, 5, 0, 0x00ff00), 2);
    EXPECT_EQ(graph.addTrace(nullptr, nullptr, 0, 1, 12, 0, 0x0000ff), 3);
    ASSERT_EQ(graph.traceCount(), 3);
    EXPECT_TRUE(graph.traceInfo(1).hasX);
    EXPECT_EQ(graph.traceInfo(1).rgb, 0x00ff00u);
    EXPECT_EQ(graph.traceInfo(2).count, 0);
    graph.removeAllTraces();
    EXPECT_EQ(graph.traceCount(), 0);
    EXPECT_EQ(countColour(renderPlotArea(graph, smallSize), 0xff0000), 0);
}

TEST(GraphRenderTest, TheTraceIsACopyOfTheSamples)
{
    GraphControl graph;
    std::vector<double> y = zigzag(30);
    graph.addTrace(nullptr, y.data(), 30, 1, 12, 0, traceRgb);
    const QImage before = renderPlotArea(graph, smallSize);
    std::reverse(y.begin(), y.end());
    EXPECT_EQ(renderPlotArea(graph, smallSize), before);

    GraphControl changed;  /* and the change would have shown */
    changed.addTrace(nullptr, y.data(), 30, 1, 12, 0, traceRgb);
    EXPECT_NE(renderPlotArea(changed, smallSize), before);
}

TEST(GraphRenderTest, NonFiniteSamplesAreLeftOutOfTheScaling)
{
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    GraphControl graph;
    const double x[7] = {0, 1, 2, nan, 4, inf, 6};
    const double y[7] = {-2, nan, 3, 100, inf, 50, -inf};
    graph.addTrace(x, y, 7, 1, 12, 0, traceRgb);
    /* The finite extent with its margin of a few percent on each side. */
    auto expectAround = [](const QCPRange &range, double lower, double upper) {
        const double margin = (upper - lower) * 0.1;
        EXPECT_TRUE(range.lower < lower && range.lower > lower - margin) << range.lower;
        EXPECT_TRUE(range.upper > upper && range.upper < upper + margin) << range.upper;
    };
    expectAround(graph.xAxis->range(), 0, 2);
    expectAround(graph.yAxis->range(), -2, 3);
}

/* The graph keeps the view it starts with, whose values are finite and
 * span more than nothing, on both axes. */
TEST(GraphRenderTest, WithoutFiniteDataTheRangeStaysSensible)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GraphControl graph;
    const QCPRange x = graph.xAxis->range(), y = graph.yAxis->range();
    const double ys[2] = {nan, nan};
    graph.addTrace(nullptr, ys, 2, 1, 12, 0, traceRgb);
    EXPECT_EQ(graph.xAxis->range(), x);
    EXPECT_EQ(graph.yAxis->range(), y);
    for (const QCPAxis *axis : {graph.xAxis, graph.yAxis}) {
        const QCPRange shown = graph.shownValues(axis);
        EXPECT_TRUE(std::isfinite(shown.size())) << shown.lower << " to " << shown.upper;
        EXPECT_GT(shown.size(), 0);
    }
    EXPECT_EQ(countColour(renderPlotArea(graph, smallSize), traceRgb), 0);
}

TEST(GraphRenderTest, AConstantTraceShowsInThePaddedRange)
{
    GraphControl graph;
    const double y[5] = {4, 4, 4, 4, 4};
    graph.addTrace(nullptr, y, 5, 0, 12, 0, traceRgb);
    EXPECT_LT(graph.yAxis->range().lower, 4);
    EXPECT_GT(graph.yAxis->range().upper, 4);
    EXPECT_GT(countColour(renderPlotArea(graph, smallSize), traceRgb), smallSize.width() / 2);
}

/* A flat thin line with a NaN in the middle: its row has no trace pixels
 * around the NaN's column, and has them on both sides. */
TEST(GraphRenderTest, NaNBreaksTheLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    GraphControl graph;
    const double y[9] = {0, 0, 0, 0, nan, 0, 0, 0, 0};
    graph.addTrace(nullptr, y, 9, 0, 12, 0, traceRgb);
    const QImage image = renderPlotArea(graph, smallSize);
    keepShot(image, "nan_gap");
    /* y = 0 may fall between two pixel rows: the line is in one of them. */
    const int row = int(graph.yAxis->coordToPixel(0)) - graph.axisRect()->top();
    auto colourAt = [&](double key) {
        const int column = int(graph.xAxis->coordToPixel(key)) - graph.axisRect()->left();
        for (int r = row - 1; r <= row + 1; ++r)
            if ((image.pixel(column, r) & 0xffffffu) == traceRgb) return traceRgb;
        return image.pixel(column, row) & 0xffffffu;
    };
    EXPECT_EQ(colourAt(1.5), traceRgb);
    EXPECT_EQ(colourAt(6.5), traceRgb);
    EXPECT_NE(colourAt(4.0), traceRgb);
    EXPECT_NE(colourAt(3.5), traceRgb);
    EXPECT_NE(colourAt(4.5), traceRgb);
}

/* A trace drawn in fixed ranges, and what its plot area shows at a point
 * given in the graph's own coordinates. */
class StyleDrawing {
public:
    StyleDrawing(int plotStyle, int pointStyle, std::vector<QPointF> samples, QCPRange keys, QCPRange values)
    {
        std::vector<double> x, y;
        for (QPointF p : samples) x.push_back(p.x()), y.push_back(p.y());
        graph.addTrace(x.data(), y.data(), int(x.size()), plotStyle, pointStyle, 0, traceRgb);
        graph.xAxis->setRange(keys);
        graph.yAxis->setRange(values);
        image = renderPlotArea(graph, QSize(300, 300));
    }

    QPoint pixel(double key, double value) const
    {
        return QPoint(int(graph.xAxis->coordToPixel(key)) - graph.axisRect()->left(),
                      int(graph.yAxis->coordToPixel(value)) - graph.axisRect()->top());
    }
    bool inked(double key, double value) const { return inkedAt(pixel(key, value)); }
    bool inkedAt(QPoint p) const { return image.rect().contains(p) && (image.pixel(p) & 0xffffffu) == traceRgb; }
    /* In the trace's colour or, antialiased, in its hue (the grid is grey). */
    bool tintedAt(QPoint p) const
    {
        const QRgb rgb = image.rect().contains(p) ? image.pixel(p) : 0xffffffu;
        return qBlue(rgb) - qRed(rgb) > 30;
    }

    /* Inked pixels in the column (or row) through a point: a line's width. */
    int inkedInColumn(double key) const
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) n += inkedAt(QPoint(pixel(key, 0).x(), y));
        return n;
    }
    /* The row of the column's first tinted pixel, in the graph's coordinates. */
    double firstTintedValue(double key) const
    {
        for (int y = 0; y < image.height(); ++y)
            if (tintedAt(QPoint(pixel(key, 0).x(), y)))
                return graph.yAxis->pixelToCoord(y + graph.axisRect()->top());
        return std::numeric_limits<double>::quiet_NaN();
    }

    GraphControl graph;
    QImage image;
};

/* What each plot style draws: for a line its width and whether it runs
 * straight or in steps, whether markers stand at the samples, and where bars
 * start.  Samples (0, 0) and (10, 10) in 0..10 squared make a diagonal that
 * a straight line crosses at (5, 5) and a step line at (5, 0). */
TEST(GraphRenderTest, EachPlotStyleDrawsItsLineMarkersOrBars)
{
    const QCPRange range(-1, 11);
    const int solidSquare = 1;
    struct Line {
        int code;
        int width;  /* 0: no line */
        bool steps, markers;
    };
    const Line lines[] = {
        {PLOT_THIN_LINE, 1, false, false}, {PLOT_CONNECTED_POINTS, 1, false, true}, {PLOT_SCATTER, 0, false, true},
        {PLOT_THICK_LINE, 3, false, false}, {PLOT_THICK_STEP, 3, true, false}, {PLOT_THIN_STEP, 1, true, false},
    };
    for (const Line &l : lines) {
        SCOPED_TRACE(testing::Message() << "plot style " << l.code);
        const StyleDrawing flat(l.code, solidSquare, {{0, 5}, {10, 5}}, range, range);
        EXPECT_EQ(flat.inkedInColumn(5), l.width) << "the width of a flat line";
        const StyleDrawing rising(l.code, solidSquare, {{0, 0}, {10, 10}}, range, range);
        if (l.width) {  /* a step holds 0 until the next sample */
            EXPECT_NEAR(rising.firstTintedValue(5), l.steps ? 0 : 5, 0.3) << "the line's top at x = 5";
        }
        const QPoint sample = rising.pixel(0, 0);
        EXPECT_EQ(rising.inkedAt(sample + QPoint(-3, 3)), l.markers) << "a square marker's corner, off the line";
    }

    struct Bars {
        int code;
        bool vertical, fromZero;
    };
    const Bars bars[] = {
        {PLOT_VERTICAL_BARS, true, false}, {PLOT_HORIZONTAL_BARS, false, false},
        {PLOT_VERTICAL_BARS_FROM_ZERO, true, true}, {PLOT_HORIZONTAL_BARS_FROM_ZERO, false, true},
    };
    const QCPRange around(-10, 10);
    for (const Bars &b : bars) {
        SCOPED_TRACE(testing::Message() << "plot style " << b.code);
        /* One sample up and one down (right and left for horizontal bars). */
        auto at = [&b](double along, double across) { return b.vertical ? QPointF(along, across) : QPointF(across, along); };
        const StyleDrawing d(b.code, POINT_SOLID_CIRCLE, {at(-5, 6), at(5, -6)}, around, around);
        auto inked = [&](double along, double across) { const QPointF p = at(along, across); return d.inked(p.x(), p.y()); };
        EXPECT_TRUE(inked(-5, 3)) << "between zero and a sample at 6";
        EXPECT_FALSE(inked(-5, 8)) << "past a sample at 6";
        EXPECT_EQ(inked(-5, -8), !b.fromZero) << "near the edge, under a sample at 6";
        EXPECT_EQ(inked(5, -3), b.fromZero) << "between zero and a sample at -6";
        EXPECT_EQ(inked(5, -8), !b.fromZero) << "near the edge, past a sample at -6";
        EXPECT_FALSE(inked(5, 3)) << "above zero, over a sample at -6";
        EXPECT_FALSE(inked(0, 0)) << "between the bars";
    }
}

/* Each point style's mark, drawn alone in the middle of the plot, as a
 * picture of the 7 x 7 pixels around the sample: '#' in the trace's colour,
 * '+' antialiased in its hue, '.' nothing; nothing is drawn around them. */
TEST(GraphRenderTest, EachPointStyleDrawsItsMark)
{
    const char *const marks[POINT_STYLE_COUNT] = {
        /* 0 empty square */
        "#######\n"
        "#.....#\n"
        "#.....#\n"
        "#.....#\n"
        "#.....#\n"
        "#.....#\n"
        "#######\n",
        /* 1 solid square */
        "#######\n"
        "#######\n"
        "#######\n"
        "#######\n"
        "#######\n"
        "#######\n"
        "#######\n",
        /* 2 asterisk */
        "#..#..#\n"
        ".#.#.#.\n"
        "..###..\n"
        "#######\n"
        "..###..\n"
        ".#.#.#.\n"
        "#..#..#\n",
        /* 3 dotted empty square */
        "#######\n"
        "#.....#\n"
        "#.....#\n"
        "#..#..#\n"
        "#.....#\n"
        "#.....#\n"
        "#######\n",
        /* 4 dotted solid square */
        "#######\n"
        "#######\n"
        "#######\n"
        "###.###\n"
        "#######\n"
        "#######\n"
        "#######\n",
        /* 5 solid diamond */
        "...#...\n"
        "..###..\n"
        ".#####.\n"
        "#######\n"
        ".#####.\n"
        "..###..\n"
        "...#...\n",
        /* 6 empty square with X */
        "#######\n"
        "##...##\n"
        "#.#.#.#\n"
        "#..#..#\n"
        "#.#.#.#\n"
        "##...##\n"
        "#######\n",
        /* 7 empty square with + */
        "#######\n"
        "#..#..#\n"
        "#..#..#\n"
        "#######\n"
        "#..#..#\n"
        "#..#..#\n"
        "#######\n",
        /* 8 bold X */
        "##...##\n"
        "###.###\n"
        ".#####.\n"
        "..###..\n"
        ".#####.\n"
        "###.###\n"
        "##...##\n",
        /* 9 small solid square */
        ".......\n"
        ".#####.\n"
        ".#####.\n"
        ".#####.\n"
        ".#####.\n"
        ".#####.\n"
        ".......\n",
        /* 10 simple dot (1 px) */
        ".......\n"
        ".......\n"
        ".......\n"
        "...#...\n"
        ".......\n"
        ".......\n"
        ".......\n",
        /* 11 empty circle */
        "..+++..\n"
        ".++.++.\n"
        "++...++\n"
        "+.....+\n"
        "++...++\n"
        ".++.++.\n"
        "..+++..\n",
        /* 12 solid circle */
        "..+++..\n"
        ".+###+.\n"
        "+#####+\n"
        "+#####+\n"
        "+#####+\n"
        ".+###+.\n"
        "..+++..\n",
        /* 13 dotted solid circle */
        "..+++..\n"
        ".+###+.\n"
        "+#####+\n"
        "+##.##+\n"
        "+#####+\n"
        ".+###+.\n"
        "..+++..\n",
        /* 14 dotted empty circle */
        "..+++..\n"
        ".++.++.\n"
        "++...++\n"
        "+..#..+\n"
        "++...++\n"
        ".++.++.\n"
        "..+++..\n",
        /* 15 bold + */
        "..###..\n"
        "..###..\n"
        "#######\n"
        "#######\n"
        "#######\n"
        "..###..\n"
        "..###..\n",
        /* 16 + */
        "...#...\n"
        "...#...\n"
        "...#...\n"
        "#######\n"
        "...#...\n"
        "...#...\n"
        "...#...\n",
        /* 17 small + */
        ".......\n"
        "...#...\n"
        "...#...\n"
        ".#####.\n"
        "...#...\n"
        "...#...\n"
        ".......\n",
        /* 18 X */
        "#.....#\n"
        ".#...#.\n"
        "..#.#..\n"
        "...#...\n"
        "..#.#..\n"
        ".#...#.\n"
        "#.....#\n",
        /* 19 small X */
        ".......\n"
        ".#...#.\n"
        "..#.#..\n"
        "...#...\n"
        "..#.#..\n"
        ".#...#.\n"
        ".......\n",
        /* 20 dotted solid diamond */
        "...#...\n"
        "..###..\n"
        ".#####.\n"
        "###.###\n"
        ".#####.\n"
        "..###..\n"
        "...#...\n",
        /* 21 empty diamond */
        "...#...\n"
        "..#.#..\n"
        ".#...#.\n"
        "#.....#\n"
        ".#...#.\n"
        "..#.#..\n"
        "...#...\n",
        /* 22 dotted empty diamond */
        "...#...\n"
        "..#.#..\n"
        ".#...#.\n"
        "#..#..#\n"
        ".#...#.\n"
        "..#.#..\n"
        "...#...\n",
        /* 23 small empty square */
        ".......\n"
        ".#####.\n"
        ".#...#.\n"
        ".#...#.\n"
        ".#...#.\n"
        ".#####.\n"
        ".......\n",
        /* 24 no point */
        ".......\n"
        ".......\n"
        ".......\n"
        ".......\n"
        ".......\n"
        ".......\n"
        ".......\n",
    };
    for (int code = 0; code < POINT_STYLE_COUNT; ++code) {
        SCOPED_TRACE(testing::Message() << "point style " << code);
        const StyleDrawing d(PLOT_SCATTER, code, {{0, 0}}, QCPRange(-1, 1), QCPRange(-1, 1));
        const QPoint centre = d.pixel(0, 0);
        std::string picture;
        int around = 0;
        for (int dy = -5; dy <= 5; ++dy) {
            for (int dx = -5; dx <= 5; ++dx) {
                const QPoint p = centre + QPoint(dx, dy);
                const char pixel = d.inkedAt(p) ? '#' : d.tintedAt(p) ? '+' : '.';
                if (std::max(std::abs(dx), std::abs(dy)) > 3) around += pixel != '.';
                else picture += pixel;
            }
            if (std::abs(dy) <= 3) picture += '\n';
        }
        EXPECT_EQ(picture, marks[code]);
        EXPECT_EQ(around, 0) << "drawn outside its 7 x 7 pixels";
    }
}

TEST(GraphRenderTest, EveryStyleDrawsInTheTracesColour)
{
    for (int plot = 0; plot < 10; ++plot)
        EXPECT_GT(countColour(drawStyle(plot, 12, 0, 24), traceRgb), 5) << "plot style " << plot;
}

/* Cleared, a title leaves nothing behind: the graph looks as if it never
 * had one. */
TEST(GraphRenderTest, AnEmptyTitleTakesNoSpace)
{
    GraphControl graph;
    const QImage neverTitled = renderOffscreen(graph, smallSize);
    const int top = graph.axisRect()->top();
    graph.setTitleText("Title");
    renderPlotArea(graph, smallSize);
    EXPECT_GT(graph.axisRect()->top(), top + 5);
    graph.setTitleText("");
    EXPECT_EQ(renderOffscreen(graph, smallSize), neverTitled);
    EXPECT_EQ(graph.axisRect()->top(), top);
    EXPECT_EQ(graph.shownTexts().value(0), "");
}

/* A title or axis name is plain text: markup is drawn as its characters, so
 * "<b>W</b>" inks far wider than the bold W that rich text would show, and
 * "<i>y</i> & z" far taller, up the y axis, than the y & z it would. */
TEST(GraphRenderTest, MarkupInTextsIsDrawnAsItsCharacters)
{
    const QSize size(400, 300);
    auto inkedWidth = [&](const QString &text) {
        GraphControl graph;
        graph.setTitleText(text);
        const QImage image = renderOffscreen(graph, size);
        const QRect title = graph.plotLayout()->element(0, 0)->outerRect();  /* the title's row */
        int left = size.width(), right = -1;
        for (int y = title.top(); y < title.bottom(); ++y)
            for (int x = title.left(); x < title.right(); ++x)
                if (qGray(image.pixel(x, y)) < 128) left = std::min(left, x), right = std::max(right, x);
        return right - left + 1;
    };
    const int markup = inkedWidth("<b>W</b>"), letter = inkedWidth("W");
    EXPECT_GT(markup, 4 * letter) << "markup " << markup << " px, one letter " << letter << " px";

    /* The y name's ink: where it differs from a blank name, which takes the
     * same room in the layout. */
    auto drawnWithYName = [&](const QString &name) {
        GraphControl graph;
        graph.setYAxisName(name);
        return renderOffscreen(graph, size);
    };
    const QImage blank = drawnWithYName(" ");
    auto inkedHeight = [&](const QString &name) {
        const QImage image = drawnWithYName(name);
        int top = size.height(), bottom = -1;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                if (image.pixel(x, y) != blank.pixel(x, y)) top = std::min(top, y), bottom = std::max(bottom, y);
        return bottom - top + 1;
    };
    const int tagged = inkedHeight("<i>y</i> & z"), bare = inkedHeight("y & z");
    EXPECT_GT(tagged, 2 * bare) << "with the tags " << tagged << " px, without " << bare << " px";
    GraphControl graph;
    graph.setYAxisName("<i>y</i> & z");
    renderOffscreen(graph, size);
    EXPECT_EQ(graph.shownTexts().value(2), "<i>y</i> & z");
}

namespace {

/* Fraction of the pixels of a with no pixel within one pixel in b whose
 * channels all lie within tolerance; those pixels are marked in map. */
double unmatchedFraction(const QImage &a, const QImage &b, int tolerance, QImage &map)
{
    map = QImage(a.size(), QImage::Format_RGB32);
    map.fill(Qt::white);
    auto close = [tolerance](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) <= tolerance && std::abs(qGreen(p) - qGreen(q)) <= tolerance &&
               std::abs(qBlue(p) - qBlue(q)) <= tolerance;
    };
    long unmatched = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    found = bx >= 0 && by >= 0 && bx < b.width() && by < b.height() &&
                            close(a.pixel(x, y), b.pixel(bx, by));
                }
            unmatched += !found;
            if (!found) map.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    return double(unmatched) / (double(a.width()) * a.height());
}

}  // namespace

/* The same random walks drawn by the control and by QCPGraph with every
 * sample drawn (adaptive sampling off) and the same disc: beyond a one-pixel
 * shift, only antialiased edges may differ.  With 20 samples to a pixel
 * column the marks crowd, and the control draws its smaller disc (radius 2,
 * QCustomPlot's size 4). */
TEST(GraphRenderTest, FastDrawingMatchesDrawingEverySample)
{
    const QSize size(1024, 768);
    const int traces = 10, n = 20000;
    const auto walks = randomWalks(traces, n, 40.0);
    GraphControl graph;
    for (int t = 0; t < traces; ++t)
        graph.addTrace(nullptr, walks[size_t(t)].data(), n, 1, 12, 0, samplePalette[t]);
    const QImage fast = renderPlotArea(graph, size);
    const QCPRange keys = graph.xAxis->range(), values = graph.yAxis->range();

    graph.removeAllTraces();
    for (int t = 0; t < traces; ++t) {
        QCPGraph *reference = graph.addGraph();
        QVector<double> x(n), y(n);
        for (int i = 0; i < n; ++i) x[i] = i, y[i] = walks[size_t(t)][size_t(i)];
        reference->setData(x, y, true);
        reference->setAdaptiveSampling(false);
        const QColor colour(QRgb(0xff000000u | samplePalette[t]));
        reference->setPen(QPen(colour));
        reference->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, colour, colour, 4));
    }
    graph.xAxis->setRange(keys);
    graph.yAxis->setRange(values);
    const QImage everySample = renderPlotArea(graph, size);
    keepShot(fast, "faithful_fast");
    keepShot(everySample, "faithful_reference");

    const int tolerance = 40;
    const double bound = 0.02;  /* measured 0.7% and 1.0% */
    QImage fastMap, referenceMap;
    const double fastUnmatched = unmatchedFraction(fast, everySample, tolerance, fastMap);
    const double referenceUnmatched = unmatchedFraction(everySample, fast, tolerance, referenceMap);
    keepShot(fastMap, "faithful_fast_unmatched");
    keepShot(referenceMap, "faithful_reference_unmatched");
    RecordProperty("fast_unmatched_ppm", int(fastUnmatched * 1e6));
    RecordProperty("reference_unmatched_ppm", int(referenceUnmatched * 1e6));
    EXPECT_LT(fastUnmatched, bound);
    EXPECT_LT(referenceUnmatched, bound);
}

namespace {

/* The order of the sample passes of one frame on two threads, chosen rather
 * than left to the scheduler: the first pass to start waits, its mask
 * cleared, until another pass has written its results, so the two overlap
 * in the worst way for anything they share.  It notes the threads the passes
 * ran on; a frame drawn on one thread would wait in vain, and says so. */
struct PassOrder {
    std::set<std::thread::id> threads;
    bool firstStarted = false, waitedInVain = false;
    int written = 0;
};
PassOrder passOrder;
std::mutex passOrderLock;
std::condition_variable passWritten;

void firstPassWaitsForAnother(graph::ScanPoint point)
{
    std::unique_lock<std::mutex> held(passOrderLock);
    passOrder.threads.insert(std::this_thread::get_id());
    if (point == graph::ScanPoint::Written) {
        ++passOrder.written;
        passWritten.notify_all();
    } else if (!std::exchange(passOrder.firstStarted, true)) {
        passOrder.waitedInVain = !passWritten.wait_for(held, std::chrono::seconds(10), [] { return passOrder.written > 0; });
    }
}

/* The frame drawn on one thread, then on two in the order above. */
struct OneAndTwoThreads {
    QImage one, two;
    size_t threads;
    bool overlapped;
};

OneAndTwoThreads drawOnOneAndTwoThreads(GraphControl &graph)
{
    const qsizetype defaultFrom = graph::twoThreadsFrom;
    OneAndTwoThreads drawn;
    renderPlotArea(graph, smallSize);  /* the first drawing settles the layout */
    graph::twoThreadsFrom = std::numeric_limits<qsizetype>::max();
    drawn.one = renderPlotArea(graph, smallSize);
    graph::twoThreadsFrom = 0;
    passOrder = PassOrder{};
    graph::scanSeam = firstPassWaitsForAnother;
    drawn.two = renderPlotArea(graph, smallSize);
    graph::scanSeam = nullptr;
    graph::twoThreadsFrom = defaultFrom;
    drawn.threads = passOrder.threads.size();
    drawn.overlapped = passOrder.firstStarted && !passOrder.waitedInVain;
    return drawn;
}

}  // namespace

/* Overlapping traces with lines and marks, scanned on two threads, come out
 * in the same order and with the same marks as on one. */
TEST(GraphRenderTest, TwoThreadsDrawWhatOneDraws)
{
    const int traces = 10, n = 20000;
    const auto walks = randomWalks(traces, n, 3.0);
    GraphControl graph;
    for (int t = 0; t < traces; ++t)
        graph.addTrace(nullptr, walks[size_t(t)].data(), n, PLOT_CONNECTED_POINTS, 12, 0, samplePalette[t]);
    const OneAndTwoThreads drawn = drawOnOneAndTwoThreads(graph);
    EXPECT_EQ(drawn.threads, 2u) << "the passes were not shared between two threads";
    EXPECT_TRUE(drawn.overlapped) << "no pass ran on another thread while the first waited";
    EXPECT_EQ(drawn.two, drawn.one);
}

/* Each thread marks the pixels that have a mark in a mask of its own: two
 * traces of the same samples, squares under dots, whose passes overlap.  A
 * mask the threads shared would hold the other trace's pixels, and one of
 * the traces would lose its marks. */
TEST(GraphRenderTest, EachDrawingThreadMarksPixelsInAMaskOfItsOwn)
{
    const int n = 300, solidSquare = 1, simpleDot = 10;
    const auto walk = randomWalks(1, n, 2.0)[0];
    GraphControl graph;
    graph.addTrace(nullptr, walk.data(), n, PLOT_SCATTER, solidSquare, 0, 0xc02020);
    graph.addTrace(nullptr, walk.data(), n, PLOT_SCATTER, simpleDot, 0, 0x2020c0);
    const OneAndTwoThreads drawn = drawOnOneAndTwoThreads(graph);
    ASSERT_TRUE(drawn.overlapped) << "the passes did not overlap";
    EXPECT_EQ(drawn.two, drawn.one);
    EXPECT_GT(countColour(drawn.two, 0xc02020), n) << "the squares are drawn";
}

/* Zoomed into a long trace, the few samples in view are drawn as smoothly
 * as a short trace of just those samples, in both line styles. */
TEST(GraphRenderTest, ZoomedIntoALongTraceTheLineIsAsSmoothAsAShortOnes)
{
    const auto walk = randomWalks(1, 100000, 5.0)[0];
    std::vector<double> keys, part;
    for (int i = 990; i < 1070; ++i) keys.push_back(i), part.push_back(walk[size_t(i)]);
    for (int plotStyle : {PLOT_THIN_LINE, PLOT_CONNECTED_POINTS}) {
        SCOPED_TRACE(plotStyle);
        auto draw = [&](const double *x, const double *y, int count) {
            GraphControl graph;
            graph.addTrace(x, y, count, plotStyle, POINT_NONE, 0, traceRgb);
            graph.xAxis->setRange(1000, 1060);
            graph.yAxis->setRange(-60, 60);
            return renderPlotArea(graph, QSize(600, 400));
        };
        const QImage zoomed = draw(nullptr, walk.data(), int(walk.size()));
        keepShot(zoomed, QString("zoomed_%1").arg(plotStyle));
        EXPECT_EQ(zoomed, draw(keys.data(), part.data(), int(part.size())));
    }
}

/* Dense bars touch: no pixel column (row) between the first bar and the
 * last is left empty at the base. */
TEST(GraphRenderTest, BarsLeaveNoStripesBetweenNeighbours)
{
    for (int plotStyle : {PLOT_VERTICAL_BARS, PLOT_HORIZONTAL_BARS}) {
        SCOPED_TRACE(plotStyle);
        for (int samples : {150, 70, 24}) {
            SCOPED_TRACE(samples);
            GraphControl graph;
            std::vector<double> y(size_t(samples), 5.0);
            graph.addTrace(nullptr, y.data(), samples, plotStyle, 12, 0, traceRgb);
            if (plotStyle == PLOT_HORIZONTAL_BARS) graph.xAxis->setRange(-1, 10), graph.yAxis->setRange(0, 6);
            else graph.yAxis->setRange(-1, 10);
            const QImage image = renderPlotArea(graph, smallSize);
            keepShot(image, QString("bars_%1_%2").arg(plotStyle).arg(samples));
            const bool vertical = plotStyle == PLOT_VERTICAL_BARS;
            const int along = vertical ? image.width() : image.height();
            std::vector<bool> covered;  /* across the bars, away from the axis' ticks */
            for (int k = 0; k < along; ++k) {
                const QRgb pixel = vertical ? image.pixel(k, image.height() * 3 / 4) : image.pixel(image.width() / 4, k);
                covered.push_back((pixel & 0xffffffu) == traceRgb);
            }
            const auto first = std::find(covered.begin(), covered.end(), true);
            const auto last = std::find(covered.rbegin(), covered.rend(), true).base();
            ASSERT_LT(first, last);
            const auto empty = std::find(first, last, false);
            EXPECT_EQ(empty, last) << "an empty line at " << (empty - covered.begin());
        }
    }
}

/* Marks of a flat trace make a band as high as one mark: 7 pixels where
 * they stand apart, 5 where more samples than pixel columns crowd (the
 * small marks 5 and 3). */
TEST(GraphRenderTest, CrowdedMarksAreDrawnSmaller)
{
    struct Case { int point, samples, band; };
    for (Case c : {Case{12, 50, 7}, Case{12, 100000, 5}, Case{9, 50, 5}, Case{9, 100000, 3}, Case{10, 100000, 1}}) {
        SCOPED_TRACE(testing::Message() << "point " << c.point << ", " << c.samples << " samples");
        GraphControl graph;
        graph.setGridShown(false);
        std::vector<double> y(size_t(c.samples), 0.0);
        graph.addTrace(nullptr, y.data(), c.samples, PLOT_SCATTER, c.point, 0, traceRgb);
        graph.yAxis->setRange(-1, 1);
        const QImage image = renderPlotArea(graph, smallSize);
        int rows = 0;  /* inked, away from the axes and their ticks at the edges */
        for (int row = 1; row < image.height() - 8; ++row) {
            bool inked = false;
            for (int x = 8; x < image.width() - 8 && !inked; ++x)
                inked = (image.pixel(x, row) & 0xffffffu) != 0xffffffu;
            rows += inked;
        }
        EXPECT_EQ(rows, c.band);
    }
}
