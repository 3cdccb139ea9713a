// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_focus_frame.h - a frame in the highlight colour round the graph while
 * it has the keyboard focus, so that a user without a mouse sees where the
 * keys (+, -, the arrows, Home, the menu key) go.  A click into the graph
 * takes the focus without the frame; the next key shows it.
 */
#ifndef LUMETRA2_GRAPH_FOCUS_FRAME_H
#define LUMETRA2_GRAPH_FOCUS_FRAME_H

class QWidget;

namespace graph {

/* Gives the widget its frame; the frame is a child named "focusFrame". */
void attachFocusFrame(QWidget *widget);

}  // namespace graph

#endif
