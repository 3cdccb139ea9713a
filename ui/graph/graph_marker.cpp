// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_marker.cpp - the marks of the point styles and their sprites.
 *
 * Marks are laid out on the pixel grid: normal marks span 7 pixels, the
 * small ones 5, the simple dot 1; crowded marks lose a pixel on every side,
 * all but the dot.  Straight strokes run through pixel
 * centres so that they stay crisp under antialiasing.  "Dotted" marks carry a
 * one-pixel dot at their centre; on a solid mark that dot is a hole, since a
 * dot in the mark's own colour would not show.
 */
#include "graph_marker.h"

#include <QHash>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "graph_colour.h"

namespace graph {
namespace {

enum class Outline { None, Square, Circle, Diamond };
enum class Fill { None, Square, Circle, Diamond };
enum Stroke : unsigned { NoStroke = 0, Plus = 1, Cross = 2, BoldPlus = 4, BoldCross = 8 };
enum class Dot { None, Dot, Hole };

/* One row per point style code: what the mark is made of. */
struct Shape {
    Outline outline;
    Fill fill;
    unsigned strokes;
    Dot dot;
    double half;  /* half the span in pixels, between outer pixel centres */
};

constexpr Shape Shapes[POINT_STYLE_COUNT] = {
    {Outline::Square, Fill::None, NoStroke, Dot::None, 3},       /* 0 empty square */
    {Outline::None, Fill::Square, NoStroke, Dot::None, 3},       /* 1 solid square */
    {Outline::None, Fill::None, Plus | Cross, Dot::None, 3},     /* 2 asterisk */
    {Outline::Square, Fill::None, NoStroke, Dot::Dot, 3},        /* 3 dotted empty square */
    {Outline::None, Fill::Square, NoStroke, Dot::Hole, 3},       /* 4 dotted solid square */
    {Outline::None, Fill::Diamond, NoStroke, Dot::None, 3},      /* 5 solid diamond */
    {Outline::Square, Fill::None, Cross, Dot::None, 3},          /* 6 empty square with X */
    {Outline::Square, Fill::None, Plus, Dot::None, 3},           /* 7 empty square with + */
    {Outline::None, Fill::None, BoldCross, Dot::None, 3},        /* 8 bold X */
    {Outline::None, Fill::Square, NoStroke, Dot::None, 2},       /* 9 small solid square */
    {Outline::None, Fill::Square, NoStroke, Dot::None, 0},       /* 10 simple dot */
    {Outline::Circle, Fill::None, NoStroke, Dot::None, 3},       /* 11 empty circle */
    {Outline::None, Fill::Circle, NoStroke, Dot::None, 3},       /* 12 solid circle */
    {Outline::None, Fill::Circle, NoStroke, Dot::Hole, 3},       /* 13 dotted solid circle */
    {Outline::Circle, Fill::None, NoStroke, Dot::Dot, 3},        /* 14 dotted empty circle */
    {Outline::None, Fill::None, BoldPlus, Dot::None, 3},         /* 15 bold + */
    {Outline::None, Fill::None, Plus, Dot::None, 3},             /* 16 + */
    {Outline::None, Fill::None, Plus, Dot::None, 2},             /* 17 small + */
    {Outline::None, Fill::None, Cross, Dot::None, 3},            /* 18 X */
    {Outline::None, Fill::None, Cross, Dot::None, 2},            /* 19 small X */
    {Outline::None, Fill::Diamond, NoStroke, Dot::Hole, 3},      /* 20 dotted solid diamond */
    {Outline::Diamond, Fill::None, NoStroke, Dot::None, 3},      /* 21 empty diamond */
    {Outline::Diamond, Fill::None, NoStroke, Dot::Dot, 3},       /* 22 dotted empty diamond */
    {Outline::Square, Fill::None, NoStroke, Dot::None, 2},       /* 23 small empty square */
    {Outline::None, Fill::None, NoStroke, Dot::None, 0},         /* 24 no point */
};

/* Straight marks are built from whole pixels around the centre pixel, so
 * they look the same wherever they land and need no antialiasing. */
void fillPixel(QPainter &p, QPointF c, int dx, int dy, QColor colour)
{
    p.fillRect(QRectF(c.x() - 0.5 + dx, c.y() - 0.5 + dy, 1, 1), colour);
}

bool onSquare(int dx, int dy, int h, bool solid) { return solid || std::max(std::abs(dx), std::abs(dy)) == h; }
bool onDiamond(int dx, int dy, int h, bool solid)
{
    const int d = std::abs(dx) + std::abs(dy);
    return solid ? d <= h : d == h;
}
bool onStrokes(int dx, int dy, unsigned strokes)
{
    const int ax = std::abs(dx), ay = std::abs(dy);
    return ((strokes & Plus) && (dx == 0 || dy == 0)) || ((strokes & Cross) && ax == ay) ||
           ((strokes & BoldPlus) && (ax <= 1 || ay <= 1)) || ((strokes & BoldCross) && std::abs(ax - ay) <= 1);
}

bool pixelOfShape(const Shape &s, int dx, int dy)
{
    const int h = int(s.half);
    return (s.outline == Outline::Square && onSquare(dx, dy, h, false)) ||
           (s.fill == Fill::Square && onSquare(dx, dy, h, true)) ||
           (s.outline == Outline::Diamond && onDiamond(dx, dy, h, false)) ||
           (s.fill == Fill::Diamond && onDiamond(dx, dy, h, true)) || onStrokes(dx, dy, s.strokes);
}

Shape sized(Shape shape, MarkSize size)
{
    if (size == MarkSize::Crowded && shape.half > 0) shape.half -= 1;
    return shape;
}

void paintPixels(QPainter &p, const Shape &s, QPointF c, QColor colour)
{
    const int h = int(s.half);
    for (int dy = -h; dy <= h; ++dy)
        for (int dx = -h; dx <= h; ++dx)
            if (pixelOfShape(s, dx, dy)) fillPixel(p, c, dx, dy, colour);
}

/* A disc of radius h with a 1-px rim, or the rim alone: the look
 * QCustomPlot gives a disc or circle of size 2h, so both drawings of a
 * trace agree. */
void paintRound(QPainter &p, const Shape &s, QPointF c, QColor colour)
{
    if (s.outline != Outline::Circle && s.fill != Fill::Circle) return;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(colour, 0));
    p.setBrush(s.fill == Fill::Circle ? QBrush(colour) : QBrush(Qt::NoBrush));
    p.drawEllipse(c, s.half, s.half);
}

void paintDot(QPainter &p, const Shape &s, QPointF c, QColor colour)
{
    if (s.dot == Dot::Dot) {
        fillPixel(p, c, 0, 0, colour);
    } else if (s.dot == Dot::Hole) {
        const QPainter::CompositionMode old = p.compositionMode();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        fillPixel(p, c, 0, 0, Qt::transparent);
        p.setCompositionMode(old);
    }
}

void paintShape(QPainter &p, const Shape &s, QPointF c, QColor colour)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    paintPixels(p, s, c, colour);
    paintRound(p, s, c, colour);
    paintDot(p, s, c, colour);
}

