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
 * when it shows.  Pictures are drawn at the device pixel ratio of the
 * application, sharp on a scaled screen. */
class PictureRing : public QComboBox {
    Q_OBJECT

public:
    PictureRing(PictureKind kind, QWidget *parent);

    void setColour(unsigned rgb);
    void prepareToShow();
    /* Its size shows the picture and the longest text; on a small screen it
     * may be narrowed to the picture and a few letters. */
    QSize minimumSizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void drawPicturesIfStale();

    PictureKind kind_;
    unsigned rgb_ = 0;
    bool stale_ = true;
};

#endif
