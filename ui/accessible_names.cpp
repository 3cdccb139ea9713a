// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * accessible_names.cpp - names for a screen reader (see accessible_names.h).
 *
 * A ring alone says only its current item ("Solid") and a colour button
 * nothing at all; in a grid they make sense by their row.  Each such control
 * gets a RowNamer, a child that knows the row's label and what the control
 * sets, and names the control again when the label or the colour changes.
 * A row label may carry a heading after a colon ("Trace 2: min"): the name
 * takes the part before it, the description the whole label.
 *
 * On Linux Qt names a combo box by its current item and leaves its label to
 * a "labelled by" relation, which a grid row with a column heading cannot
 * give; a ring gets NamedRing instead, Qt's combo box as a reader meets it
 * (its item as the value, the list as its child, Space or "show menu" to
 * open it), named by its row.
 */
#include "accessible_names.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

#include <QPointer>

#include "graph_colour_words.h"
#include "panel_file_p.h"
#include "status_line_accessible.h"

namespace {

QString pictureWhat(PictureKind kind)
{
    switch (kind) {
    case PictureKind::PlotStyle: return QStringLiteral("plot style");
    case PictureKind::PointStyle: return QStringLiteral("marker");
    case PictureKind::LineStyle: return QStringLiteral("line style");
    case PictureKind::None: break;
    }
    return {};
}

/* The label left of a control on its row, and the label above it in its
 * column (the column's heading). */
const ControlDescription *labelBeside(const PanelDescription &d, const ControlDescription &c, bool row)
{
    const ControlDescription *found = nullptr;
    for (const ControlDescription &l : d.controls) {
        if (l.kind != ControlKind::Label)
            continue;
        const bool beside = row ? l.row == c.row && l.col < c.col : l.col == c.col && l.row < c.row;
        if (beside && (!found || (row ? l.col < found->col : l.row > found->row)))
            found = &l;
    }
    return found;
}

class NamedRing : public QAccessibleWidget {
public:
    explicit NamedRing(QComboBox *ring) : QAccessibleWidget(ring, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return ring()->currentText();
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return ring()->currentText();
        return QAccessibleWidget::text(t);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(ring()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == ring()->view() ? 0 : -1;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = ring()->view()->isVisible();
        return s;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction())
            ring()->showPopup();
        else
            QAccessibleWidget::doAction(name);
    }

private:
    QComboBox *ring() const { return static_cast<QComboBox *>(widget()); }
};

QAccessibleInterface *ringFactory(const QString &key, QObject *object)
{
    if (key == QLatin1String("PictureRing") && object && object->isWidgetType())
        return new NamedRing(static_cast<QComboBox *>(object));
    return nullptr;
}

class RowNamer : public QObject {
public:
    RowNamer(QWidget *control, const QLabel *rowLabel, const QString &what)
        : QObject(control), control_(control), rowLabel_(rowLabel), what_(what)
    {
        setObjectName(QStringLiteral("rowNamer"));
        if (auto *button = qobject_cast<ColorButton *>(control))
            connect(button, &ColorButton::rgbChanged, this, &RowNamer::rename);
        rename();
    }

    const QLabel *rowLabel() const { return rowLabel_; }

    void rename()
    {
        const QString row = rowLabel_ ? rowLabel_->accessibleName() : QString();
        const QString shortRow = row.section(':', 0, 0).trimmed();
        QString name = shortRow.isEmpty() ? what_ : shortRow + ' ' + what_;
        QStringList about;
        if (auto *button = qobject_cast<ColorButton *>(control_)) {
            name += QStringLiteral(": ") + graph::colourWord(button->rgb());
            about << graph::colourHex(button->rgb());
        }
        if (row != shortRow)
            about << row;
        /* Qt tells a reader of every setting, changed or not: each Open names
         * the rows again, and forty words the same as before would flood it. */
        const QString description = about.join(QStringLiteral("; "));
        if (control_->accessibleName() != name)
            control_->setAccessibleName(name);
        if (control_->accessibleDescription() != description)
            control_->setAccessibleDescription(description);
    }

private:
    QWidget *control_;
    QPointer<const QLabel> rowLabel_;
    QString what_;
};

}  // namespace

void installAccessibility()
{
    static const bool installed = (QAccessible::installFactory(ringFactory), attachStatusAccessibility(), true);
    (void)installed;
}

void nameControls(const PanelDescription &description, const PanelRecord &record)
{
    for (const ControlDescription &c : description.controls) {
        if (c.kind != ControlKind::Ring && c.kind != ControlKind::Color)
            continue;
        const ControlDescription *row = labelBeside(description, c, true);
        const ControlDescription *column = labelBeside(description, c, false);
        QString what = c.kind == ControlKind::Color ? QStringLiteral("colour") : pictureWhat(c.pictures);
        if (what.isEmpty() && column)
            what = column->text.toLower();
        if (c.kind == ControlKind::Color && !row && !c.text.isEmpty())
            what = c.text;  // no row to be named by: the control's own words
        if (what.isEmpty())
            continue;       // Qt's own name, the current item, is all there is
        const QLabel *label = row ? qobject_cast<const QLabel *>(record.controls.at(row->id).widget.data()) : nullptr;
        new RowNamer(record.controls.at(c.id).widget, label, what);
    }
}

void renameControlsOfRow(const QLabel *label)
{
    if (!label->parentWidget())
        return;
    for (RowNamer *namer : label->parentWidget()->findChildren<RowNamer *>(QStringLiteral("rowNamer")))
        if (namer->rowLabel() == label)
            namer->rename();
}
