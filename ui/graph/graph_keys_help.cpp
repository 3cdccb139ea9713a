// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_keys_help.cpp - the Keys and mouse window (see graph_keys_help.h).
 * keysAndMouseSections is the list; a command's line takes its keys and
 * words from the command table, a gesture's are written here.
 */
#include "graph_keys_help.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "graph_commands.h"
#include "graph_control.h"

namespace graph {

namespace {

QString keysOf(Command command, const QString &more = QString())
{
    QStringList keys;
    for (const QKeySequence &key : commandEntry(command).keys) keys << key.toString(QKeySequence::NativeText);
    if (!more.isEmpty()) keys << more;
    if (keys.isEmpty()) return QObject::tr("Menu: %1").arg(QObject::tr(commandEntry(command).menuText).remove('&'));
    return keys.join(QStringLiteral(", "));
}

KeysLine line(Command command, const QString &more = QString())
{
    return KeysLine{keysOf(command, more), QObject::tr(commandEntry(command).does)};
}

QString tr(const char *text) { return QObject::tr(text); }

}  // namespace

QList<KeysSection> keysAndMouseSections()
{
    return {
        {tr("View"),
         {{tr("Mouse wheel"), tr("Zoom around the pointer (over an axis: that axis only)")},
          {tr("+, -"), tr("Zoom in, out around the centre")},
          {tr("Arrow keys"), tr("Pan by a tenth of the view")},
          {tr("Left drag"), tr("Pan")},
          {tr("Right drag, Ctrl+left drag"), tr("Zoom into the box dragged")},
          line(Command::FullView, tr("double-click")),
          line(Command::Back, tr("mouse back button")),
          line(Command::Forward, tr("mouse forward button")),
          line(Command::FitY),
          line(Command::FitX),
          line(Command::AxisRanges),
          line(Command::LogX),
          line(Command::LogY),
          line(Command::TimeAxis)}},
        {tr("Measure"),
         {{tr("Pointer near a sample"), tr("The readout names it: trace, row, file line, x and y")},
          line(Command::SetReference),
          line(Command::ClearReference, tr("Escape")),
          line(Command::Statistics)}},
        {tr("Data cursor"),
         {{keysOf(Command::DataCursor, QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText)),
           tr("Start the data cursor at the sample named, or the first in view (D, Escape: end)")},
          {tr("Left, Right"), tr("One sample along the trace (the view follows)")},
          {tr("Shift+Left, Shift+Right"), tr("Ten samples")},
          {tr("Home, End"), tr("The first, the last sample in view")},
          {tr("Down, Up"), tr("The same row of the next, the previous shown trace")},
          {commandEntry(Command::SetReference).keys.first().toString(QKeySequence::NativeText),
           tr("The reference at the data cursor")}}},
        {tr("Traces"),
         {{tr("Click on a legend entry"), tr("Hide or show its trace (a hidden trace's entry is greyed)")},
          {tr("1 \u2026 9, 0"), tr("Hide or show trace 1 \u2026 9, 10")},
          {tr("Drag the legend"), tr("Move it out of the way")},
          line(Command::Legend),
          line(Command::Grid)}},
        {tr("Other"),
         {line(Command::CopyImage),
          {tr("Right click, Menu key, Shift+F10"), tr("The context menu (Menu: its items)")},
          {tr("Escape"), tr("Ends the innermost first: a drag under way, the data cursor, the reference")},
          line(Command::KeysAndMouse)}},
    };
}

namespace {

class KeysWindow : public QDialog {
    Q_OBJECT  /* found by findChildren */
public:
    explicit KeysWindow(GraphControl *graph) : QDialog(graph->window()), m_graph(graph)
    {
        setObjectName(QStringLiteral("keysAndMouse"));
        setWindowTitle(QObject::tr("Keys and mouse"));
        setModal(false);
        auto *layout = new QVBoxLayout(this);
        auto *list = new QTreeWidget(this);
        list->setObjectName(QStringLiteral("keys"));
        list->setAccessibleName(QObject::tr("The graph's keys and mouse"));
        list->setColumnCount(2);
        list->setHeaderLabels({QObject::tr("Keys or mouse"), QObject::tr("What it does")});
        list->setRootIsDecorated(false);
        list->setWordWrap(true);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        for (const KeysSection &section : keysAndMouseSections()) {
            auto *top = new QTreeWidgetItem(list, {section.title});
            QFont bold = top->font(0);
            bold.setBold(true);
            top->setFont(0, bold);
            top->setFirstColumnSpanned(true);
            for (const KeysLine &l : section.lines) new QTreeWidgetItem(top, {l.keys, l.does});
        }
        list->expandAll();
        list->header()->setStretchLastSection(false);
        list->resizeColumnToContents(0);
        list->resizeColumnToContents(1);
        layout->addWidget(list);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
        layout->addWidget(buttons);
        connect(graph, &QObject::destroyed, this, &QObject::deleteLater);
        fitList(list);
    }
    const GraphControl *graph() const { return m_graph; }

private:
    /* Every line whole, where the screen has room. */
    void fitList(QTreeWidget *list)
    {
        const QRect screen = (window()->screen() ? window()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
        int rows = 0;
        for (int i = 0; i < list->topLevelItemCount(); ++i) rows += 1 + list->topLevelItem(i)->childCount();
        const int width = list->columnWidth(0) + list->columnWidth(1) + 2 * list->frameWidth() +
                          list->verticalScrollBar()->sizeHint().width() + 24;
        const int height = (rows + 1) * list->sizeHintForRow(0) + 2 * list->frameWidth() + 70;
        resize(std::min(width, screen.width() * 9 / 10), std::min(height, screen.height() * 85 / 100));
    }

    GraphControl *m_graph;
};

}  // namespace

QWidget *showKeysAndMouse(GraphControl *graph)
{
    KeysWindow *window = nullptr;
    for (auto *made : graph->window()->findChildren<KeysWindow *>(QStringLiteral("keysAndMouse")))
        if (made->graph() == graph) window = made;
    if (!window) window = new KeysWindow(graph);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace graph

#include "graph_keys_help.moc"
