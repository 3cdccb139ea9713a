// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_outline.h - what keeps every trace visible on any background.  A
 * trace's colour stays the one it was given; where its contrast ratio against
 * the graph's background (WCAG's, from relative luminance) is below 3:1, its
 * marks get a thin outline in the text colour, a pixel wide, underneath
 * them: a dense line's spans and the bars are drawn once more a pixel wider
 * on each side, a line that QPainter draws is ringed round the pixels it
 * drew (graph_render.cpp), and markers get a one-pixel rim (graph_marker.h).
 * The legend's icons and the readout's ring follow the same rule, with
 * outlinePen, so a trace looks alike wherever it is shown.
 *
 * The rule holds on every palette, the default light one too: yellow, cyan
 * and green on white get a dark rim.  TraceBackdrop::outlineFor is where the
 * rule is decided; graph_palette.h says what the background and the outline
 * colour are.
 */
#ifndef LUMETRA2_GRAPH_OUTLINE_H
#define LUMETRA2_GRAPH_OUTLINE_H

#include <QPen>
#include <QRgb>

class QCustomPlot;
class QCPItemEllipse;

namespace graph {

/* The least contrast ratio at which a mark stands out without an outline. */
constexpr double LeastContrast = 3.0;

/* WCAG's relative luminance of an sRGB colour, 0 (black) to 1 (white). */
double relativeLuminance(QRgb colour);
/* (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white. */
double contrastRatio(QRgb a, QRgb b);

/* What trace marks are drawn on; the default is Qt's default light palette's. */
struct TraceBackdrop {
    QRgb background = 0xffffffffu;
    QRgb outline = 0xff000000u;
    /* The opaque outline colour for marks of rgb (0xRRGGBB), or 0 when they
     * stand out from the background as they are. */
    QRgb outlineFor(unsigned rgb) const;
};

/* A pen a pixel wider on each side than pen, in colour, with the same
 * dashes (a pattern is counted in pen widths, so it is scaled to keep the
 * dashes' lengths). */
QPen outlinePen(const QPen &pen, QColor colour);

/* An ellipse item that, drawn in a pen whose colour would not stand out on
 * its graph's background, draws the outline under it: the readout's ring. */
QCPItemEllipse *newOutlinedEllipse(QCustomPlot *plot);

}  // namespace graph

#endif
