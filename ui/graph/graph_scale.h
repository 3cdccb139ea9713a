// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_scale.h - the coordinates the graph's axes hold, so that a view of
 * any finite samples, from 1e-300 to the largest double, stays finite and
 * exact in QCustomPlot, whose ranges must lie within +-1e250 and span more
 * than 1e-280, and whose logarithmic axes divide one end by the other.
 *
 *   - A linear axis holds value * 2^-exponent.  The exponent is 0 for views
 *     of ordinary magnitudes (then coordinates are the values themselves);
 *     beyond those it is the view's own binary exponent, so the coordinates
 *     are about 1.  Scaling by a power of two is exact, and the view's ends,
 *     its span and its margins, taken in coordinates, never overflow, even
 *     where the values they stand for lie past the largest double.
 *   - A logarithmic axis holds log10(value) on a linear QCustomPlot axis; its
 *     ticks are graph_ticker.h's DecadeTicker.
 *
 * Everything that turns values into pixels or pixels into values goes
 * through an AxisScale; ranges are set through setView, which picks the
 * exponent anew.
 */
#ifndef LUMETRA2_GRAPH_SCALE_H
#define LUMETRA2_GRAPH_SCALE_H

#include <qcustomplot.h>

#include <cmath>
#include <limits>

namespace graph {

/* How an axis turns values into its coordinates and back. */
struct AxisScale {
    bool log = false;
    int exponent = 0;  /* linear: coordinate = value * 2^-exponent */
    double factor = 1; /* 2^-exponent */

    static AxisScale of(const QCPAxis *axis);
    /* NaN for a value at or below zero on a logarithmic axis. */
    double coord(double value) const
    {
        return log ? (value > 0 ? std::log10(value) : std::numeric_limits<double>::quiet_NaN()) : value * factor;
    }
    /* Infinite for a coordinate past the largest double. */
    double value(double coord) const { return log ? std::pow(10.0, coord) : std::ldexp(coord, exponent); }
    /* The value a span of coordinates stands for (a linear axis only). */
    double span(double coords) const { return std::ldexp(coords, exponent); }
};

/* What an axis shows: its range of coordinates at an exponent. */
struct AxisView {
    QCPRange coords;
    int exponent = 0;
    bool operator==(const AxisView &other) const
    {
        return coords == other.coords && exponent == other.exponent;
    }
};

AxisView viewOf(const QCPAxis *axis);
/* Shows the view, at the exponent that keeps its coordinates ordinary. */
void setView(QCPAxis *axis, const AxisView &view);
/* A linear view from lower to upper (finite, lower < upper). */
AxisView linearView(double lower, double upper);
/* Whether a view stays within what zoom and pan may reach: on a linear axis
 * ends within +-2^1026 (about four times the largest double, room for the
 * full view's margins around samples at +-DBL_MAX); on a logarithmic one
 * within 400 decades of 1. */
bool withinReach(const AxisView &view, bool log);
/* The view moved back inside the reach, keeping its span, when that fits. */
AxisView movedWithinReach(const AxisView &view, bool log);

/* Switches what an axis' coordinates are; the caller sets a new view. */
void setLogCoordinates(QCPAxis *axis, bool log);

inline double pixelOf(const QCPAxis *axis, const AxisScale &scale, double value)
{
    return axis->coordToPixel(scale.coord(value));
}

inline double valueAt(const QCPAxis *axis, const AxisScale &scale, double pixel)
{
    return scale.value(axis->pixelToCoord(pixel));
}

/* How much value one pixel is worth near a pixel of the axis. */
double valuePerPixel(const QCPAxis *axis, const AxisScale &scale, double pixel);

}  // namespace graph

#endif
