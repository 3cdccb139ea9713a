// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_raster.h - the pixel work of the trace drawing: an ARGB32
 * premultiplied canvas the size of the plot area, and the few primitives the
 * traces need (vertical spans, rectangles, line segments as column spans,
 * sprite stamps).  Everything clips to the canvas; nothing here blends
 * except a sprite's rim.
 */
#ifndef LUMETRA2_GRAPH_RASTER_H
#define LUMETRA2_GRAPH_RASTER_H

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

#include "graph_marker.h"

namespace graph {

class RasterCanvas;

/* A sprite with its pixels as offsets in one canvas's rows, so a stamp
 * needs no multiplication; the opaque core is split into 4-pixel stores
 * (overlapping where a run is not a multiple of 4) and single pixels. */
struct PlacedSprite {
    PlacedSprite(const MarkerSprite &sprite, const RasterCanvas &canvas);
    struct Rim { qsizetype offset; uint32_t premultiplied; };
    const MarkerSprite &sprite;
    std::vector<qsizetype> quads, singles;
    std::vector<Rim> rim;
};

class RasterCanvas {
public:
    /* Makes the canvas size x size pixels, all transparent. */
    void reset(QSize size);
    const QImage &image() const { return m_image; }
    QImage &imageForPainting() { return m_image; }  /* for QPainter; keeps the size */
    int width() const { return m_width; }
    int height() const { return m_height; }

    /* Inclusive pixel rectangle, corners in any order, clipped. */
    void fillRect(int x0, int y0, int x1, int y1, uint32_t colour);
    /* The pixels a segment between two points in canvas coordinates
     * crosses, column by column, grown by halfWidth pixels each way. */
    void drawSegment(double x0, double y0, double x1, double y1, int halfWidth, uint32_t colour);
    qsizetype stride() const { return m_stride; }  /* in pixels */
    /* The sprite with its centre on each of the pixels (x | y << 16, less
     * offset in both): all the opaque cores first, then the rims, which
     * then mostly land on the cores' colour and need no blending. */
    void stampAll(const PlacedSprite &sprite, std::span<const uint32_t> pixels, int offset);
    /* Draws marks, a canvas of the same size, over this one with a one-pixel
     * outline: each pixel beside one of marks (of the eight around it) that
     * marks leaves uncovered or partly covered takes the outline colour
     * first, so that the marks' antialiased edges blend into the outline. */
    void drawOutlined(const RasterCanvas &marks, uint32_t outline);

private:
    bool inside(const MarkerSprite &sprite, int x, int y) const
    {
        return x >= sprite.reach && y >= sprite.reach && x + sprite.reach < m_width && y + sprite.reach < m_height;
    }
    void stampCore(const PlacedSprite &sprite, uint32_t *centre);
    void stampRim(const PlacedSprite &sprite, uint32_t *centre);
    void stampClipped(const MarkerSprite &sprite, int x, int y);
    uint32_t *pixel(int x, int y) { return m_bits + qsizetype(y) * m_stride + x; }

    QImage m_image;
    uint32_t *m_bits = nullptr;
    qsizetype m_stride = 0;  /* in pixels */
    int m_width = 0, m_height = 0;
};

/* The pixel row (or column) of a coordinate, held a few pixels outside
 * 0..limit so that huge coordinates neither overflow nor cost anything. */
inline int clampedFloor(double v, int limit)
{
    v = v < -4.0 ? -4.0 : (v > limit + 4.0 ? limit + 4.0 : v);
    return int(v + 4.0) - 4;
}

/* Source-over of a premultiplied pixel, in integers. */
inline uint32_t blendOver(uint32_t dst, uint32_t src)
{
    const uint32_t inverse = 255 - (src >> 24);
    uint32_t rb = (dst & 0x00ff00ffu) * inverse;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu) + 0x00800080u) >> 8) & 0x00ff00ffu;
    uint32_t ag = ((dst >> 8) & 0x00ff00ffu) * inverse;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu) + 0x00800080u) & 0xff00ff00u;
    return src + (rb | ag);
}

}  // namespace graph

#endif
