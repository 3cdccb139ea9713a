// SPDX-License-Identifier: GPL-3.0-or-later
// The graph in the desktop's palette: its background, axes, labels, grid,
// legend, readout, focus frame and zoom band follow the palette set on the
// application (before or after the graph is made) or on the graph itself;
// Qt's default light palette gives the colours the graph always had; and
// each of the viewer's ten default trace colours stays visible on a dark, a
// high-contrast and the light palette, its marks outlined in the text colour
// where its contrast with the background is below 3:1, in the plot, the
// legend and the readout alike.
//
// Set LUMETRA2_GRAPH_SHOTS to a folder to keep the pictures as PNGs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <cmath>
#include <map>
#include <vector>

#include "graph_control.h"
#include "graph_outline.h"
#include "graph_palette.h"
#include "offscreen_render.h"
#include "shown_graph.h"
#include "style_codes.h"

namespace {

/* The viewer's default trace colours (src/settings.cpp), in its order. */
const unsigned DefaultColours[10] = {0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF00FF,
                                     0xFFFF00, 0x800000, 0x000080, 0x008000, 0x008080};
const QSize shotSize(420, 300);

QPalette darkPalette()
{
    QPalette p(QColor(53, 53, 53));
    p.setColor(QPalette::Base, QColor(35, 35, 35));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::WindowText, QColor(240, 240, 240));
    p.setColor(QPalette::ToolTipBase, QColor(25, 25, 25));
    p.setColor(QPalette::ToolTipText, QColor(240, 240, 240));
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    return p;
}

QPalette highContrastPalette()
{
    QPalette p(Qt::white, Qt::black);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::Highlight, Qt::yellow);
    p.setColor(QPalette::HighlightedText, Qt::black);
    return p;
}

/* A palette on the application for as long as it lives; the one before
 * comes back after.  Qt hands a new application palette to the widgets
 * from the event loop. */
class ApplicationPalette {
public:
    explicit ApplicationPalette(const QPalette &palette) : m_before(QApplication::palette())
    {
        QApplication::setPalette(palette);
        QCoreApplication::processEvents();
    }
    ~ApplicationPalette()
    {
        QApplication::setPalette(m_before);
        QCoreApplication::processEvents();
    }

private:
    QPalette m_before;
};

struct NamedPalette {
    const char *name;
    QPalette (*make)();
};
const NamedPalette Palettes[] = {{"light", [] { return QApplication::palette(); }},
                                 {"dark", darkPalette},
                                 {"contrast", highContrastPalette}};

void keepShot(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("LUMETRA2_GRAPH_SHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    image.save(folder + "/" + name + ".png");
}

QRgb rgbAt(const QImage &image, int x, int y) { return image.pixel(x, y) | 0xff000000u; }

/* The colour most pixels of the rectangle have. */
QRgb commonColour(const QImage &image, const QRect &rect)
{
    std::map<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) ++counts[rgbAt(image, x, y)];
    QRgb best = 0;
    int most = 0;
    for (const auto &[colour, count] : counts)
        if (count > most) best = colour, most = count;
    return best;
}

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

bool backgroundLike(QRgb pixel, QRgb mark, QRgb background)
{
    return graph::contrastRatio(pixel, background) < 2.0 && distance(pixel, background) < distance(pixel, mark);
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

/* What the pixels of a trace colour show in a part of a picture.  A mark's
 * edge is lost where a pixel of a colour that hardly contrasts with the
 * background (under 3:1) touches one that is background or nearly so (the
 * grid, the mark's own antialiased edge on the background): there the eye
 * cannot tell where the mark ends.  A pixel nearer to the mark's colour than
 * to the background's is the mark's own. */
struct MarkPixels {
    int marks = 0;          /* pixels of the trace colour */
    int lostEdges = 0;
    int outlineBeside = 0;  /* pixels of nearly the outline colour within two of one of the trace colour */
};

MarkPixels markPixels(const QImage &image, const QRect &part, unsigned rgb, QRgb background, QRgb outline)
{
    const QRgb mark = 0xff000000u | rgb;
    const bool faint = graph::contrastRatio(mark, background) < graph::LeastContrast;
    MarkPixels found;
    const QRect inside = part & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (rgbAt(image, x, y) != mark) continue;
            ++found.marks;
            for (QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                const QPoint q = QPoint(x, y) + step;
                if (!image.rect().contains(q)) continue;
                found.lostEdges += faint && backgroundLike(rgbAt(image, q.x(), q.y()), mark, background);
            }
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (inside.contains(x + dx, y + dy))
                        found.outlineBeside += distance(rgbAt(image, x + dx, y + dy), outline) <= 24;
        }
    return found;
}

/* A sine of samples, and one sample of another colour, so that the legend
 * shows both. */
