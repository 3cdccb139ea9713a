// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * style_pictures.cpp - the ring items' pictures.  Each is painted at the
 * application's device pixel ratio, so it stays sharp on a scaled screen.
 * The plot-style picture is a tiny graph of five samples drawn the way the
 * style draws them; the graph engine draws real traces in graph_render.cpp.
 */
#include "style_pictures.h"

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPixmap>

#include "graph_marker.h"
#include "graph_render.h"

namespace {

const QSize kPlotSize(36, 16), kPointSize(18, 18), kLineSize(36, 12);

/* Five samples as fractions of the picture's height from its top; the
 * zero line of the from-zero styles runs across the middle. */
const double kSamples[5] = {0.7, 0.25, 0.5, 0.15, 0.4};
const double kSignedSamples[5] = {0.2, 0.75, 0.35, 0.85, 0.3};

QPointF samplePoint(QSize size, int i, const double *samples)
{
    return QPointF(3.5 + i * (size.width() - 7) / 4.0, 1.5 + samples[i] * (size.height() - 3));
}

void paintLine(QPainter &p, QSize size, bool step, double width, QColor colour)
{
    QPolygonF line;
    for (int i = 0; i < 5; ++i) {
        const QPointF point = samplePoint(size, i, kSamples);
        if (step && i > 0) line << QPointF(point.x(), line.last().y());
        line << point;
    }
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawPolyline(line);
}

void paintBars(QPainter &p, QSize size, bool vertical, bool fromZero, QColor colour)
{
    const double *samples = fromZero ? kSignedSamples : kSamples;
    for (int i = 0; i < 5; ++i) {
        const double at = samples[i], base = fromZero ? 0.5 : 1.0;
        if (vertical) {
            const double x = 1 + i * (size.width() - 2) / 5.0, w = (size.width() - 2) / 5.0;
            p.fillRect(QRectF(x, at * size.height(), w, (base - at) * size.height()).normalized(), colour);
        } else {
            /* Sideways: the samples run down, their values go out from the left (or the middle). */
            const double y = 1 + i * (size.height() - 2) / 5.0, h = (size.height() - 2) / 5.0;
            const double value = fromZero ? 1 - at : 1 - at * 0.9, start = fromZero ? 0.5 : 0.0;
            const QRectF bar(start * size.width(), y, (value - start) * size.width(), h);
            p.fillRect(bar.normalized(), colour);
        }
    }
}

void paintMarks(QPainter &p, QSize size, QColor colour)
{
    for (int i = 0; i < 5; ++i) {
        const QPointF at = samplePoint(size, i, kSamples);
        const QPointF centre(std::floor(at.x()) + 0.5, std::floor(at.y()) + 0.5);
        graph::paintMarker(p, POINT_SOLID_CIRCLE, centre, colour, graph::MarkSize::Crowded);
    }
}

void paintPlotStyle(QPainter &p, int code, QColor colour)
{
    const QSize size = kPlotSize;
    switch (code) {
    case PLOT_THIN_LINE: paintLine(p, size, false, 1, colour); break;
    case PLOT_CONNECTED_POINTS: paintLine(p, size, false, 1, colour); paintMarks(p, size, colour); break;
    case PLOT_SCATTER: paintMarks(p, size, colour); break;
    case PLOT_THICK_LINE: paintLine(p, size, false, 3, colour); break;
    case PLOT_VERTICAL_BARS: paintBars(p, size, true, false, colour); break;
    case PLOT_HORIZONTAL_BARS: paintBars(p, size, false, false, colour); break;
    case PLOT_THICK_STEP: paintLine(p, size, true, 3, colour); break;
    case PLOT_THIN_STEP: paintLine(p, size, true, 1, colour); break;
    case PLOT_VERTICAL_BARS_FROM_ZERO: paintBars(p, size, true, true, colour); break;
    case PLOT_HORIZONTAL_BARS_FROM_ZERO: paintBars(p, size, false, true, colour); break;
    default: break;
    }
}

/* The mark as the graph draws it, each pixel doubled, so that the dotted
 * marks' dot and the small marks' size show. */
void paintPointStyle(QPainter &p, int code, QColor colour)
{
    QImage mark(kPointSize / 2, QImage::Format_ARGB32_Premultiplied);
    mark.fill(Qt::transparent);
    QPainter markPainter(&mark);
    graph::paintMarker(markPainter, code, QPointF(mark.width() / 2.0, mark.height() / 2.0), colour);
    markPainter.end();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(QPoint(0, 0), kPointSize), mark);
}

/* The pattern of a thin line, twice as thick so it reads at a glance. */
void paintLineStyle(QPainter &p, int code, QColor colour)
{
    QPen pen = graph::tracePen(graph::TraceStyle{PLOT_THIN_LINE, POINT_NONE, code, 0});
    pen.setColor(colour);
    pen.setWidthF(2);
    if (pen.style() == Qt::CustomDashLine) {
        QList<qreal> half = pen.dashPattern();
        for (qreal &length : half) length /= 2;  /* in pen widths: the same pixels as the graph's */
        pen.setDashPattern(half);
    }
    p.setPen(pen);
    const double middle = kLineSize.height() / 2.0;
    p.drawLine(QPointF(1, middle), QPointF(kLineSize.width() - 1, middle));
}

}  // namespace

QSize pictureSize(PictureKind kind)
{
    switch (kind) {
    case PictureKind::PlotStyle: return kPlotSize;
    case PictureKind::PointStyle: return kPointSize;
    case PictureKind::LineStyle: return kLineSize;
    case PictureKind::None: break;
    }
    return QSize();
}

QIcon stylePicture(PictureKind kind, int code, unsigned rgb)
{
    const QSize size = pictureSize(kind);
    if (size.isEmpty()) return QIcon();
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour(QRgb(0xff000000u | rgb));
    if (kind == PictureKind::PlotStyle) paintPlotStyle(p, code, colour);
    else if (kind == PictureKind::PointStyle) paintPointStyle(p, code, colour);
    else paintLineStyle(p, code, colour);
    p.end();
    return QIcon(pixmap);
}

void setRingPictures(QComboBox *ring, PictureKind kind, unsigned rgb)
{
    ring->setIconSize(pictureSize(kind));
    for (int i = 0; i < ring->count(); ++i)
        ring->setItemIcon(i, stylePicture(kind, ring->itemData(i).toInt(), rgb));
}
