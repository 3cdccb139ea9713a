// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_deltas.h - the way from the reference point to a sample, in words:
 * "Δx = 1.5", "Δy = -0.25", "Δy/Δx = -0.1666667", and on the time axis
 * "Δt = 2 h 14 min 3.25 s".
 *
 * A difference is worked out exactly from the two numbers as the file wrote
 * them (the shortest decimals of their doubles), so that 1700000000.01 -
 * 1700000000 reads 0.01 and not the 0.0099999904632568 of the doubles'
 * subtraction, and two numbers near the largest double are as far apart as
 * they are; it is written as the readout writes a sample (graph_readout.h).
 * Only numbers whose digits lie more than 20 places apart take the double
 * difference, which then tells all there is.  The slope is a quotient, not
 * a value of the file: seven significant digits.
 */
#ifndef LUMETRA2_GRAPH_DELTAS_H
#define LUMETRA2_GRAPH_DELTAS_H

#include <QString>
#include <QStringList>

namespace graph {

/* to - from, as above; also where the double difference would overflow. */
QString differenceText(double from, double to);
/* A span of seconds in days, hours, minutes and seconds, from the largest
 * unit it reaches to the smallest it needs: "2 h 14 min 3.25 s", "-1 d 3 h",
 * "0.5 s"; decimals of a second as given. */
QString durationText(double seconds, int decimals);
/* The readout's lines for a sample at (key, value) seen from the reference
 * at (fromKey, fromValue): Δx (Δt when timeX), Δy and, unless Δx is 0, Δy/Δx. */
QStringList deltaLines(double fromKey, double fromValue, double key, double value, bool timeX);

}  // namespace graph

#endif
