// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_marker.h - the 25 point styles: how each mark is painted, and the
 * sprite a mark becomes so that the trace drawing can stamp it thousands of
 * times without asking QPainter again.
 *
 * A sprite is painted once per point style and colour (antialiased, by the
 * same routine the legend uses) and split into the runs of fully covered
 * pixels, which are written without blending, and the few rim pixels, which
 * are blended.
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
 * at .5) in colour; does nothing for "No point", unknown codes and a centre
 * that is not finite. */
void paintMarker(QPainter &painter, int code, QPointF centre, QColor colour, MarkSize size = MarkSize::Normal);

struct MarkerSprite {
    struct Run { int8_t dy, dx, length; };
    struct RimPixel { int8_t dy, dx; uint32_t premultiplied; };
    std::vector<Run> runs;         /* opaque, in the colour */
    std::vector<RimPixel> rim;     /* partly covered, premultiplied */
    uint32_t colour = 0;           /* opaque premultiplied ARGB */
    int reach = 0;                 /* every pixel lies within +-reach of the centre */
    bool empty() const { return runs.empty() && rim.empty(); }
};

/* The sprite of point style code in colour rgb (0xRRGGBB); cached, so the
 * reference stays valid for the life of the program. */
const MarkerSprite &markerSprite(int code, unsigned rgb, MarkSize size = MarkSize::Normal);

}  // namespace graph

#endif