void addTraces(GraphControl &graph, int plot, int point, int line, int samples, unsigned rgb)
{
    std::vector<double> y(static_cast<size_t>(samples));
    for (int i = 0; i < samples; ++i) y[size_t(i)] = std::sin(i * 6.0 / samples) + (i % 2) * 0.02;
    graph.addTrace(nullptr, y.data(), samples, plot, point, line, rgb);
    const double companion = 0;
    graph.addTrace(nullptr, &companion, 1, PLOT_SCATTER, POINT_SOLID_CIRCLE, 0, 0x808080);
}

}  // namespace

TEST(GraphPaletteTest, ContrastIsWcagsRatioOfRelativeLuminance)
{
    struct Case { QRgb a, b; double ratio; };
    const Case cases[] = {{0xff000000, 0xffffffff, 21.0}, {0xffffffff, 0xff000000, 21.0},
                          {0xff777777, 0xff777777, 1.0},  {0xffffff00, 0xffffffff, 1.07},
                          {0xff0000ff, 0xffffffff, 8.59}, {0xff800000, 0xff000000, 1.92},
                          {0xff767676, 0xffffffff, 4.54}};
    for (const Case &c : cases)
        EXPECT_NEAR(graph::contrastRatio(c.a, c.b), c.ratio, 0.01) << std::hex << c.a << " on " << c.b;
}

/* Which default colours get an outline: those under 3:1 on the background. */
TEST(GraphPaletteTest, OnlyColoursUnderThreeToOneAreOutlined)
{
    const graph::TraceBackdrop white{0xffffffff, 0xff000000}, black{0xff000000, 0xffffffff};
    const std::vector<unsigned> outlinedOnWhite = {0x00FF00, 0x00FFFF, 0xFFFF00};
    const std::vector<unsigned> outlinedOnBlack = {0x0000FF, 0x800000, 0x000080};
    for (unsigned rgb : DefaultColours) {
        const bool onWhite = std::count(outlinedOnWhite.begin(), outlinedOnWhite.end(), rgb) > 0;
        const bool onBlack = std::count(outlinedOnBlack.begin(), outlinedOnBlack.end(), rgb) > 0;
        EXPECT_EQ(white.outlineFor(rgb), onWhite ? 0xff000000u : 0u) << std::hex << rgb << " on white";
        EXPECT_EQ(black.outlineFor(rgb), onBlack ? 0xffffffffu : 0u) << std::hex << rgb << " on black";
    }
}

/* Qt's default light palette (Base white, Text black) mixes to the greys the
 * graph had before it followed the palette. */
TEST(GraphPaletteTest, TheDefaultPaletteGivesTheGraphsOwnColours)
{
    const QPalette palette = QApplication::palette();
    ASSERT_EQ(palette.color(QPalette::Base), QColor(Qt::white));
    ASSERT_EQ(palette.color(QPalette::Text), QColor(Qt::black));
    const graph::GraphColours c = graph::graphColours(palette);
    EXPECT_EQ(c.background, QColor(255, 255, 255));
    EXPECT_EQ(c.text, QColor(0, 0, 0));
    EXPECT_EQ(c.grid, QColor(200, 200, 200));
    EXPECT_EQ(c.subGrid, QColor(220, 220, 220));
    EXPECT_EQ(c.zeroLine, QColor(200, 200, 200));
    EXPECT_EQ(c.frame, QColor(150, 150, 150));
    EXPECT_EQ(c.hint, QColor(140, 140, 140));
    EXPECT_EQ(c.legendFill, QColor(255, 255, 255, 230));
    EXPECT_EQ(c.readoutFill, QColor(255, 255, 255, 235));
    EXPECT_EQ(c.readoutText, QColor(30, 30, 30));
    EXPECT_EQ(c.bandEdge, QColor(60, 60, 60));
    EXPECT_EQ(c.focus, palette.color(QPalette::Active, QPalette::Highlight));

    GraphControl graph;
    addTraces(graph, PLOT_CONNECTED_POINTS, POINT_SOLID_CIRCLE, 0, 40, 0xFF0000);
    graph.setTitleText("Title");
    const QImage image = renderOffscreen(graph, shotSize);
    keepShot(image, "palette_default");
    EXPECT_EQ(rgbAt(image, 1, 1), 0xffffffffu) << "the background is white";
    const QRect plot = graph.axisRect()->rect();
    const QRect yLabels(0, plot.top(), plot.left() - 6, plot.height());
    EXPECT_EQ(commonColour(image, yLabels), 0xffffffffu);
    EXPECT_GT(markPixels(image, yLabels, 0x000000, 0xffffffff, 0).marks, 30) << "the tick labels are black";
    EXPECT_GT(markPixels(image, plot, 0xc8c8c8, 0xffffffff, 0).marks, 30) << "a grid of grey 200";
    const QRect legend = graph.legendArea().toRect();
    ASSERT_FALSE(legend.isEmpty());
    EXPECT_EQ(rgbAt(image, legend.left() + 1, legend.top()), 0xff969696u) << "the legend's frame is grey 150";
    EXPECT_EQ(rgbAt(image, legend.left() + 2, legend.top() + 2), 0xffffffffu) << "its box white";
    EXPECT_EQ(markPixels(image, plot.adjusted(2, 2, -2, -2), 0xFF0000, 0xffffffff, 0xff000000).outlineBeside, 0)
        << "red stands out on white: no outline";
}

