// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_outline.cpp - the outline rule (graph_outline.h): contrast, the
 * outline's pen, and the outlined ellipse of the readout.  The trace drawing
 * (graph_render.cpp), the marker sprites (graph_marker.cpp) and the legend
 * icons (graph_trace.cpp) ask TraceBackdrop::outlineFor.
 */
#include "graph_outline.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

#include "graph_palette.h"

namespace graph {

namespace {

/* An sRGB channel (0-255) as linear light. */
double linearChannel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

class OutlinedEllipse : public QCPItemEllipse {
public:
    using QCPItemEllipse::QCPItemEllipse;

protected:
    void draw(QCPPainter *painter) override
    {
        const QPen own = pen();
        const QRgb outline = traceBackdrop(parentPlot()).outlineFor(own.color().rgb());
        if (outline) {
            setPen(outlinePen(own, QColor(outline)));
            QCPItemEllipse::draw(painter);
            setPen(own);
        }
        QCPItemEllipse::draw(painter);
    }
};

}  // namespace

double relativeLuminance(QRgb colour)
{
    return 0.2126 * linearChannel(qRed(colour)) + 0.7152 * linearChannel(qGreen(colour)) +
           0.0722 * linearChannel(qBlue(colour));
}

double contrastRatio(QRgb a, QRgb b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QRgb TraceBackdrop::outlineFor(unsigned rgb) const
{
    return contrastRatio(rgb, background) < LeastContrast ? (outline | 0xff000000u) : 0;
}

/* Dashes are counted in pen widths.  The outline's square caps reach half
 * its width past each end of its dashes, so its dashes are shortened by a
 * width less two pixels and start half the line's width later: each then
 * covers its dash of the line and a pixel more at either end. */
QPen outlinePen(const QPen &pen, QColor colour)
{
    const qreal width = std::max<qreal>(pen.widthF(), 1), wider = width + 2;
    QPen outline(pen);
    outline.setColor(colour);
    outline.setWidthF(wider);
    if (pen.style() == Qt::SolidLine || pen.style() == Qt::NoPen) return outline;
    const QList<qreal> dashes = pen.dashPattern();
    QList<qreal> pattern;
    qreal period = 0;
    for (qsizetype i = 0; i + 1 < dashes.size(); i += 2) {
        const qreal dash = std::max<qreal>((dashes[i] - 1) * width, 0.01), space = dashes[i + 1] * width;
        pattern << dash / wider << (dashes[i] * width + space - dash) / wider;
        period += (dashes[i] + dashes[i + 1]) * width;
    }
    outline.setCapStyle(Qt::SquareCap);
    outline.setDashPattern(pattern);
    const qreal start = std::fmod(pen.dashOffset() * width - width / 2 + period, period);
    outline.setDashOffset(start / wider);
    return outline;
}

QCPItemEllipse *newOutlinedEllipse(QCustomPlot *plot) { return new OutlinedEllipse(plot); }

}  // namespace graph
