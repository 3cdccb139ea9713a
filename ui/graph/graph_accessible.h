// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_accessible.h - the graph as a screen reader meets it: a chart named
 * by its title, described by what it shows (its traces, their colours, the
 * ranges in view, or the hint while it has no traces), and telling when that
 * description changes.
 */
#ifndef LUMETRA2_GRAPH_ACCESSIBLE_H
#define LUMETRA2_GRAPH_ACCESSIBLE_H

#include <QString>

class GraphControl;

namespace graph {

/* Makes the graph known to Qt's accessibility as a chart; once per graph. */
void attachAccessibility(GraphControl *graph);
/* "Graph: <title>", or "Graph" without a title. */
QString accessibleName(const GraphControl *graph);
/* What the graph shows, in words. */
QString accessibleDescription(const GraphControl *graph);

}  // namespace graph

#endif