/* Every way a palette reaches the graph: on the application before the
 * graph is made, or after (a desktop's theme changing), or on the graph
 * itself; and the default's white comes back with the default palette. */
TEST(GraphPaletteTest, TheGraphFollowsThePaletteWhereverItComesFrom)
{
    const QRgb dark = darkPalette().color(QPalette::Base).rgb(), light = 0xffffffff;
    auto backgroundOf = [](GraphControl &graph) { return rgbAt(renderOffscreen(graph, shotSize), 1, 1); };
    {
        ApplicationPalette set(darkPalette());
        GraphControl graph;
        EXPECT_EQ(backgroundOf(graph), dark) << "set before";
    }
    GraphControl graph;
    EXPECT_EQ(backgroundOf(graph), light);
    {
        ApplicationPalette set(darkPalette());
        EXPECT_EQ(backgroundOf(graph), dark) << "set after";
    }
    EXPECT_EQ(backgroundOf(graph), light) << "the palette before is back";
    graph.setPalette(highContrastPalette());
    EXPECT_EQ(backgroundOf(graph), 0xff000000u) << "set on the graph";
    graph.setPalette(QPalette());
    EXPECT_EQ(backgroundOf(graph), light);
}

/* On each palette: the background is its Base, the tick labels, title and
 * legend text are its Text, the legend's box is no white one on a dark
 * background. */
TEST(GraphPaletteTest, BackgroundAndTextAreThePalettes)
{
    for (const NamedPalette &named : Palettes) {
        SCOPED_TRACE(named.name);
        ApplicationPalette set(named.make());
        const QRgb background = QApplication::palette().color(QPalette::Base).rgb();
        const QRgb text = QApplication::palette().color(QPalette::Text).rgb();
        GraphControl graph;
        addTraces(graph, PLOT_THIN_LINE, POINT_NONE, 0, 200, 0xFF0000);
        graph.setTitleText("Title");
        graph.setXAxisName("Time");
        const QImage image = renderOffscreen(graph, shotSize);
        keepShot(image, QString("palette_%1").arg(named.name));
        const QRect plot = graph.axisRect()->rect();
        EXPECT_EQ(rgbAt(image, 1, 1), background);
        EXPECT_EQ(commonColour(image, plot.adjusted(2, 2, -2, -2)), background);
        const QRect xLabels(plot.left(), plot.bottom() + 8, plot.width(), image.height() - plot.bottom() - 8);
        const QRect title(0, 0, image.width(), plot.top() - 2);
        for (const QRect &part : {xLabels, title})
            EXPECT_GT(markPixels(image, part, text & 0xffffff, background, 0).marks, 20) << "text in the text colour";
        const QRect legend = graph.legendArea().toRect();
        ASSERT_FALSE(legend.isEmpty());
        EXPECT_TRUE(near(commonColour(image, legend.adjusted(1, 1, -1, -1)), background, 3)) << "the legend's box";
        EXPECT_GT(markPixels(image, legend, text & 0xffffff, background, 0).marks, 5) << "the legend's text";
    }
}

/* Each default colour, in each kind of mark, on each palette: drawn, and
 * where it hardly contrasts with the background every edge of it runs
 * along the outline, in the plot and in the legend; where it contrasts
 * enough, no outline. */