/* The mark painted in the outline colour a pixel off in each of the eight
 * directions, then itself over that: a rim that follows the mark's shape.
 * A dotted solid mark's hole is cleared last, so it stays a hole. */
void paintOutlined(QPainter &p, const Shape &s, QPointF c, QColor colour, QColor outline)
{
    if (outline.isValid())
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (dx || dy) paintShape(p, s, c + QPointF(dx, dy), outline);
    paintShape(p, s, c, colour);
}

/* Pixels exactly in the colour are the opaque runs; every other covered
 * pixel (an antialiased edge, the outline) is blended as a rim pixel. */
MarkerSprite spriteFromImage(const QImage &image, int centre, unsigned rgb)
{
    MarkerSprite sprite;
    sprite.colour = opaque(rgb);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const uint32_t alpha = row[x] >> 24;
            if (alpha == 0) { ++x; continue; }
            sprite.reach = std::max({sprite.reach, std::abs(x - centre), std::abs(y - centre)});
            if (row[x] != sprite.colour) {
                sprite.rim.push_back({int8_t(y - centre), int8_t(x - centre), row[x]});
                ++x;
                continue;
            }
            int end = x;
            while (end < image.width() && row[end] == sprite.colour) ++end;
            sprite.runs.push_back({int8_t(y - centre), int8_t(x - centre), int8_t(end - x)});
            x = end;
        }
    }
    return sprite;
}

MarkerSprite makeSprite(int code, unsigned rgb, MarkSize size, QRgb outline)
{
    constexpr int centre = 6, side = 2 * centre + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintMarker(painter, code, QPointF(centre + 0.5, centre + 0.5), QColor(opaque(rgb)), size,
                    outline ? QColor(outline) : QColor());
    }
    return spriteFromImage(image, centre, rgb);
}

}  // namespace

/* A mark at no finite place is not painted: QPainter, handed a NaN circle,
 * draws nothing either, but says "QPainterPath::arcTo: Adding arc where a
 * parameter is NaN" on stderr. */
void paintMarker(QPainter &painter, int code, QPointF centre, QColor colour, MarkSize size, QColor outline)
{
    if (code < 0 || code >= POINT_STYLE_COUNT) return;
    if (!std::isfinite(centre.x()) || !std::isfinite(centre.y())) return;
    const Shape shape = sized(Shapes[code], size);
    painter.save();
    paintOutlined(painter, shape, centre, colour, outline);
    painter.restore();
}

const MarkerSprite &markerSprite(int code, unsigned rgb, MarkSize size, QRgb outline)
{
    static QHash<quint64, std::shared_ptr<MarkerSprite>> cache;
    const quint64 crowded = size == MarkSize::Crowded, outlined = outline != 0;
    const quint64 key = (quint64(unsigned(code)) << 50) | (crowded << 49) | (outlined << 48) |
                        (quint64(outline & 0xffffffu) << 24) | (rgb & 0xffffffu);
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) return **found;
    auto sprite = std::make_shared<MarkerSprite>(makeSprite(code, rgb, size, outline));
    cache.insert(key, sprite);
    return *sprite;
}

}  // namespace graph
