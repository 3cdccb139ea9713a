// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_tick_spacing.cpp - the axis length and the label spacing that the
 * linear, logarithmic and time tickers share.  The constants are in lines
 * of the label font, so that the spacing follows the font.
 */
#include "graph_tick_spacing.h"

#include <algorithm>
#include <cmath>

namespace graph {

namespace {

/* Before the first layout the axis has no length yet. */
const double AxisPixelsBeforeLayout = 400;
/* Room between ticks, in lines of the label font: the least on a horizontal
 * axis and the gap after a label there, and the whole spacing on a vertical
 * one (labels stand one above the other there, so their width does not
 * matter). */
const double LeastHorizontalSpacing = 4.5;
const double GapAfterLabel = 1.5;
const double VerticalSpacing = 3.0;

}  // namespace

double MeasuredTicker::axisPixels() const
{
    const QCPAxisRect *rect = m_axis->axisRect();
    const double pixels = m_axis->orientation() == Qt::Horizontal ? rect->width() : rect->height();
    return pixels >= 10 ? pixels : AxisPixelsBeforeLayout;
}

bool MeasuredTicker::madeForOtherLength(double tolerance) const
{
    const double now = axisPixels();
    return std::abs(m_pixelsUsed - now) > tolerance * now;
}

double MeasuredTicker::measureAxis()
{
    return m_pixelsUsed = axisPixels();
}

double MeasuredTicker::spacingFor(double labelWidth) const
{
    const double line = QFontMetricsF(m_axis->tickLabelFont()).height();
    if (m_axis->orientation() == Qt::Vertical) return line * VerticalSpacing;
    return std::max(labelWidth + line * GapAfterLabel, line * LeastHorizontalSpacing);
}

double MeasuredTicker::textWidth(const QString &text) const
{
    return QFontMetricsF(m_axis->tickLabelFont()).horizontalAdvance(text);
}

}  // namespace graph
