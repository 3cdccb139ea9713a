// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_raster.cpp - canvas primitives.  Lines are drawn as one vertical
 * span per pixel column they cross: exact for the decimated lines, which are
 * mostly vertical, and good enough (aliased) for the rest.
 */
#include "graph_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "huge_pages.h"
#include "sse2_or_scalar.h"

namespace graph {

namespace {

/* A canvas of a megabyte or more goes into 2 MiB pages: the first drawing
 * after a resize, or the first of all, writes every byte of it, and on
 * virtual machines a first write to each small page costs several
 * microseconds (a 3 MiB canvas took 15 ms to clear, 1 ms in huge pages). */
QImage canvasImage(QSize size)
{
    // 32-bit pixels need no padding, so a row is exactly width * 4 bytes; reset derives the stride
    // from what the image reports.
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(std::max(size.height(), 0));
    if (HugePagesAdvisable && bytes >= HugePageBytes / 2) {
        // std::aligned_alloc wants a multiple of the alignment, so the size is rounded up to whole
        // huge pages: 3 MiB takes 4 MiB.
        const size_t taken = (bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
        if (void *bits = std::aligned_alloc(HugePageBytes, taken)) {
            adviseHugePages(bits, taken, true);
            // The image takes the buffer over: std::free runs on bits when the last QImage sharing
            // it goes.
            return QImage(static_cast<uchar *>(bits), size.width(), size.height(), bytesPerLine,
                          QImage::Format_ARGB32_Premultiplied, std::free, bits);
        }
    }
    return QImage(size, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

void RasterCanvas::reset(QSize size)
{
    // An image of the right size is kept, with its memory already touched, and only cleared.
    if (m_image.size() != size || m_image.format() != QImage::Format_ARGB32_Premultiplied)
        m_image = canvasImage(size);
    m_image.fill(Qt::transparent);
    // These raw pointers bypass QImage's sharing, so they are taken last and hold only until the
    // image is replaced or detached.
    m_bits = reinterpret_cast<uint32_t *>(m_image.bits());
    m_stride = m_image.bytesPerLine() / 4;
    m_width = m_image.width();
    m_height = m_image.height();
}

void RasterCanvas::fillRect(int x0, int y0, int x1, int y1, uint32_t colour)
{
    // Corners are ordered before clipping, so a rectangle wholly outside ends up reversed and the
    // loops do nothing: columns 120..130 on a width of 100 become 120..99.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width - 1);
    y1 = std::min(y1, m_height - 1);
    for (int y = y0; y <= y1; ++y) {
        uint32_t *p = pixel(x0, y);
        for (int x = x0; x <= x1; ++x) *p++ = colour;
    }
}

void RasterCanvas::drawSegment(double x0, double y0, double x1, double y1, int halfWidth, uint32_t colour)
{
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const int first = clampedFloor(x0, m_width), last = clampedFloor(x1, m_width);
    // Ends in one column may have equal x, which would make the slope below a division by zero.
    if (first == last) {
        fillRect(first - halfWidth, clampedFloor(y0, m_height) - halfWidth, first + halfWidth,
                 clampedFloor(y1, m_height) + halfWidth, colour);
        return;
    }
    const double slope = (y1 - y0) / (x1 - x0);
    // Columns too far outside for halfWidth to reach the canvas are skipped, which bounds the loop
    // however long the segment is.
    const int from = std::max(first, -halfWidth - 1), to = std::min(last, m_width + halfWidth);
    for (int column = from; column <= to; ++column) {
        // The part of the segment within this column. From (2.5, 10) to (5.5, 16) the slope is 2:
        // column 2 spans y 10 to 11, column 3 spans 11 to 13, so neighbouring spans meet without
        // gaps.
        const double xa = std::max(x0, double(column)), xb = std::min(x1, double(column + 1));
        const double ya = y0 + (xa - x0) * slope, yb = y0 + (xb - x0) * slope;
        const int ra = clampedFloor(ya, m_height), rb = clampedFloor(yb, m_height);
        fillRect(column - halfWidth, std::min(ra, rb) - halfWidth, column + halfWidth,
                 std::max(ra, rb) + halfWidth, colour);
    }
}

// Keeps a reference to the sprite, which must outlive this object. The offsets fit only the stride
// the canvas has now; a reset to another width makes them stale.
PlacedSprite::PlacedSprite(const MarkerSprite &sprite, const RasterCanvas &canvas) : sprite(sprite)
{
    for (const MarkerSprite::Run &run : sprite.runs) {
        const qsizetype start = run.dy * canvas.stride() + run.dx;
        // A 4-pixel store would spill past so short a run.
        if (run.length < 4) {
            for (int i = 0; i < run.length; ++i) singles.push_back(start + i);
            continue;
        }
        for (int i = 0; i + 4 <= run.length; i += 4) quads.push_back(start + i);
        // The last store is moved back to end with the run: length 10 gives stores at 0, 4 and 6,
        // and pixels 6 and 7 just get the same colour twice.
        if (run.length % 4) quads.push_back(start + run.length - 4);
    }
    for (const MarkerSprite::RimPixel &pixel : sprite.rim)
        rim.push_back({pixel.dy * canvas.stride() + pixel.dx, pixel.premultiplied});
}

// Does no bounds checks; stampAll calls it only where inside() holds.
void RasterCanvas::stampCore(const PlacedSprite &placed, uint32_t *centre)
{
    const uint32_t colour = placed.sprite.colour;
#ifdef LUMETRA2_SSE2
    const __m128i four = _mm_set1_epi32(int(colour));
    for (qsizetype offset : placed.quads) _mm_storeu_si128(reinterpret_cast<__m128i *>(centre + offset), four);
#else
    for (qsizetype offset : placed.quads) std::fill_n(centre + offset, 4, colour);
#endif
    for (qsizetype offset : placed.singles) centre[offset] = colour;
}

void RasterCanvas::stampRim(const PlacedSprite &placed, uint32_t *centre)
{
    const uint32_t colour = placed.sprite.colour;
    for (const PlacedSprite::Rim &rim : placed.rim) {
        uint32_t *p = centre + rim.offset;
        // Skipping the core colour keeps one marker's rim from showing across its neighbour's
        // core.
        if (*p != colour) *p = blendOver(*p, rim.premultiplied);
    }
}

void RasterCanvas::stampAll(const PlacedSprite &placed, std::span<const uint32_t> pixels, int offset)
{
    const MarkerSprite &sprite = placed.sprite;
    for (uint32_t cell : pixels) {
        // The offset lets unsigned halves carry positions left of or above the canvas: 0x00020001
        // with offset 3 is x = -2, y = -1.
        const int x = int(cell & 0xffffu) - offset, y = int(cell >> 16) - offset;
        if (inside(sprite, x, y)) stampCore(placed, pixel(x, y));
    }
    for (uint32_t cell : pixels) {
        const int x = int(cell & 0xffffu) - offset, y = int(cell >> 16) - offset;
        if (inside(sprite, x, y)) stampRim(placed, pixel(x, y));
        else stampClipped(sprite, x, y);
    }
}

void RasterCanvas::drawOutlined(const RasterCanvas &marks, uint32_t outline)
{
    for (int y = 0; y < m_height; ++y) {
        const uint32_t *row = marks.m_bits + qsizetype(y) * marks.m_stride;
        for (int x = 0; x < m_width; ++x) {
            // A zero pixel is one that marks never touched.
            if (!row[x]) continue;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, m_height - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, m_width - 1); ++nx)
                    if ((marks.m_bits[qsizetype(ny) * marks.m_stride + nx] >> 24) != 255) *pixel(nx, ny) = outline;
        }
    }
    // A separate pass, because outlining a later pixel would overwrite neighbours already blended.
    for (int y = 0; y < m_height; ++y) {
        const uint32_t *row = marks.m_bits + qsizetype(y) * marks.m_stride;
        for (int x = 0; x < m_width; ++x)
            if (row[x]) *pixel(x, y) = blendOver(*pixel(x, y), row[x]);
    }
}

// Works from the sprite's own dx and dy, since a placed offset past a row's end would land in the
// next row.
void RasterCanvas::stampClipped(const MarkerSprite &sprite, int x, int y)
{
    for (const MarkerSprite::Run &run : sprite.runs) {
        const int py = y + run.dy;
        if (py < 0 || py >= m_height) continue;
        // Half-open range: x = 1, dx = -2, length 5 covers -1..3 and is cut to columns 0 to 3.
        const int from = std::max(x + run.dx, 0), to = std::min(x + run.dx + run.length, m_width);
        for (int px = from; px < to; ++px) *pixel(px, py) = sprite.colour;
    }
    for (const MarkerSprite::RimPixel &rim : sprite.rim) {
        const int px = x + rim.dx, py = y + rim.dy;
        if (px < 0 || py < 0 || px >= m_width || py >= m_height) continue;
        *pixel(px, py) = blendOver(*pixel(px, py), rim.premultiplied);
    }
}

}  // namespace graph
