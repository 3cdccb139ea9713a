// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_history.cpp - Back and Forward over the user's views (see
 * graph_history.h): two stacks, the views behind and the views ahead.
 */
#include "graph_history.h"

namespace graph {

void ViewHistory::record(const View &before)
{
    if (!m_back.empty() && m_back.back() == before) return;  /* the same place twice is one step */
    m_back.push_back(before);
    if (int(m_back.size()) > Depth) m_back.pop_front();
    m_forward.clear();
}

View ViewHistory::back(const View &now)
{
    if (m_back.empty()) return now;
    const View to = m_back.back();
    m_back.pop_back();
    m_forward.push_back(now);
    return to;
}

View ViewHistory::forward(const View &now)
{
    if (m_forward.empty()) return now;
    const View to = m_forward.back();
    m_forward.pop_back();
    m_back.push_back(now);
    return to;
}

void ViewHistory::clear()
{
    m_back.clear();
    m_forward.clear();
}

}  // namespace graph
