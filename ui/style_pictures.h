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

#include <QComboBox>
#include <QSize>

/* What a ring's item values are codes of; None: the ring shows no pictures. */
enum class PictureKind { None, PlotStyle, PointStyle, LineStyle };

QSize pictureSize(PictureKind kind);

/* A ring whose items show the pictures of their values in one colour.
 * A window that is never opened draws none: the pictures, and the picture
 * size (which makes the ring build its list), wait for prepareToShow, which
 * the window calls before its first size is worked out.  A new colour while
 * the ring is hidden only marks the pictures stale; they are drawn again
 * when it shows. */
class PictureRing : public QComboBox {
    Q_OBJECT

public:
    PictureRing(PictureKind kind, QWidget *parent);

    void setColour(unsigned rgb);
    void prepareToShow();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void drawPicturesIfStale();

    PictureKind kind_;
    unsigned rgb_ = 0;
    bool stale_ = true;
};

#endif
