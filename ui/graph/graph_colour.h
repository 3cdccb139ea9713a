// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_colour.h - a trace's colour as the graph paints it.
 *
 * The viewer and the toolkit's face give colours as 0xRRGGBB.  Qt's colours
 * and the canvas' premultiplied ARGB pixels also carry an alpha byte; for an
 * opaque colour that byte is all the conversion there is, since an opaque
 * pixel premultiplies to itself.
 */
#ifndef LUMETRA2_GRAPH_COLOUR_H
#define LUMETRA2_GRAPH_COLOUR_H

#include <QRgb>

namespace graph {

constexpr QRgb opaque(unsigned rgb) { return 0xff000000u | (rgb & 0xffffffu); }

}  // namespace graph

#endif
