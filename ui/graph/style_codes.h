// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * style_codes.h - the codes a trace is drawn with: 10 plot styles, 25 point
 * styles, 5 line styles.  The graph engine draws them; the toolkit's face
 * (toolkit.h) hands them on to the viewer, so this is the one place they are
 * numbered.  Plain C++, no Qt: the viewer sees it too.
 */
#ifndef LUMETRA2_STYLE_CODES_H
#define LUMETRA2_STYLE_CODES_H

enum PlotStyleCode {
    PLOT_THIN_LINE,                 /* 1-px line through the samples, no markers */
    PLOT_CONNECTED_POINTS,          /* 1-px line and a marker at every sample */
    PLOT_SCATTER,                   /* a marker at every sample */
    PLOT_THICK_LINE,                /* 3-px line */
    PLOT_VERTICAL_BARS,             /* bars up from the bottom of the plot */
    PLOT_HORIZONTAL_BARS,           /* bars out from the left of the plot */
    PLOT_THICK_STEP,                /* 3-px step line */
    PLOT_THIN_STEP,                 /* 1-px step line */
    PLOT_VERTICAL_BARS_FROM_ZERO,   /* bars from y = 0 */
    PLOT_HORIZONTAL_BARS_FROM_ZERO, /* bars from x = 0 */
    PLOT_STYLE_COUNT
};

/* Point styles 0..24 are listed with their marks in graph_marker.cpp; these
 * two are named because code refers to them. */
enum PointStyleCode { POINT_SOLID_CIRCLE = 12, POINT_NONE = 24, POINT_STYLE_COUNT = 25 };

enum LineStyleCode { LINE_SOLID, LINE_DASH, LINE_DOT, LINE_DASH_DOT, LINE_DASH_DOT_DOT, LINE_STYLE_COUNT };

/* A trace with any other code is refused, never drawn as something else. */
constexpr bool Is_known_style(int plot, int point, int line)
{
    return plot >= 0 && plot < PLOT_STYLE_COUNT && point >= 0 && point < POINT_STYLE_COUNT && line >= 0
        && line < LINE_STYLE_COUNT;
}

#endif
