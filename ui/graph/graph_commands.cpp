// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_commands.cpp - the table of the graph's commands and what each one
 * does (see graph_commands.h).  makeCommands is the table; GraphInteraction::
 * perform the work, with the zoom history's steps here: a change of view
 * that a command makes is one step, a run of wheel notches or keys one step
 * once it has settled (changeViewInRun, endRun).  The reference's work is
 * graph_reference.cpp's, the data cursor's graph_data_cursor.cpp's.
 */
#include "graph_commands.h"

#include <QKeyEvent>

#include <algorithm>

#include "graph_control.h"
#include "graph_interaction_p.h"
#include "graph_keys_help.h"
#include "graph_menu.h"
#include "graph_readout_overlay.h"
#include "graph_reference.h"
#include "graph_statistics_window.h"

namespace graph {

namespace {

/* Made on first use: a standard key (Copy) needs the application's platform. */
QList<CommandEntry> makeCommands()
{
    // The order here is the menu's order. Every Command needs an entry, because commandEntry looks
    // it up without a fallback, and a case in perform. The entries that end in true are the ones
    // isOn has a case for, so a new switch needs both. No key may stand under two commands:
    // commandOfKey takes the first match.
    return {
    {Command::FullView, "&Full view", "Back to the full view of every shown trace", {Qt::Key_Home}, false},
    {Command::Back, "&Back", "The view before (as many steps back as you took)",
     {Qt::Key_Backspace, QKeySequence(Qt::ALT | Qt::Key_Left)}, false},
    {Command::Forward, "F&orward", "The view that Back left", {QKeySequence(Qt::ALT | Qt::Key_Right)}, false},
    {Command::FitY, "Fit y to the &view", "The y axis fitted to the shown samples in the x range", {Qt::Key_Y}, false},
    {Command::FitX, "Fit x to all sa&mples", "The x axis fitted to every shown sample, y kept", {Qt::Key_X}, false},
    {Command::AxisRanges, "&Axis ranges...", "Type in the x and y ranges", {}, false},
    {Command::SetReference, "Set &reference here",
     "Pin the reference at the sample named (or the place); the readout adds \u0394x, \u0394y, \u0394y/\u0394x",
     {Qt::Key_R}, false},
    {Command::ClearReference, "Cl&ear reference", "Remove the reference", {QKeySequence(Qt::SHIFT | Qt::Key_R)}, false},
    {Command::Statistics, "&Statistics\u2026",
     "Each shown trace's samples, min, max, mean, deviation over the x range",
     {Qt::Key_S}, false},
    {Command::DataCursor, "&Data cursor", "Walk the samples with the keys (see below)", {Qt::Key_D}, true},
    {Command::CopyImage, "&Copy image", "The graph as an image onto the clipboard", {QKeySequence(QKeySequence::Copy)},
     false},
    {Command::Legend, "&Legend", "Legend on or off", {Qt::Key_L}, true},
    {Command::Grid, "&Grid", "Grid on or off", {Qt::Key_G}, true},
    {Command::LogX, "Log &x axis", "Logarithmic x axis (values at or below zero are left out)", {}, true},
    {Command::LogY, "Log &y axis", "Logarithmic y axis (values at or below zero are left out)", {}, true},
    {Command::TimeAxis, "&Time axis", "x as UTC dates and times (seconds since 1970)", {}, true},
    {Command::KeysAndMouse, "&Keys and mouse\u2026", "This list", {Qt::Key_F1, Qt::Key_Question}, false},
    };
}

GraphInteraction *interactionOf(const GraphControl *graph)
{
    // The interaction is found as a direct child of the graph, so one belonging to a nested widget
    // is not picked up. A null graph gives null, which the functions below turn into false.
    return graph ? graph->findChild<GraphInteraction *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

/* A key as a command's key is written: the Shift that a symbol (?, +)
 * takes on many keyboards left out, and the keypad's mark. */
QKeyCombination pressed(const QKeyEvent *event)
{
    // Without the keypad's mark, Home on the keypad equals the plain Qt::Key_Home of the table.
    Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const QString text = event->text();
    // A question mark typed with Shift arrives as Shift+Key_Question, while the table holds the
    // bare key, so Shift goes. It stays for letters, since R sets the reference and Shift+R clears
    // it, and for keys without printable text: Shift+Home does not run Full view.
    if (text.size() == 1 && text[0].isPrint() && !text[0].isLetterOrNumber() && !text[0].isSpace())
        modifiers &= ~Qt::ShiftModifier;
    return QKeyCombination(modifiers, Qt::Key(event->key()));
}

}  // namespace

const QList<CommandEntry> &graphCommands()
{
    // Built once and kept until the program ends, so references to entries handed out by
    // commandEntry stay valid.
    static const QList<CommandEntry> commands = makeCommands();
    return commands;
}

const CommandEntry &commandEntry(Command command)
{
    const QList<CommandEntry> &commands = graphCommands();
    // The result is dereferenced unchecked, which holds only as long as the table has an entry for
    // every Command.
    return *std::find_if(commands.begin(), commands.end(), [command](const CommandEntry &e) { return e.command == command; });
}

std::optional<Command> commandOfKey(const QKeyEvent *event)
{
    const QKeyCombination key = pressed(event);
    // Only sequences of a single key press can match; an empty one or a chord of several presses
    // is passed over.
    for (const CommandEntry &entry : graphCommands())
        for (const QKeySequence &keys : entry.keys)
            if (keys.count() == 1 && keys[0] == key) return entry.command;
    return std::nullopt;
}

bool runGraphCommand(GraphControl *graph, Command command)
{
    GraphInteraction *interaction = interactionOf(graph);
    return interaction && interaction->perform(command);
}

bool graphCommandAvailable(const GraphControl *graph, Command command)
{
    const GraphInteraction *interaction = interactionOf(graph);
    return interaction && interaction->available(command);
}

bool setGraphReferenceAt(GraphControl *graph, QPointF pos)
{
    GraphInteraction *interaction = interactionOf(graph);
    // This path does not go through perform, so it asks available itself: a reference needs at
    // least one trace.
    return interaction && interaction->available(Command::SetReference) && interaction->setReferenceAt(pos);
}

bool graphCommandOn(const GraphControl *graph, Command command)
{
    const GraphInteraction *interaction = interactionOf(graph);
    return interaction && interaction->isOn(command);
}

}  // namespace graph

using graph::Command;

bool GraphInteraction::perform(Command command)
{
    // Keys and other callers are held to the same test that greys the menu items, so the cases
    // below can rely on it.
    if (!available(command)) return false;
    switch (command) {
    case Command::FullView: changeView([this] { m_graph->rescaleToTraces(); }); break;
    // Back and Forward stay out of changeView, which would record the walk itself as a new step.
    case Command::Back: walkHistory(true); break;
    case Command::Forward: walkHistory(false); break;
    case Command::FitY: changeView([this] { m_graph->fitYToView(); }); break;
    case Command::FitX: changeView([this] { m_graph->fitXToSamples(); }); break;
    case Command::AxisRanges: changeView([this] { askAxisRanges(m_graph); }); break;
    case Command::SetReference:
        // With the mouse over the graph the reference goes by the cursor's place; otherwise no
        // place is passed. The caller gets setReferenceAt's own result, not a plain true.
        return setReferenceAt(m_hovering ? std::optional<QPointF>(m_cursor) : std::nullopt);
    case Command::ClearReference:
        m_reference->clear();
        afterLayout();  /* the readout without the deltas */
        m_layer->replot();
        break;
    case Command::Statistics: graph::showStatisticsWindow(m_graph); break;
    case Command::DataCursor: switchDataCursor(!m_dataCursor.isOn()); break;
    case Command::CopyImage: copyImage(); break;
    case Command::Legend: m_graph->setLegendShown(!m_graph->legendShown()); break;
    case Command::Grid: m_graph->setGridShown(!m_graph->gridShown()); break;
    // Switching the scale also gives the axis a newly fitted view, hence changeView.
    case Command::LogX: changeView([this] { m_graph->setLogScale(m_graph->xAxis, !isOn(Command::LogX)); }); break;
    case Command::LogY: changeView([this] { m_graph->setLogScale(m_graph->yAxis, !isOn(Command::LogY)); }); break;
    case Command::TimeAxis: m_graph->setTimeAxis(!m_graph->timeAxis()); break;
    case Command::KeysAndMouse: graph::showKeysAndMouse(m_graph); break;
    }
    return true;
}

bool GraphInteraction::available(Command command) const
{
    // Hidden traces count too: this asks whether there are traces, not whether one is shown.
    const bool traces = m_graph->traceCount() > 0;
    switch (command) {
    // A run still open is not in the history yet. After the first wheel notch on a new graph the
    // history is empty, but the view differs from m_runStart, so Back is offered at once;
    // walkHistory then records the run before stepping.
    case Command::Back: return m_history.canGoBack() || (m_runOpen && m_graph->view() != m_runStart);
    // An open run that has moved the view becomes a new step as soon as it ends, so Forward is
    // refused meanwhile. A run that came back to its start does not block it.
    case Command::Forward: return m_history.canGoForward() && !(m_runOpen && m_graph->view() != m_runStart);
    case Command::ClearReference: return m_reference->isSet();
    case Command::FitY: case Command::FitX: case Command::SetReference: case Command::Statistics:
    case Command::DataCursor: return traces;
    default: return true;
    }
}

bool GraphInteraction::isOn(Command command) const
{
    switch (command) {
    case Command::DataCursor: return m_dataCursor.isOn();
    case Command::Legend: return m_graph->legendShown();
    case Command::Grid: return m_graph->gridShown();
    case Command::LogX: return m_graph->isLogScale(m_graph->xAxis);
    case Command::LogY: return m_graph->isLogScale(m_graph->yAxis);
    case Command::TimeAxis: return m_graph->timeAxis();
    default: return false;
    }
}

/* ---- the zoom history ---- */

/* A change of view in one go: one step. */
void GraphInteraction::changeView(const std::function<void()> &change)
{
    // Closes an open run before the view is noted, so that it stays a step of its own. Wheel from
    // view A to B, then fit y to reach C: A is recorded here and B by recordStep, so Back leads to
    // B and then to A.
    endRun();
    const graph::View before = m_graph->view();
    change();
    recordStep(before);
    if (m_graph->view() != before) m_graph->placeLegendForView();
    m_graph->replot(QCustomPlot::rpQueuedReplot);
}

/* A wheel notch or a key of a run: the run is one step, from where it
 * started, once it settles (the settle timer calls endRun). */
void GraphInteraction::changeViewInRun(const std::function<void()> &change)
{
    // Only the first notch notes the start; later ones must not overwrite it, or Back would undo
    // just the last notch.
    if (!m_runOpen) m_runStart = m_graph->view();
    m_runOpen = true;
    change();
}

void GraphInteraction::endRun()
{
    // Calling this with no run open does nothing, so other steps can call it freely.
    if (!m_runOpen) return;
    m_runOpen = false;
    // A run that ends where it began, such as one notch in and one out, leaves no step.
    if (m_graph->view() != m_runStart) m_history.record(m_runStart);
}

void GraphInteraction::recordStep(const graph::View &before)
{
    endRun();
    // The caller must have taken before ahead of its change; an unchanged view adds nothing to the
    // history.
    if (m_graph->view() != before) m_history.record(before);
}

void GraphInteraction::walkHistory(bool back)
{
    // Must come first: it puts an open run's start into the history, which may be the only step
    // Back has to go to.
    endRun();
    const graph::View now = m_graph->view();
    m_graph->showView(back ? m_history.back(now) : m_history.forward(now));
    m_graph->placeLegendForView();
}

/* A new file's samples: no step back into the old ones' views. */
void GraphInteraction::newSamples()
{
    m_history.clear();
    // The run is dropped rather than ended with endRun, which could record a view of the old
    // samples in the history just cleared.
    m_runOpen = false;
    m_reference->clear();
    if (m_dataCursor.isOn()) switchDataCursor(false);
}
