// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * panel_build.cpp - makes the widgets of a panel from its description and
 * wires every user action to an event.
 *
 * A panel is a QMainWindow, or a QDialog when the file calls it a dialog (so
 * that Return presses the default button and Escape means "close").  In both
 * the close box is only a request: the window stays as it is and the panel
 * callback gets EVENT_CLOSE; it decides whether to hide, quit or do nothing.
 * Controls sit in one grid at the places the file gives; a main window's
 * status line sits in its status bar and shows where the mouse is on the
 * window's graphs.  Every signal only carries (handle, control id), and the
 * event is raised through the registry, so nothing here holds on to a record
 * that may have been discarded.
 */
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>

#include <algorithm>

#include "accessible_names.h"
#include "graph_control.h"
#include "menu_bar_key.h"
#include "panel_file_p.h"
#include "style_pictures.h"

namespace {

/* A panel window whose close box only asks: the panel's callback decides. */
template <class Window>
class AskingWindow : public Window {
public:
    explicit AskingWindow(int handle) : handle_(handle) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        raisePanelEvent(handle_, EVENT_CLOSE);
    }

    int handle_;
};

using MainPanel = AskingWindow<QMainWindow>;

class DialogPanel : public AskingWindow<QDialog> {
public:
    using AskingWindow::AskingWindow;

    /* Escape lands here; like the close box, it only asks. */
    void reject() override { raisePanelEvent(handle_, EVENT_CLOSE); }
};

/* Focus changes of one control, passed on as events 8 and 9. */
class FocusRelay : public QObject {
public:
    FocusRelay(int handle, int id, QObject *parent) : QObject(parent), handle_(handle), id_(id) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            raiseControlEvent(handle_, id_, EVENT_GOT_FOCUS);
        else if (event->type() == QEvent::FocusOut)
            raiseControlEvent(handle_, id_, EVENT_LOST_FOCUS);
        return false;
    }

private:
    int handle_, id_;
};

/* The colour dialog of a colour control, titled with the control's text
 * (what the colour is of); commit only when a colour was chosen.  It runs
 * in a DispatchScope, so a panel discarded meanwhile stays until it has
 * returned; the button and the dialog are still held by guarded pointers. */
void pickColour(int handle, int id, ColorButton *button)
{
    const DispatchScope scope;
    QPointer<ColorButton> guard(button);
    QPointer<QColorDialog> dialog = new QColorDialog(QColor::fromRgb(button->rgb()), button->window());
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowTitle(button->toolTip());
    const bool chosen = dialog->exec() == QDialog::Accepted;
    const unsigned rgb = dialog ? dialog->selectedColor().rgb() & 0xFFFFFF : 0;
    delete dialog;  // null when it went with a discarded panel
    if (!chosen || !guard)
        return;
    button->setRgb(rgb);
    raiseControlEvent(handle, id, EVENT_COMMIT);
}

QWidget *makeRing(int handle, const ControlDescription &c, QWidget *parent)
{
    auto *ring = c.pictures == PictureKind::None ? new QComboBox(parent) : new PictureRing(c.pictures, parent);
    ring->setSizePolicy(QSizePolicy::Expanding, ring->sizePolicy().verticalPolicy());
    for (const RingItem &item : c.items)
        ring->addItem(item.text, item.value);
    QObject::connect(ring, &QComboBox::activated, ring,
                     [handle, id = c.id] { raiseControlEvent(handle, id, EVENT_COMMIT); });
    return ring;
}

QWidget *makeCheckBox(int handle, const ControlDescription &c, QWidget *parent)
{
    auto *box = new QCheckBox(c.text, parent);
    QObject::connect(box, &QCheckBox::clicked, box,
                     [handle, id = c.id] { raiseControlEvent(handle, id, EVENT_COMMIT); });
    return box;
}

QWidget *makeButton(int handle, const ControlDescription &c, QWidget *parent)
{
    auto *button = new QPushButton(c.text, parent);
    QObject::connect(button, &QPushButton::clicked, button,
                     [handle, id = c.id] { raiseControlEvent(handle, id, EVENT_COMMIT); });
    return button;
}

