// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * style_pictures.h - the small pictures that a style ring shows beside each
 * item's text: the plot style as a tiny graph, the point style's mark at
 * twice its size (so that its dot shows), the line style's dash pattern.
 * They are drawn with the graph engine's own marks and pens, in the colour
 * of the row the ring is on.
 */
#ifndef LUMETRA2_STYLE_PICTURES_H
#define LUMETRA2_STYLE_PICTURES_H

#include <QIcon>
#include <QSize>

class QComboBox;

/* What a ring's item values are codes of; None: the ring shows no pictures. */
enum class PictureKind { None, PlotStyle, PointStyle, LineStyle };

/* The picture of style `code` in colour rgb (0xRRGGBB), at the size of its kind. */
QIcon stylePicture(PictureKind kind, int code, unsigned rgb);
QSize pictureSize(PictureKind kind);

/* Gives every item of a ring the picture of its value in colour rgb. */
void setRingPictures(QComboBox *ring, PictureKind kind, unsigned rgb);

#endif
