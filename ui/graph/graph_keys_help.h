// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_keys_help.h - the "Keys and mouse" window: every key and gesture of
 * the graph, grouped by what they are for, the commands' keys read from
 * their table (graph_commands.h) so that it always says what the keys do.
 * F1 or ? on the graph opens it, and the toolkit's Help menu.  Not modal.
 */
#ifndef LUMETRA2_GRAPH_KEYS_HELP_H
#define LUMETRA2_GRAPH_KEYS_HELP_H

#include <QList>
#include <QString>

class GraphControl;
class QWidget;

namespace graph {

/* One line of the list: the keys (or the gesture) and what they do. */
struct KeysLine {
    QString keys, does;
};
struct KeysSection {
    QString title;
    QList<KeysLine> lines;
};
QList<KeysSection> keysAndMouseSections();

/* Shows the window, made on first use, and brings it to the front. */
QWidget *showKeysAndMouse(GraphControl *graph);

}  // namespace graph

#endif
