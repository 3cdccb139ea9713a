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
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "graph_commands.h"
#include "graph_control.h"

namespace graph {

namespace {

// Joins the command's key sequences in the platform's own notation, then adds more, which names a
// gesture that does the same. Only when both are missing does it name the menu item instead, so a
// command without keys but with a gesture shows the gesture alone.
QString keysOf(Command command, const QString &more = QString())
{
    QStringList keys;
    for (const QKeySequence &key : commandEntry(command).keys) keys << key.toString(QKeySequence::NativeText);
    if (!more.isEmpty()) keys << more;
    // The text is translated first and loses its & afterwards, since a translation can carry its
    // mnemonic on another letter.
    if (keys.isEmpty()) return QObject::tr("Menu: %1").arg(QObject::tr(commandEntry(command).menuText).remove('&'));
    return keys.join(QStringLiteral(", "));
}

// Both halves come from the command's table entry, so a key or description changed there shows up
// here without an edit.
KeysLine line(Command command, const QString &more = QString())
{
    return KeysLine{keysOf(command, more), QObject::tr(commandEntry(command).does)};
}

// The list is built outside any QObject class, so this supplies tr with QObject's translation
// context. KeysWindow has a tr of its own from Q_OBJECT, which is why its texts spell out
// QObject::tr to stay in that same context.
QString tr(const char *text) { return QObject::tr(text); }

}  // namespace

// Built anew on each call, so the texts are translated at that moment; sections and lines appear
// in the window in the order given here. The data cursor's last line takes the first key of
// SetReference, so that command must keep at least one key in the table.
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
    // The parent is the graph's top-level window, which may hold other graphs too, so m_graph
    // records which one this window belongs to.
    explicit KeysWindow(GraphControl *graph) : QDialog(graph->window()), m_graph(graph)
    {
        // showKeysAndMouse searches by this name; the two must change together.
        setObjectName(QStringLiteral("keysAndMouse"));
        setWindowTitle(QObject::tr("Keys and mouse"));
        setModal(false);
        auto *layout = new QVBoxLayout(this);
        m_list = new QTableWidget(0, 2, this);
        m_list->setObjectName(QStringLiteral("keys"));
        m_list->setAccessibleName(QObject::tr("The graph's keys and mouse"));
        m_list->setHorizontalHeaderLabels({QObject::tr("Keys or mouse"), QObject::tr("What it does")});
        m_list->verticalHeader()->hide();
        m_list->setShowGrid(false);
        m_list->setWordWrap(true);  /* a line wraps where the window is narrow (a large font, 2x) */
        m_list->setTextElideMode(Qt::ElideNone);
        m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_list->setSelectionMode(QAbstractItemView::NoSelection);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fill();
        m_list->resizeColumnsToContents();
        // Measured after fill and before the resize modes below: once the second column stretches,
        // its width is whatever the table has left and no longer what its text needs.
        m_wholeWidth = m_list->columnWidth(0) + m_list->columnWidth(1);
        m_list->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        m_list->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        connect(m_list->horizontalHeader(), &QHeaderView::sectionResized, m_list, &QTableWidget::resizeRowsToContents);
        layout->addWidget(m_list);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        // The Close button has the reject role, hence this signal. Hiding keeps the window, so the
        // next opening finds it again with its size.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
        layout->addWidget(buttons);
        // The parent window can outlive the graph, and m_graph would then point to an object that
        // is gone.
        connect(graph, &QObject::destroyed, this, &QObject::deleteLater);
        fitToScreen();
    }
    const GraphControl *graph() const { return m_graph; }

protected:
    /* The rows' heights follow the width the lines wrap in, once it is known. */
    void resizeEvent(QResizeEvent *event) override
    {
        QDialog::resizeEvent(event);
        // The dialog's layout hands the table its new width only after this handler, so the rows
        // are measured from the event loop. With m_list as context, the call is dropped if the
        // table has gone by then.
        QTimer::singleShot(0, m_list, &QTableWidget::resizeRowsToContents);
    }

private:
    /* A section's title on a row of its own, across both columns. */
    void fill()
    {
        for (const KeysSection &section : keysAndMouseSections()) {
            // The count before inserting is the index of the new last row.
            const int title = m_list->rowCount();
            m_list->insertRow(title);
            auto *item = new QTableWidgetItem(section.title);
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            m_list->setItem(title, 0, item);
            auto *under = new QTableWidgetItem;  /* the cell the title spans over, named for a reader */
            under->setData(Qt::AccessibleTextRole, section.title);
            m_list->setItem(title, 1, under);
            // One row high and two columns wide.
            m_list->setSpan(title, 0, 1, 2);
            for (const KeysLine &l : section.lines) {
                const int row = m_list->rowCount();
                m_list->insertRow(row);
                m_list->setItem(row, 0, new QTableWidgetItem(l.keys));
                m_list->setItem(row, 1, new QTableWidgetItem(l.does));
            }
        }
    }

    /* Every line whole where the screen has room; else the lines wrap. */
    void fitToScreen()
    {
        const QRect screen = (window()->screen() ? window()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
        // The scroll bar's width is counted in so that its appearance doesn't force lines to wrap.
        // On a screen 1000 pixels wide the limit is 900: columns needing 700 are shown whole,
        // columns needing 1200 wrap.
        const int width = std::min(m_wholeWidth + 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width() + 24,
                                   screen.width() * 9 / 10);
        // This height is provisional; the width has to be set first because the row heights summed
        // below depend on it.
        resize(width, screen.height() * 8 / 10);  /* the rows' heights follow the width they wrap in */
        m_list->resizeRowsToContents();
        int height = m_list->horizontalHeader()->height() + 2 * m_list->frameWidth() + 70;
        for (int r = 0; r < m_list->rowCount(); ++r) height += m_list->rowHeight(r);
        // On a screen 800 pixels high the limit is 680: a list needing 500 gets just that, one
        // needing 900 gets 680 and scrolls.
        resize(width, std::min(height, screen.height() * 85 / 100));
    }

    // Not owned; graph() serves only to compare it.
    GraphControl *m_graph;
    QTableWidget *m_list;
    int m_wholeWidth = 0;  /* both columns with every line whole */
};

}  // namespace

// Each graph has at most one such window under its top-level window: an existing one, hidden or
// open, is reused, otherwise a new one is made. It stays owned by that top-level window, so the
// caller must not keep the pointer beyond the graph's life.
QWidget *showKeysAndMouse(GraphControl *graph)
{
    KeysWindow *window = nullptr;
    for (auto *made : graph->window()->findChildren<KeysWindow *>(QStringLiteral("keysAndMouse")))
        if (made->graph() == graph) window = made;
    if (!window) window = new KeysWindow(graph);
    window->show();
    // A window already open may lie behind others: raise puts it on top, and activateWindow asks
    // for the keyboard focus.
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace graph

#include "graph_keys_help.moc"
