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
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

#include "graph_colour.h"
#include "graph_marker.h"
#include "graph_render.h"

namespace {

const QSize kPlotSize(36, 16), kPointSize(18, 18), kLineSize(36, 12);
/* The least a narrowed ring shows of its text. */
const int kLettersAtLeast = 4;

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

/* The marks of a point-style ring's items side by side, each in its own
 * cell of half the picture's size, drawn as the graph draws them. */
QImage paintMarkCells(const QComboBox *ring, QColor colour, qreal ratio)
{
    const QSize cell = kPointSize / 2;
    QImage marks(QSize(cell.width() * ring->count(), cell.height()) * ratio, QImage::Format_ARGB32_Premultiplied);
    marks.setDevicePixelRatio(ratio);
    marks.fill(Qt::transparent);
    QPainter p(&marks);
    for (int i = 0; i < ring->count(); ++i) {
        const QRect at(QPoint(i * cell.width(), 0), cell);
        p.setClipRect(at);
        graph::paintMarker(p, ring->itemData(i).toInt(), QRectF(at).center(), colour);
    }
    return marks;
}

/* A point style's picture: its mark with each pixel doubled, so that the
 * dotted marks' dot and the small marks' size show. */
void paintPointStyle(QPainter &p, const QImage &marks, int item)
{
    const QSize cell = kPointSize / 2;
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const qreal ratio = marks.devicePixelRatio();
    const QRectF source(QPointF(item * cell.width(), 0) * ratio, QSizeF(cell) * ratio);
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(kPointSize)), marks, source);
}

/* Every item's picture, side by side in one pixmap drawn with one painter
 * (cell i at x = i * the picture's width in device pixels), at the
 * application's device pixel ratio. */
QPixmap paintPictureSheet(const QComboBox *ring, PictureKind kind, QColor colour, QSize cell)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QImage marks = kind == PictureKind::PointStyle ? paintMarkCells(ring, colour, ratio) : QImage();
    QPixmap sheet(cell.width() * ring->count(), cell.height());
    sheet.setDevicePixelRatio(ratio);
    sheet.fill(Qt::transparent);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize size = pictureSize(kind);
    for (int i = 0; i < ring->count(); ++i) {
        p.save();
        p.translate(i * cell.width() / ratio, 0);
        p.setClipRect(QRect(QPoint(0, 0), size));
        const int code = ring->itemData(i).toInt();
        if (kind == PictureKind::PlotStyle) paintPlotStyle(p, code, colour);
        else if (kind == PictureKind::PointStyle) paintPointStyle(p, marks, i);
        else paintLineStyle(p, code, colour);
        p.restore();
    }
    return sheet;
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

PictureRing::PictureRing(PictureKind kind, QWidget *parent) : QComboBox(parent), kind_(kind) {}

void PictureRing::setColour(unsigned rgb)
{
    rgb_ = rgb & 0xFFFFFF;
    stale_ = true;
    if (isVisible())
        drawPicturesIfStale();
}

QSize PictureRing::minimumSizeHint() const
{
    const QSize whole = QComboBox::minimumSizeHint();
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const int content = iconSize().width() + 4 + fontMetrics().averageCharWidth() * kLettersAtLeast;
    const QSize narrow = style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(content, whole.height()), this);
    return QSize(std::min(whole.width(), narrow.width()), whole.height());
}

/* The ring's width counts its pictures: it takes them before its first size. */
void PictureRing::prepareToShow()
{
    setIconSize(pictureSize(kind_));
    drawPicturesIfStale();
}

/* Also for a window shown without its first placement (a caller's own show()). */
void PictureRing::showEvent(QShowEvent *event)
{
    prepareToShow();
    QComboBox::showEvent(event);
}

void PictureRing::drawPicturesIfStale()
{
    if (!stale_)
        return;
    stale_ = false;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    const QSize cell = pictureSize(kind_) * ratio;
    const QPixmap sheet = paintPictureSheet(this, kind_, QColor(graph::opaque(rgb_)), cell);
    for (int i = 0; i < count(); ++i)
        setItemIcon(i, QIcon(sheet.copy(QRect(QPoint(i * cell.width(), 0), cell))));
}
