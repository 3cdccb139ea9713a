// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_tick_spacing.h - what every ticker of the graph's axes measures its
 * ticks by: the axis' length in pixels and the room its labels need between
 * two ticks.
 *
 * QCustomPlot makes the ticks before it lays the axes out, so they are made
 * for the length an axis had at the last layout.  Each ticker notes the
 * length it measured (measureAxis), and the graph control lays out once more
 * when an axis' length has changed since (madeForOtherLength): after the
 * first layout and after a resize, linear, logarithmic and time axes alike.
 */
#ifndef LUMETRA2_GRAPH_TICK_SPACING_H
#define LUMETRA2_GRAPH_TICK_SPACING_H

#include <qcustomplot.h>

namespace graph {

class MeasuredTicker : public QCPAxisTicker {
public:
    explicit MeasuredTicker(const QCPAxis *axis) : m_axis(axis) {}
    /* The axis' length now; before the first layout, a usual one. */
    double axisPixels() const;
    /* Whether the ticks were made for a length that differs from the axis'
     * length now by more than `tolerance` of it. */
    bool madeForOtherLength(double tolerance) const;

protected:
    /* The axis' length, noted as the one the ticks are being made for. */
    double measureAxis();
    /* Pixels two neighbouring ticks need between them: on a horizontal
     * axis, labels `labelWidth` wide and a gap, and never less than a few
     * lines of the label font; on a vertical one, where labels stand one
     * above the other, a few lines whatever their width. */
    double spacingFor(double labelWidth) const;
    double textWidth(const QString &text) const;

    const QCPAxis *m_axis;

private:
    double m_pixelsUsed = 0;
};

}  // namespace graph

#endif
