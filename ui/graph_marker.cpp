/*
 * graph_marker.cpp - the marks of the point styles and their sprites.
 *
 * Marks are laid out on the pixel grid: normal marks span 7 pixels, the
 * small ones 5, the simple dot 1.  Straight strokes run through pixel
 * centres so that they stay crisp under antialiasing.  "Dotted" marks carry a
 * one-pixel dot at their centre; on a solid mark that dot is a hole, since a
 * dot in the mark's own colour would not show.
 */
#include "graph_marker.h"

#include <QHash>
#include <QImage>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cstdlib>
#include <memory>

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

constexpr Shape shapes[PointStyleCount] = {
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

QPolygonF diamond(QPointF c, double h)
{
    return QPolygonF({c + QPointF(0, -h), c + QPointF(h, 0), c + QPointF(0, h), c + QPointF(-h, 0)});
}

void paintFill(QPainter &p, const Shape &s, QPointF c, QColor colour)
{
    const double h = s.half;
    switch (s.fill) {
    case Fill::None: return;
    case Fill::Square: p.fillRect(QRectF(c.x() - h - 0.5, c.y() - h - 0.5, 2 * h + 1, 2 * h + 1), colour); return;
    case Fill::Circle:
        /* A 1-px rim around a disc of radius h: the look QCustomPlot gives a
         * disc of size 2h, so both drawings of a trace agree. */
        p.setPen(QPen(colour, 0));
        p.setBrush(colour);
        p.drawEllipse(c, h, h);
        return;
    case Fill::Diamond:
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPolygon(diamond(c, h + 0.5));
        return;
    }
}

void paintOutline(QPainter &p, const Shape &s, QPointF c)
{
    const double h = s.half;
    p.setBrush(Qt::NoBrush);
    switch (s.outline) {
    case Outline::None: return;
    case Outline::Square: p.drawRect(QRectF(c.x() - h, c.y() - h, 2 * h, 2 * h)); return;
    case Outline::Circle: p.drawEllipse(c, h, h); return;
    case Outline::Diamond: p.drawPolygon(diamond(c, h)); return;
    }
}

void paintStrokes(QPainter &p, const Shape &s, QPointF c, QColor colour)
{
    const double h = s.half;
    if (s.strokes & Plus) {
        p.drawLine(c + QPointF(-h, 0), c + QPointF(h, 0));
        p.drawLine(c + QPointF(0, -h), c + QPointF(0, h));
    }
    if (s.strokes & Cross) {
        p.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
        p.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
    }
    if (s.strokes & BoldPlus) {  /* 3 px wide bars, crisp on the grid */
        p.fillRect(QRectF(c.x() - h - 0.5, c.y() - 1.5, 2 * h + 1, 3), colour);
        p.fillRect(QRectF(c.x() - 1.5, c.y() - h - 0.5, 3, 2 * h + 1), colour);
    }
    if (s.strokes & BoldCross) {
        QPen bold(colour, 2.2, Qt::SolidLine, Qt::FlatCap);
        p.setPen(bold);
        p.drawLine(c + QPointF(-h, -h), c + QPointF(h, h));
        p.drawLine(c + QPointF(-h, h), c + QPointF(h, -h));
    }
}

void paintDot(QPainter &p, const Shape &s, QPointF c, QColor colour)
{
    const QRectF pixel(c.x() - 0.5, c.y() - 0.5, 1, 1);
    if (s.dot == Dot::Dot) {
        p.fillRect(pixel, colour);
    } else if (s.dot == Dot::Hole) {
        const QPainter::CompositionMode old = p.compositionMode();
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(pixel, Qt::transparent);
        p.setCompositionMode(old);
    }
}

MarkerSprite spriteFromImage(const QImage &image, int centre, unsigned rgb)
{
    MarkerSprite sprite;
    sprite.colour = 0xff000000u | (rgb & 0xffffffu);
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const uint32_t *>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const uint32_t alpha = row[x] >> 24;
            if (alpha == 0) { ++x; continue; }
            sprite.reach = std::max({sprite.reach, std::abs(x - centre), std::abs(y - centre)});
            if (alpha < 255) {
                sprite.rim.push_back({int8_t(y - centre), int8_t(x - centre), row[x]});
                ++x;
                continue;
            }
            int end = x;
            while (end < image.width() && (row[end] >> 24) == 255) ++end;
            sprite.runs.push_back({int8_t(y - centre), int8_t(x - centre), int8_t(end - x)});
            x = end;
        }
    }
    return sprite;
}

MarkerSprite makeSprite(int code, unsigned rgb)
{
    constexpr int centre = 6, side = 2 * centre + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        paintMarker(painter, code, QPointF(centre + 0.5, centre + 0.5), QColor(QRgb(0xff000000u | rgb)));
    }
    return spriteFromImage(image, centre, rgb);
}

}  // namespace

void paintMarker(QPainter &painter, int code, QPointF centre, QColor colour)
{
    if (code < 0 || code >= PointStyleCount) code = DefaultPointStyle;
    const Shape &shape = shapes[code];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, 0));
    paintFill(painter, shape, centre, colour);
    painter.setPen(QPen(colour, 0));
    paintOutline(painter, shape, centre);
    paintStrokes(painter, shape, centre, colour);
    paintDot(painter, shape, centre, colour);
    painter.restore();
}

const MarkerSprite &markerSprite(int code, unsigned rgb)
{
    static QHash<quint64, std::shared_ptr<MarkerSprite>> cache;
    const quint64 key = (quint64(unsigned(code)) << 32) | (rgb & 0xffffffu);
    auto found = cache.constFind(key);
    if (found != cache.constEnd()) return **found;
    auto sprite = std::make_shared<MarkerSprite>(makeSprite(code, rgb));
    cache.insert(key, sprite);
    return *sprite;
}

}  // namespace graph
