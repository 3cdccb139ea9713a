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

#include <cmath>
#include <functional>

#include "graph_control.h"
#include "graph_interaction.h"

namespace {

QAction *addItem(QMenu *menu, const QString &text, const QKeySequence &keys, std::function<void()> act)
{
    QAction *action = menu->addAction(text);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WidgetShortcut);  /* shown in the menu; the graph's keys do the work */
    if (act) QObject::connect(action, &QAction::triggered, menu, std::move(act));
    return action;
}

QAction *addSwitch(QMenu *menu, const QString &text, const QKeySequence &keys, bool on, std::function<void(bool)> set)
{
    QAction *action = addItem(menu, text, keys, {});
    action->setCheckable(true);
    action->setChecked(on);
    QObject::connect(action, &QAction::toggled, menu, std::move(set));
    return action;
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

QString limitText(double value) { return QString::number(value, 'g', 10); }

/* The four limits; OK takes them only when each axis gets a range it can
 * show.  It reports what is wrong in the dialog instead. */
class AxisRangesDialog : public QDialog {
public:
    explicit AxisRangesDialog(GraphControl *graph) : QDialog(graph), m_graph(graph)
    {
        setWindowTitle(tr("Axis ranges"));
        auto *form = new QFormLayout(this);
        m_fields[0] = addField(form, tr("x from"), "xFrom", graph->xAxis->range().lower);
        m_fields[1] = addField(form, tr("x to"), "xTo", graph->xAxis->range().upper);
        m_fields[2] = addField(form, tr("y from"), "yFrom", graph->yAxis->range().lower);
        m_fields[3] = addField(form, tr("y to"), "yTo", graph->yAxis->range().upper);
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
        QCPRange keys, values;
        if (!readRange(m_graph->xAxis, 0, &keys) || !readRange(m_graph->yAxis, 2, &values)) return;
        m_graph->xAxis->setRange(keys);
        m_graph->yAxis->setRange(values);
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

    bool readRange(const QCPAxis *axis, int first, QCPRange *range)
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
        *range = QCPRange(lower, upper);
        return true;
    }

    bool complain(QLineEdit *field, const QString &problem)
    {
        m_problem->setText(problem);
        m_problem->show();
        field->setFocus();
        field->selectAll();
        return false;
    }

    GraphControl *m_graph;
    QLineEdit *m_fields[4];
    QLabel *m_problem;
};

}  // namespace

QMenu *popUpGraphMenu(GraphControl *graph, QPoint globalPos)
{
    auto *menu = new QMenu(graph);
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    QPointer<GraphControl> target(graph);
    addItem(menu, QMenu::tr("&Full view"), Qt::Key_Home, [target] { if (target) target->showFullView(); });
    addItem(menu, QMenu::tr("&Axis ranges..."), {}, [target] { if (target) askAxisRanges(target); });
    menu->addSeparator();
    addItem(menu, QMenu::tr("&Copy image"), QKeySequence::Copy, [target] { if (target) copyGraphImage(target); });
    menu->addSeparator();
    addSwitch(menu, QMenu::tr("&Legend"), Qt::Key_L, graph->legendShown(),
              [target](bool on) { if (target) target->setLegendShown(on); });
    addSwitch(menu, QMenu::tr("&Grid"), Qt::Key_G, graph->gridShown(),
              [target](bool on) { if (target) target->setGridShown(on); });
    addSwitch(menu, QMenu::tr("Log &x axis"), {}, graph->isLogScale(graph->xAxis),
              [target](bool on) { if (target) target->setLogScale(target->xAxis, on); });
    addSwitch(menu, QMenu::tr("Log &y axis"), {}, graph->isLogScale(graph->yAxis),
              [target](bool on) { if (target) target->setLogScale(target->yAxis, on); });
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
