// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_scale.cpp - an axis' coordinates: the exponent of a linear axis and
 * whether it is logarithmic are kept as properties of the QCPAxis, so that
 * every part of the graph engine reads them from the axis it already has.
 */
#include "graph_scale.h"

#include <algorithm>

namespace graph {

namespace {

const char *const ExponentProperty = "lumetra2Exponent";
const char *const LogProperty = "lumetra2Log";
/* Views whose largest end lies within 2^+-OrdinaryExponent keep exponent 0:
 * their coordinates, spans and margins are well inside QCustomPlot's limits. */
const int OrdinaryExponent = 600;
/* Beyond, the exponent follows the view's; it stays where 2^-exponent is a
 * double (subnormal values come out as coordinates of about 2^-74). */
const int LeastExponent = -1000, GreatestExponent = 1040;
/* How far zoom and pan may take a view (see withinReach). */
const int ReachExponent = 1026;
const double ReachDecades = 400;

double largestEnd(const QCPRange &r) { return std::max(std::abs(r.lower), std::abs(r.upper)); }

/* The largest coordinate within reach at an exponent; infinite when every
 * double is. */
double reachInCoords(int exponent)
{
    const int power = ReachExponent - exponent;
    return power > 1023 ? std::numeric_limits<double>::infinity() : std::ldexp(1.0, power);
}

}  // namespace

AxisScale AxisScale::of(const QCPAxis *axis)
{
    AxisScale scale;
    scale.log = axis->property(LogProperty).toBool();
    scale.exponent = scale.log ? 0 : axis->property(ExponentProperty).toInt();
    scale.factor = std::ldexp(1.0, -scale.exponent);
    return scale;
}

AxisView viewOf(const QCPAxis *axis) { return AxisView{axis->range(), AxisScale::of(axis).exponent}; }

void setView(QCPAxis *axis, const AxisView &view)
{
    if (AxisScale::of(axis).log) {
        axis->setRange(view.coords);
        return;
    }
    const double largest = largestEnd(view.coords);
    if (!(largest > 0) || !std::isfinite(largest)) return;
    const int magnitude = std::ilogb(largest) + view.exponent;
    const int exponent = std::abs(magnitude) <= OrdinaryExponent
                             ? 0 : std::clamp(magnitude, LeastExponent, GreatestExponent);
    const int shift = view.exponent - exponent;
    const QCPRange coords(std::ldexp(view.coords.lower, shift), std::ldexp(view.coords.upper, shift));
    if (!QCPRange::validRange(coords)) return;
    axis->setProperty(ExponentProperty, exponent);
    axis->setRange(coords);
}

AxisView linearView(double lower, double upper)
{
    const double largest = std::max(std::abs(lower), std::abs(upper));
    const int exponent = largest > 0 ? std::ilogb(largest) : 0;
    return AxisView{QCPRange(std::ldexp(lower, -exponent), std::ldexp(upper, -exponent)), exponent};
}

bool withinReach(const AxisView &view, bool log)
{
    return largestEnd(view.coords) <= (log ? ReachDecades : reachInCoords(view.exponent));
}

AxisView movedWithinReach(const AxisView &view, bool log)
{
    const double reach = log ? ReachDecades : reachInCoords(view.exponent);
    QCPRange r = view.coords;
    if (!(r.upper - r.lower <= 2 * reach)) return view;
    if (r.upper > reach) r += reach - r.upper;
    if (r.lower < -reach) r += -reach - r.lower;
    return AxisView{r, view.exponent};
}

void setLogCoordinates(QCPAxis *axis, bool log)
{
    axis->setProperty(LogProperty, log);
    axis->setProperty(ExponentProperty, 0);
}

double valuePerPixel(const QCPAxis *axis, const AxisScale &scale, double pixel)
{
    const double coords = std::abs(axis->pixelToCoord(pixel + 1) - axis->pixelToCoord(pixel));
    if (!scale.log) return scale.span(coords);
    return scale.value(axis->pixelToCoord(pixel)) * std::log(10.0) * coords;
}

}  // namespace graph
