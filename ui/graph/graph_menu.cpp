// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_menu.cpp - the context menu of the graph control and its Axis
 * ranges dialog.  The menu is made anew each time it opens, so its ticks
 * always show the graph as it is; its actions call the graph control (and
 * copyGraphImage), as the keys do.
 */
#include "graph_menu.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <limits>

#include "graph_commands.h"
#include "graph_control.h"

namespace {

/* The items that start a group of the menu. */
bool startsGroup(graph::Command command)
{
    using graph::Command;
    return command == Command::SetReference || command == Command::CopyImage || command == Command::Legend ||
           command == Command::KeysAndMouse;
}

/* An item runs its command queued (see popUpGraphMenu); "Set reference
 * here" at the place where the menu was opened. */
void addCommand(QMenu *menu, GraphControl *graph, const graph::CommandEntry &entry, QPointF place)
{
    if (startsGroup(entry.command)) menu->addSeparator();
    QAction *action = menu->addAction(QMenu::tr(entry.menuText));
    if (!entry.keys.isEmpty()) action->setShortcut(entry.keys.first());
    action->setShortcutContext(Qt::WidgetShortcut);  /* shown in the menu; the graph's keys do the work */
    action->setEnabled(graph::graphCommandAvailable(graph, entry.command));
    action->setCheckable(entry.isSwitch);
    action->setChecked(entry.isSwitch && graph::graphCommandOn(graph, entry.command));
    const graph::Command command = entry.command;
    QObject::connect(action, &QAction::triggered, graph, [graph, command, place] {
        if (command == graph::Command::SetReference) graph::setGraphReferenceAt(graph, place);
        else graph::runGraphCommand(graph, command);
    }, Qt::QueuedConnection);
}

/* A typed limit: the C locale's number or the user's own, and finite. */
bool readLimit(const QLineEdit *edit, double *value)
{
    bool ok = false;
    const QString text = edit->text().trimmed();
    *value = QLocale::c().toDouble(text, &ok);
    if (!ok) *value = QLocale().toDouble(text, &ok);
    return ok && std::isfinite(*value);
}

/* Ten digits, unless they would round past the largest double (a view's
 * margin may lie beyond it: the limit shown is the largest double). */
QString limitText(double value)
{
    const double largest = std::numeric_limits<double>::max();
    if (std::abs(value) < 1.7976931e308) return QString::number(value, 'g', 10);
    return QString::number(std::clamp(value, -largest, largest), 'g', 17);
}

/* The four limits; OK takes them only when each axis gets a range it can
 * show.  It reports what is wrong in the dialog instead. */
class AxisRangesDialog : public QDialog {
public:
    explicit AxisRangesDialog(GraphControl *graph) : QDialog(graph), m_graph(graph)
    {
        setWindowTitle(tr("Axis ranges"));
        auto *form = new QFormLayout(this);
        const QCPRange keys = graph->shownValues(graph->xAxis), values = graph->shownValues(graph->yAxis);
        m_fields[0] = addField(form, tr("x from"), "xFrom", keys.lower);
        m_fields[1] = addField(form, tr("x to"), "xTo", keys.upper);
        m_fields[2] = addField(form, tr("y from"), "yFrom", values.lower);
        m_fields[3] = addField(form, tr("y to"), "yTo", values.upper);
        m_problem = new QLabel(this);
        m_problem->setObjectName("problem");
        m_problem->setWordWrap(true);
        m_problem->hide();
        form->addRow(m_problem);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);
    }

    void accept() override
    {
        graph::AxisView keys, values;
        if (!readRange(m_graph->xAxis, 0, &keys) || !readRange(m_graph->yAxis, 2, &values)) return;
        graph::setView(m_graph->xAxis, keys);
        graph::setView(m_graph->yAxis, values);
        m_graph->placeLegendForView();
        m_graph->replot(QCustomPlot::rpQueuedReplot);
        QDialog::accept();
    }

private:
    QLineEdit *addField(QFormLayout *form, const QString &label, const char *name, double value)
    {
        auto *edit = new QLineEdit(limitText(value), this);
        edit->setObjectName(name);
        form->addRow(label, edit);
        return edit;
    }

    bool readRange(const QCPAxis *axis, int first, graph::AxisView *view)
    {
        const QString name = axis == m_graph->xAxis ? "x" : "y";
        double lower, upper;
        for (int i : {first, first + 1}) {
            if (!readLimit(m_fields[i], i == first ? &lower : &upper))
                return complain(m_fields[i], tr("This is not a number."));
        }
        if (!(lower < upper))
            return complain(m_fields[first + 1], tr("The %1 range must end above where it starts.").arg(name));
        if (m_graph->isLogScale(axis) && !(lower > 0))
            return complain(m_fields[first], tr("The %1 axis is logarithmic: its range must start above 0.").arg(name));
        /* In the axis' coordinates: the span of the limits is not always a double. */
        *view = m_graph->isLogScale(axis) ? graph::AxisView{QCPRange(std::log10(lower), std::log10(upper)), 0}
                                          : graph::linearView(lower, upper);
        return true;
    }

    bool complain(QLineEdit *field, const QString &problem)
    {
        m_problem->setText(problem);
        m_problem->show();
        showProblemWhole();
        field->setFocus();
        field->selectAll();
        return false;
    }

    /* A window's least size does not follow a wrapped text's height for its
     * width: the text is held at the width it has now and given the lines it
     * needs there, and the dialog grows to them. */
    void showProblemWhole()
    {
        layout()->activate();
        const int width = m_problem->width();
        m_problem->setMinimumSize(width, m_problem->heightForWidth(width));
        layout()->activate();
    }

    GraphControl *m_graph;
    QLineEdit *m_fields[4];
    QLabel *m_problem;
};

}  // namespace

/* The menu's lifetime.  An item may open a modal dialog, whose event loop
 * would run inside the menu's own key or mouse handler if the item ran at
 * once; a menu freed meanwhile (deleted on hiding, say) is then written to
 * by that handler when the dialog returns.  So each item runs queued, from
 * the event loop once the menu has closed and its handler has returned (a
 * call for a graph that has gone is dropped), and the menu is the graph's
 * own child, made once and filled anew at each opening, never deleted
 * before the graph. */
QMenu *popUpGraphMenu(GraphControl *graph, QPoint globalPos)
{
    auto *menu = graph->findChild<QMenu *>(QStringLiteral("graphMenu"), Qt::FindDirectChildrenOnly);
    if (!menu) {
        menu = new QMenu(graph);
        menu->setObjectName(QStringLiteral("graphMenu"));
    }
    menu->hide();
    menu->clear();
    const QPointF place(graph->mapFromGlobal(globalPos));
    for (const graph::CommandEntry &entry : graph::graphCommands()) addCommand(menu, graph, entry, place);
    menu->popup(globalPos);
    return menu;
}

bool askAxisRanges(GraphControl *graph)
{
    QPointer<AxisRangesDialog> dialog = new AxisRangesDialog(graph);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog;  /* null when it went with the graph */
    return accepted;
}
