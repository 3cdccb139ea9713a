// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_history.h - the views the user has been through, for Back and
 * Forward: every change of view the user makes (the wheel, the keys, a drag,
 * a box, typed ranges, the full view, a fit, a log axis switched) is one
 * step.  A run of wheel notches or key presses that comes without a pause
 * is one step, so Back undoes what the hand did, not each notch of it.
 *
 * Plain values, no widget: the interaction (graph_interaction.cpp) records
 * the steps and shows what Back and Forward give.  A new file's samples
 * start with an empty history.
 */
#ifndef LUMETRA2_GRAPH_HISTORY_H
#define LUMETRA2_GRAPH_HISTORY_H

#include <deque>

#include "graph_scale.h"

namespace graph {

/* What a step brings back: both axes' views and whether each is logarithmic
 * (a view's coordinates mean another thing on the other kind of axis). */
struct View {
    AxisView keys, values;
    bool logKeys = false, logValues = false;
    bool operator==(const View &other) const
    {
        return keys == other.keys && values == other.values && logKeys == other.logKeys &&
               logValues == other.logValues;
    }
    bool operator!=(const View &other) const { return !(*this == other); }
};

class ViewHistory {
public:
    /* Steps kept behind the view; the oldest go first. */
    static constexpr int Depth = 250;

    /* The user has left `before` for another view: Back returns to it, and
     * the steps that Forward would have walked are gone. */
    void record(const View &before);
    bool canGoBack() const { return !m_back.empty(); }
    bool canGoForward() const { return !m_forward.empty(); }
    /* The view to show for Back (Forward), `now` being the one shown: Forward
     * (Back) then returns to `now`.  `now` itself when there is nowhere to go. */
    View back(const View &now);
    View forward(const View &now);
    void clear();

private:
    std::deque<View> m_back, m_forward;
};

}  // namespace graph

#endif