QWidget *makeColor(int handle, const ControlDescription &c, QWidget *parent)
{
    auto *button = new ColorButton(parent);
    button->setToolTip(c.text.isEmpty() ? QStringLiteral("Choose a colour") : c.text);
    QObject::connect(button, &QPushButton::clicked, button,
                     [handle, id = c.id, button] { pickColour(handle, id, button); });
    return button;
}

QWidget *makeLabel(int, const ControlDescription &c, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    setLabelText(label, c.text);
    return label;
}

/* The time axis is switched from the graph's own menu; the program hears of
 * it from the event loop, never in the middle of its own call that changed
 * the traces (new samples switch it off). */
QWidget *makeGraph(int handle, const ControlDescription &c, QWidget *parent)
{
    auto *graph = new GraphControl(parent);
    graph->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    graph->setHintText(c.text);
    QObject::connect(
        graph, &GraphControl::timeAxisChanged, graph,
        [handle, id = c.id] { raiseControlEvent(handle, id, EVENT_COMMIT); }, Qt::QueuedConnection);
    return graph;
}

QWidget *makeStatus(int, const ControlDescription &c, QWidget *parent)
{
    auto *line = new StatusLine(parent);
    line->setMessage(c.text);
    return line;
}

using ControlMaker = QWidget *(*)(int handle, const ControlDescription &c, QWidget *parent);

/* Indexed by ControlKind. */
const ControlMaker kMakers[] = {makeGraph, makeCheckBox, makeRing, makeColor, makeButton, makeLabel, makeStatus};

QMenuBar *makeMenuBar(int handle, const PanelDescription &description, QWidget *window)
{
    auto *bar = new QMenuBar(window);
    for (const MenuDescription &m : description.menus) {
        QMenu *menu = bar->addMenu(m.text);
        for (const MenuItemDescription &item : m.items) {
            if (item.separator) {
                menu->addSeparator();
                continue;
            }
            QAction *action = menu->addAction(item.text);
            action->setShortcut(item.shortcut);
            /* The window's keys work from every window of the program, such
             * as a settings dialog, unless a modal dialog is open. */
            action->setShortcutContext(Qt::ApplicationShortcut);
            QObject::connect(action, &QAction::triggered, action,
                             [handle, cb = item.callback, id = item.id] { raiseMenuEvent(handle, cb, id); });
        }
    }
    return bar;
}

/* Rings with pictures take the colour of their colour control, now and
 * whenever it changes. */
void linkPictures(const PanelDescription &description, const PanelRecord &record)
{
    for (const ControlDescription &c : description.controls) {
        if (c.pictures == PictureKind::None || !c.pictureColour)
            continue;
        auto *ring = static_cast<PictureRing *>(record.controls.at(c.id).widget.data());
        const auto colour = record.controls.find(c.pictureColour);
        if (colour == record.controls.end())
            continue;
        auto *button = static_cast<ColorButton *>(colour->second.widget.data());
        ring->setColour(button->rgb());
        QObject::connect(button, &ColorButton::rgbChanged, ring, &PictureRing::setColour);
    }
}

/* Where the extra room of a larger window goes: to the graph when there is
 * one; otherwise the rows keep their height, the room opens above the last
 * row (the buttons), and the rings grow (makeRing).  No column stretches:
 * a stretch would share the width out evenly, below a ring's longest text. */
int placeRoom(const PanelDescription &description, QGridLayout *grid)
{
    int lastRow = 0;
    for (const ControlDescription &c : description.controls) {
        if (c.kind == ControlKind::Graph)
            return -1;
        lastRow = std::max(lastRow, c.row);
    }
    grid->setRowStretch(lastRow, 1);  /* the last row's controls move one down */
    return lastRow;
}

/* A main window's status line goes under everything, into its status bar. */
void place(QWidget *widget, const ControlDescription &c, int row, QGridLayout *grid, QWidget *window)
{
    auto *main = qobject_cast<QMainWindow *>(window);
    if (c.kind == ControlKind::Status && main) {
        main->statusBar()->setSizeGripEnabled(false);
        main->statusBar()->addWidget(widget, 1);
    } else {
        grid->addWidget(widget, row, c.col, c.rowSpan, c.colSpan);
    }
}

