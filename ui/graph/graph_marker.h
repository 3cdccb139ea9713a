// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_marker.h - the 25 point styles: how each mark is painted, and the
 * sprite a mark becomes so that the trace drawing can stamp it thousands of
 * times without asking QPainter again.
 *
 * A sprite is painted once per point style and colour (antialiased, by the
 * same routine the legend uses) and split into the runs of pixels fully in
 * the colour, which are written without blending, and the few rim pixels,
 * which are blended.  A mark in a colour that would not stand out from the
 * background gets a one-pixel rim in an outline colour (graph_outline.h):
 * those pixels are rim pixels too, so they never cover the core of a
 * neighbouring mark of the same trace.
 */
#ifndef LUMETRA2_GRAPH_MARKER_H
#define LUMETRA2_GRAPH_MARKER_H

#include <QPainter>
#include <QPointF>

#include <cstdint>
#include <vector>

#include "style_codes.h"

namespace graph {

/* Normal marks span 7 pixels (the small ones 5); crowded marks, for traces
 * whose marks merge into a band anyway, a size smaller: 5 (and 3). */
enum class MarkSize { Normal, Crowded };

/* Paints the mark of point style code centred on centre (pixel centres are
 * at .5) in colour, with a one-pixel rim in outline when that is valid; does
 * nothing for "No point", unknown codes and a centre that is not finite. */
void paintMarker(QPainter &painter, int code, QPointF centre, QColor colour, MarkSize size = MarkSize::Normal,
                 QColor outline = QColor());

struct MarkerSprite {
    struct Run { int8_t dy, dx, length; };
    struct RimPixel { int8_t dy, dx; uint32_t premultiplied; };
    std::vector<Run> runs;         /* opaque, in the colour */
    std::vector<RimPixel> rim;     /* partly covered or in the outline colour, premultiplied */
    uint32_t colour = 0;           /* opaque premultiplied ARGB */
    int reach = 0;                 /* every pixel lies within +-reach of the centre */
    bool empty() const { return runs.empty() && rim.empty(); }
};

/* The sprite of point style code in colour rgb (0xRRGGBB), with a rim in the
 * opaque colour outline unless that is 0; cached, so the reference stays
 * valid for the life of the program. */
const MarkerSprite &markerSprite(int code, unsigned rgb, MarkSize size = MarkSize::Normal, QRgb outline = 0);

}  // namespace graph

#endif
