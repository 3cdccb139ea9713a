// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_axis_labels.cpp - the axis painter that draws the labels at the
 * view's ends.  QCustomPlot hands its painter the ticks' pixels and labels
 * at each redraw and asks it to place each label; this one moves a label
 * that would stick out of the widget back in before QCustomPlot places it
 * (QCustomPlot would leave it out), and leaves out such a label only when,
 * moved, it would touch its neighbour.  The painter is QCustomPlot's own
 * class, reached through the axis' protected member: QCustomPlot has no
 * setter for it.  Start at drawLabelsWhole.
 */
#include "graph_axis_labels.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

#include "graph_scale.h"

namespace graph {

namespace {

/* Space kept between a moved label and its neighbour, in lines of the
 * label font. */
const double LeastGapInLines = 0.15;

/* The axis' painter, which QCPAxis keeps protected and makes itself. */
struct PainterMember : QCPAxis {
    static QCPAxisPainterPrivate *QCPAxis::*member() { return &PainterMember::mAxisPainter; }
};

class WholeLabelPainter : public QCPAxisPainterPrivate {
public:
    WholeLabelPainter(QCustomPlot *plot, const QCPAxis *axis, const QCPAxisPainterPrivate &old)
        : QCPAxisPainterPrivate(plot), m_axis(axis)
    {
        takeSettings(old);
    }

    void draw(QCPPainter *painter) override
    {
        abbreviateDecimalPowers = AxisScale::of(m_axis).log;
        leaveOutCrowdedEnds();
        QCPAxisPainterPrivate::draw(painter);
    }

    int size() override
    {
        abbreviateDecimalPowers = AxisScale::of(m_axis).log;
        return QCPAxisPainterPrivate::size();
    }

protected:
    /* Labels are kept drawn by their text: the way powers are written is
     * part of what they look like. */
    QByteArray generateLabelParameterHash() const override
    {
        return QCPAxisPainterPrivate::generateLabelParameterHash() + (abbreviateDecimalPowers ? "p" : "");
    }

    void placeTickLabel(QCPPainter *painter, double position, int distanceToAxis, const QString &text,
                        QSize *tickLabelsSize) override
    {
        QCPAxisPainterPrivate::placeTickLabel(painter, movedIn(position, text), distanceToAxis, text, tickLabelsSize);
    }

private:
    /* The settings QCPAxis' setters wrote into the painter it made; the rest
     * it writes before each use. */
    void takeSettings(const QCPAxisPainterPrivate &old)
    {
        type = old.type;
        basePen = old.basePen;
        lowerEnding = old.lowerEnding;
        upperEnding = old.upperEnding;
        labelPadding = old.labelPadding;
        labelFont = old.labelFont;
        labelColor = old.labelColor;
        label = old.label;
        tickLabelPadding = old.tickLabelPadding;
        tickLabelRotation = old.tickLabelRotation;
        tickLabelSide = old.tickLabelSide;
        substituteExponent = old.substituteExponent;
        numberMultiplyCross = old.numberMultiplyCross;
        tickLengthIn = old.tickLengthIn;
        tickLengthOut = old.tickLengthOut;
        subTickLengthIn = old.subTickLengthIn;
        subTickLengthOut = old.subTickLengthOut;
        tickPen = old.tickPen;
        subTickPen = old.subTickPen;
        tickLabelFont = old.tickLabelFont;
        tickLabelColor = old.tickLabelColor;
        offset = old.offset;
        abbreviateDecimalPowers = old.abbreviateDecimalPowers;
        reversedEndings = old.reversedEndings;
    }

    bool horizontal() const { return QCPAxis::orientation(type) == Qt::Horizontal; }

    /* Half the label's extent along the axis. */
    double halfLength(const QString &text) const
    {
        const QRect bounds = getTickLabelData(tickLabelFont, text).rotatedTotalBounds;
        return (horizontal() ? bounds.width() : bounds.height()) / 2.0;
    }

    /* The position that keeps the whole label inside the widget; the same
     * for a label that fits, and for one whose tick lies outside the axis
     * (it is not this axis' to draw). */
    double movedIn(double position, const QString &text) const
    {
        if (text.isEmpty() || tickLabelSide != QCPAxis::lsOutside) return position;
        const double along0 = horizontal() ? axisRect.left() : axisRect.top();
        const double along1 = horizontal() ? axisRect.right() : axisRect.bottom();
        if (position < along0 - 1 || position > along1 + 1) return position;
        const double first = horizontal() ? viewportRect.left() : viewportRect.top();
        const double last = horizontal() ? viewportRect.right() : viewportRect.bottom();
        const double half = halfLength(text);
        /* QCustomPlot leaves out a label that reaches past `last` by any fraction. */
        const double low = std::ceil(first + half), high = std::floor(last - half);
        return low > high ? position : std::clamp(position, low, high);
    }

    /* A label moved in so far that it would touch the next one is left out. */
    void leaveOutCrowdedEnds()
    {
        const double gap = QFontMetricsF(tickLabelFont).height() * LeastGapInLines;
        const qsizetype count = std::min(tickPositions.size(), tickLabels.size());
        for (qsizetype i = 0; i < count; ++i) {
            const double moved = movedIn(tickPositions[i], tickLabels[i]);
            if (moved == tickPositions[i]) continue;
            const double half = halfLength(tickLabels[i]);
            for (qsizetype j : {i - 1, i + 1}) {
                if (j < 0 || j >= count || tickLabels[j].isEmpty()) continue;
                if (std::abs(moved - tickPositions[j]) < half + halfLength(tickLabels[j]) + gap) tickLabels[i].clear();
            }
        }
    }

    const QCPAxis *m_axis;
};

}  // namespace

void drawLabelsWhole(QCPAxis *axis)
{
    QCPAxisPainterPrivate *&painter = axis->*PainterMember::member();
    QCPAxisPainterPrivate *replaced = painter;
    painter = new WholeLabelPainter(axis->parentPlot(), axis, *replaced);
    delete replaced;
}

}  // namespace graph