void fillGrid(int handle, const PanelDescription &description, QWidget *area, PanelRecord *record)
{
    auto *grid = new QGridLayout(area);
    const int roomRow = placeRoom(description, grid);
    for (const ControlDescription &c : description.controls) {
        QWidget *widget = kMakers[int(c.kind)](handle, c, area);
        widget->setObjectName(QStringLiteral("control%1").arg(c.id));
        const int row = roomRow >= 0 && c.row >= roomRow ? c.row + 1 : c.row;
        place(widget, c, row, grid, area->window());
        if (c.callback)
            widget->installEventFilter(new FocusRelay(handle, c.id, widget));
        if (c.id == description.defaultButton)
            static_cast<QPushButton *>(widget)->setDefault(true);
        record->controls[c.id] = ControlRecord{c.kind, widget, c.callback};
    }
    linkPictures(description, *record);
    nameControls(description, *record);
}

/* Where the mouse is on a graph, and what the graph leaves out, show on its panel's status line. */
void connectGraphsToStatusLine(PanelRecord *record)
{
    StatusLine *line = nullptr;
    for (const auto &[id, c] : record->controls)
        if (c.kind == ControlKind::Status)
            line = static_cast<StatusLine *>(c.widget.data());
    if (!line)
        return;
    for (const auto &[id, c] : record->controls) {
        if (c.kind != ControlKind::Graph)
            continue;
        auto *graph = static_cast<GraphControl *>(c.widget.data());
        QObject::connect(graph, &GraphControl::cursorTextChanged, line,
                         [line](const QString &text) { line->setCursorText(text); });
        QObject::connect(graph, &GraphControl::noteChanged, line,  // what the log axes leave out
                         [line](const QString &text) { line->setNote("graph", text); });
    }
}

}  // namespace

/* A label names a row or a column: a long name (a file's heading word) would
 * widen its column and squeeze the controls beside it, so it is cut at about
 * kLabelChars characters, whole in its tooltip and to a screen reader. */
void setLabelText(QLabel *label, const QString &text)
{
    const int kLabelChars = 22;
    const QFontMetrics metrics = label->fontMetrics();
    const QString shown = metrics.elidedText(text, Qt::ElideRight, metrics.averageCharWidth() * kLabelChars);
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
    if (label->accessibleName() != text)  // a reader hears of each setting, changed or not
        label->setAccessibleName(text);
    renameControlsOfRow(label);
}

/* Space opens the colour dialog; Return is the window's default button
 * (OK), as everywhere in a dialog: the swatch never becomes the default
 * button when it takes the focus. */
ColorButton::ColorButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setAutoDefault(false);
    setMinimumSize(56, 24);
}

void ColorButton::setRgb(unsigned rgb)
{
    if (rgb_ == (rgb & 0xFFFFFF))
        return;
    rgb_ = rgb & 0xFFFFFF;
    update();
    emit rgbChanged(rgb_);
}

void ColorButton::paintEvent(QPaintEvent *event)
{
    QPushButton::paintEvent(event);  // the focus frame and the pressed look
    QPainter painter(this);
    const QRect swatch = rect().adjusted(4, 4, -5, -5);
    painter.fillRect(swatch, QColor::fromRgb(rgb_));
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setPen(palette().color(group, QPalette::WindowText));
    painter.drawRect(swatch);
    if (!isEnabled())  // a dimmed swatch must look dimmed, whatever its colour
        painter.fillRect(swatch, QColor(255, 255, 255, 160));
    if (hasFocus()) {  // the style's own focus frame lies under the swatch
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void buildPanel(int handle, const PanelDescription &description, PanelRecord *record)
{
    QWidget *window;
    QWidget *area;
    installAccessibility();
    if (description.dialog) {
        window = area = new DialogPanel(handle);
    } else {
        auto *main = new MainPanel(handle);
        window = main;
        area = new QWidget(main);
        main->setCentralWidget(area);
    }
    window->setWindowTitle(description.title);
    fillGrid(handle, description, area, record);
    connectGraphsToStatusLine(record);
    if (!description.menus.isEmpty()) {
        QMenuBar *bar = makeMenuBar(handle, description, window);
        if (auto *main = qobject_cast<QMainWindow *>(window))
            main->setMenuBar(bar);
        else
            area->layout()->setMenuBar(bar);
        record->menuBar = bar;
        openMenuBarWithF10(window, bar);
    }
    if (description.width > 0 && description.height > 0)
        window->resize(description.width, description.height);
    record->resource = description.resource;
    record->window = window;
    record->callback = description.callback;
}
