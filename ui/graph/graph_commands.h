// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_commands.h - what the user can ask of a graph by name: one table of
 * commands, each with its menu text and the keys that run it, which the
 * context menu (graph_menu.cpp), the keys (graph_interaction.cpp) and the
 * Keys and mouse dialog (graph_keys_help.cpp) all read, so that they always
 * agree.  The first key of a command is the one its menu item shows.
 *
 * Running a command is the graph interaction's (graph_commands.cpp): the view
 * state it acts on (zoom history, reference point, data cursor, statistics
 * window) lives there.
 */
#ifndef LUMETRA2_GRAPH_COMMANDS_H
#define LUMETRA2_GRAPH_COMMANDS_H

#include <QKeySequence>
#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

class GraphControl;
class QKeyEvent;

namespace graph {

enum class Command {
    FullView,
    Back,
    Forward,
    FitY,
    FitX,
    AxisRanges,
    SetReference,
    ClearReference,
    Statistics,
    DataCursor,
    CopyImage,
    Legend,
    Grid,
    LogX,
    LogY,
    TimeAxis,
    KeysAndMouse,
};

struct CommandEntry {
    Command command;
    const char *menuText;      /* with the & of its menu key */
    const char *does;          /* what it does, for the Keys and mouse dialog */
    QList<QKeySequence> keys;  /* the first is shown in the menu; may be none */
    bool isSwitch;             /* on or off, ticked in the menu */
};

/* In the menu's order. */
const QList<CommandEntry> &graphCommands();
const CommandEntry &commandEntry(Command command);
/* The command a key press runs, if any. */
std::optional<Command> commandOfKey(const QKeyEvent *event);

/* What a menu item, a key or the toolkit asks of the graph; false when it
 * cannot be done now (Back with nowhere to go, say). */
bool runGraphCommand(GraphControl *graph, Command command);
/* Whether it can be done now (greyed in the menu when not). */
bool graphCommandAvailable(const GraphControl *graph, Command command);
/* "Set reference here" of a menu opened at pos (a pixel of the graph). */
bool setGraphReferenceAt(GraphControl *graph, QPointF pos);
/* For a switch: whether it is on. */
bool graphCommandOn(const GraphControl *graph, Command command);

}  // namespace graph

#endif