TEST(GraphPaletteTest, EveryDefaultColourStaysVisibleOnEveryPalette)
{
    struct Marks { const char *name; int plot, point, line, samples; };
    const Marks kinds[] = {{"dense line", PLOT_THIN_LINE, POINT_NONE, 0, 3000},
                           {"thick line", PLOT_THICK_LINE, POINT_NONE, 0, 12},
                           {"dashed line", PLOT_THIN_LINE, POINT_NONE, 1, 3000},
                           {"discs", PLOT_SCATTER, POINT_SOLID_CIRCLE, 0, 30},
                           {"dots", PLOT_SCATTER, 10, 0, 30},
                           {"empty squares", PLOT_SCATTER, 0, 0, 30},
                           {"bars", PLOT_VERTICAL_BARS_FROM_ZERO, POINT_NONE, 0, 12},
                           {"steps", PLOT_THICK_STEP, POINT_NONE, 0, 3000}};
    for (const NamedPalette &named : Palettes) {
        ApplicationPalette set(named.make());
        const graph::GraphColours colours = graph::graphColours(QApplication::palette());
        const QRgb background = colours.background.rgb(), text = colours.text.rgb();
        for (const Marks &kind : kinds)
            for (unsigned rgb : DefaultColours) {
                SCOPED_TRACE(testing::Message() << named.name << ", " << kind.name << ", " << std::hex << rgb);
                GraphControl graph;
                addTraces(graph, kind.plot, kind.point, kind.line, kind.samples, rgb);
                const QImage image = renderOffscreen(graph, shotSize);
                const bool faint = graph::contrastRatio(0xff000000u | rgb, background) < graph::LeastContrast;
                const QRect legend = graph.legendArea().toRect();
                ASSERT_FALSE(legend.isEmpty());
                for (const QRect &part : {graph.axisRect()->rect().adjusted(2, 2, -2, -2), legend}) {
                    SCOPED_TRACE(part == legend ? "in the legend" : "in the plot");
                    const MarkPixels found = markPixels(image, part, rgb, background, text);
                    EXPECT_GT(found.marks, part == legend ? 0 : 3);
                    EXPECT_EQ(found.lostEdges, 0);
                    if (faint) EXPECT_GT(found.outlineBeside, 0) << "outlined in the text colour";
                    else EXPECT_EQ(found.outlineBeside, 0) << "no outline needed";
                }
                if (faint)
                    keepShot(image, QString("palette_%1_%2_%3").arg(named.name, kind.name).arg(rgb, 6, 16, QChar('0')));
            }
    }
}

class GraphPaletteShownTest : public ShownGraphTest {};

/* The readout on a dark background: its box dark, its text light, its ring
 * round a dark blue sample outlined as the trace is. */
TEST_F(GraphPaletteShownTest, TheReadoutFollowsThePaletteAndItsRingIsOutlined)
{
    ApplicationPalette set(darkPalette());
    const graph::GraphColours colours = graph::graphColours(QApplication::palette());
    std::vector<double> y(50);
    for (int i = 0; i < 50; ++i) y[size_t(i)] = std::sin(i * 0.2);
    graph.addTrace(nullptr, y.data(), 50, PLOT_THIN_LINE, POINT_NONE, 0, 0x000080);
    settle();
    const QRect plot = graph.axisRect()->rect();
    const QRgb background = colours.background.rgb(), text = colours.text.rgb();
    const MarkPixels without = markPixels(graph.grab().toImage(), plot, 0x000080, background, text);
    hover(pixelOf(10, y[10]).toPoint() + QPoint(2, -3));
    const QImage image = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
    keepShot(image, "palette_dark_readout");
    const MarkPixels with = markPixels(image, plot, 0x000080, background, text);
    EXPECT_GT(with.marks, without.marks + 20) << "the ring and the swatch are drawn";
    EXPECT_EQ(with.lostEdges, 0) << "every edge of them outlined";
    const QRect box(pixelOf(10, y[10]).toPoint() + QPoint(2, -3) + QPoint(20, 20), QSize(100, 30));
    EXPECT_TRUE(near(commonColour(image, box), background, 3)) << "the box is dark";
    EXPECT_GT(markPixels(image, box, colours.readoutText.rgb() & 0xffffff, background, 0).marks, 10)
        << "its text is light";
}

/* The focus frame and the zoom band in the highlight colour: yellow on a
 * high-contrast palette. */
TEST_F(GraphPaletteShownTest, FocusFrameAndZoomBandAreInTheHighlightColour)
{
    ApplicationPalette set(highContrastPalette());
    settle();
    graph.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&graph, Qt::Key_Shift);
    const QPoint from = plot().center(), to = from + QPoint(120, 80);
    QTest::mousePress(&graph, Qt::RightButton, {}, from);
    QTest::mouseMove(&graph, to);
    settle();
    const QImage image = graph.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::mouseRelease(&graph, Qt::RightButton, {}, to);
    keepShot(image, "palette_contrast_focus_band");
    EXPECT_EQ(rgbAt(image, 0, image.height() / 2), 0xffffff00u) << "the focus frame";
    EXPECT_EQ(rgbAt(image, image.width() / 2, image.height() - 1), 0xffffff00u);
    const QRgb fill = commonColour(image, QRect(from + QPoint(10, 10), to - QPoint(10, 10)));
    EXPECT_TRUE(near(fill, qRgb(40, 40, 0), 2)) << "a tenth of yellow over black: " << std::hex << fill;
}
