// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_statistics_window.cpp - the Statistics window (see
 * graph_statistics_window.h).  StatisticsWindow::follow is where to start:
 * after each redraw of the graph it works the statistics out again if what
 * they depend on (the x range, the traces and which are shown) has changed.
 */
#include "graph_statistics_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "graph_control.h"
#include "graph_readout.h"
#include "graph_scale.h"
#include "graph_statistics.h"
#include "graph_ticker.h"
#include "graph_time.h"
#include "graph_trace.h"

namespace graph {

namespace {

// The order here is the order of the cells that fill() lists for a row, so a column added, moved
// or dropped must change in both places. Columns follows the count by itself, and fill() sizes its
// row by it.
const char *const Headings[] = {"Trace", "Samples", "Gaps", "Min", "x at min", "Max", "x at max", "Mean",
                                "Std. deviation"};
const int Columns = int(sizeof Headings / sizeof Headings[0]);
const int GapBesideWindow = 8;

/* What the statistics depend on: when it is the same, so are they.  The
 * traces' samples by their fingerprints: a new file's trace may be made
 * where the last one's was freed. */
struct Basis {
    QCPRange keys;
    bool timeX = false;
    // Entry i of traces, samples and names describes the same shown trace. A hidden trace has no
    // entry, so i is a table row and not the graph's trace index.
    std::vector<const TracePlottable *> traces;
    std::vector<uint64_t> samples;
    QStringList names;
    // Ranges are compared exactly, so the smallest pan counts as a change. Names take part because
    // they are printed in the table, though no statistic depends on them.
    bool operator==(const Basis &other) const
    {
        return keys == other.keys && timeX == other.timeX && traces == other.traces && samples == other.samples &&
               names == other.names;
    }
};

// NaN stands for a statistic that does not exist and becomes an empty cell, which fill() gives an
// accessible text of its own.
QString number(double value) { return std::isnan(value) ? QString() : readoutNumber(value); }

// A replot of the graph leads through follow() to refresh(), which gathers a Basis and hands it to
// fill() only if it differs from the noted one. Copying reads the text back out of the table's
// items, so the clipboard holds what was last filled in.
class StatisticsWindow : public QDialog {
    Q_OBJECT  /* found by findChildren */
public:
    // The parent is the graph's top-level window, which owns the dialog and deletes it; the graph
    // itself is only referred to.
    explicit StatisticsWindow(GraphControl *graph) : QDialog(graph->window()), m_graph(graph)
    {
        setObjectName(QStringLiteral("statisticsWindow"));
        setWindowTitle(tr("Statistics"));
        setModal(false);
        // Closing hides the dialog and keeps it alive, so that showStatisticsWindow() can find it
        // and show it again.
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto *layout = new QVBoxLayout(this);
        m_range = new QLabel(this);
        m_range->setObjectName(QStringLiteral("range"));
        layout->addWidget(m_range);
        m_table = new QTableWidget(0, Columns, this);
        m_table->setObjectName(QStringLiteral("table"));
        m_table->setAccessibleName(tr("Statistics of the shown traces"));
        m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_table->verticalHeader()->hide();
        // Makes the table's size hint follow its cells, which adjustSize() in fitTable() relies
        // on.
        m_table->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
        QStringList headings;
        for (const char *heading : Headings) headings << tr(heading);
        m_table->setHorizontalHeaderLabels(headings);
        // An item view handles the copy key itself, for its current cell. The filter sees the key
        // first and copies the whole table instead.
        m_table->installEventFilter(this);
        layout->addWidget(m_table);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
        QPushButton *copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::ActionRole);
        copy->setAccessibleDescription(tr("The table onto the clipboard as tab-separated text (Ctrl+C)"));
        connect(copy, &QPushButton::clicked, this, &StatisticsWindow::copy);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::hide);
        layout->addWidget(buttons);
        connect(graph, &QCustomPlot::afterReplot, this, &StatisticsWindow::follow);
        connect(graph, &QObject::destroyed, this, &QObject::deleteLater);  /* it may stand in another's window */
    }

    const GraphControl *graph() const { return m_graph; }

    void follow()
    {
        // A hidden window does no work on a replot; showBesideGraph() catches up when it is shown
        // again.
        if (isVisible()) refresh();
    }

    void refresh()
    {
        const Basis now = basis();
        // Replots that leave the basis alone stop here, before any statistics are computed.
        if (m_basis && *m_basis == now) return;
        m_basis = now;
        fill(now);
    }

    void showBesideGraph()
    {
        // With no basis noted, refresh() fills the table even if nothing has changed since it was
        // last shown.
        m_basis.reset();
        refresh();
        // Comes after refresh(), since the place depends on the size the filled table gives the
        // window. A window already visible stays where the user has put it.
        if (!isVisible()) placeBesideGraph();
        show();
        raise();
        activateWindow();
    }

    QString tableText() const
    {
        QStringList lines;
        QStringList cells;
        for (int c = 0; c < Columns; ++c) cells << m_table->horizontalHeaderItem(c)->text();
        lines << cells.join('\t');
        for (int r = 0; r < m_table->rowCount(); ++r) {
            cells.clear();
            // A cell without an item is written as empty text, which keeps later cells in their
            // columns.
            for (int c = 0; c < Columns; ++c) cells << (m_table->item(r, c) ? m_table->item(r, c)->text() : QString());
            lines << cells.join('\t');
        }
        return lines.join('\n') + '\n';
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Accepting the ShortcutOverride claims the key for the table, so that a shortcut on the
        // same keys does not take it; Qt then sends it as a KeyPress. Copying on the KeyPress
        // alone makes it happen once a press.
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            if (static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
                if (event->type() == QEvent::KeyPress) copy();
                event->accept();
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

    // Serves the copy key when the focus is on another child, such as a button, that lets the key
    // pass up. Other keys go on to QDialog, which hides the window on Escape.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->matches(QKeySequence::Copy)) copy();
        else QDialog::keyPressEvent(event);
    }

private:
    Basis basis() const
    {
        Basis b;
        b.keys = m_graph->shownValues(m_graph->xAxis);
        b.timeX = m_graph->timeAxis();
        for (int i = 0; i < m_graph->traceCount(); ++i) {
            if (!m_graph->traceShown(i)) continue;
            // The cast is unchecked: tracePlottable() has to return a TracePlottable for every
            // shown trace.
            b.traces.push_back(static_cast<const TracePlottable *>(m_graph->tracePlottable(i)));
            b.samples.push_back(b.traces.back()->fingerprint());
            b.names << m_graph->traceName(i);
        }
        return b;
    }

    /* An end of the view, to the x axis' pixel as the cursor's place is
     * written, or as typed when that is shorter (1, not 1.000). */
    QString endText(double key, bool timeX) const
    {
        const QCPAxis *axis = m_graph->xAxis;
        const AxisScale scale = AxisScale::of(axis);
        // The resolution is taken at this end's own pixel, because on a logarithmic axis a pixel
        // spans a different amount of x at either end.
        const double resolution = valuePerPixel(axis, scale, pixelOf(axis, scale, key));
        const QString toPixel = timeX ? utcText(key, resolution) : numberText(key, resolution);
        const QString exact = keyText(key, timeX);
        return exact.size() <= toPixel.size() ? exact : toPixel;
    }

    QString keyText(double key, bool timeX) const { return std::isnan(key) ? QString() : timeX ? utcText(key) : number(key); }

    void fill(const Basis &b)
    {
        m_range->setText(tr("Over x from %1 to %2").arg(endText(b.keys.lower, b.timeX), endText(b.keys.upper, b.timeX)));
        const QList<const TracePlottable *> traces(b.traces.begin(), b.traces.end());
        // Row r pairs result r with name r, so the results must come in the order of the traces
        // passed in.
        const std::vector<TraceStatistics> all = statisticsOf(traces, b.keys.lower, b.keys.upper);
        m_table->setRowCount(int(all.size()));
        for (int r = 0; r < int(all.size()); ++r) {
            const TraceStatistics &s = all[size_t(r)];
            const QString cells[Columns] = {b.names[r], QString::number(s.samples), QString::number(s.gaps),
                                            number(s.min), keyText(s.xAtMin, b.timeX), number(s.max),
                                            keyText(s.xAtMax, b.timeX), number(s.mean), number(s.deviation)};
            for (int c = 0; c < Columns; ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                if (cells[c].isEmpty()) item->setData(Qt::AccessibleTextRole, tr("none"));  /* no mean of no sample */
                if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The table takes ownership of the item and deletes the one it replaces, so
                // refilling leaks nothing.
                m_table->setItem(r, c, item);
            }
        }
        // Column widths must be settled before fitTable(), whose size hint is built from them.
        m_table->resizeColumnsToContents();
        fitTable();
    }

    /* As wide and tall as the table's cells (it follows them), up to most of the screen. */
    void fitTable()
    {
        const QRect screen = (window()->screen() ? window()->screen() : QGuiApplication::primaryScreen())->availableGeometry();
        // On an available area of 1920 by 1080 the table may grow to 1440 by 540; beyond that it
        // scrolls. The limit is set anew at each fill, so it follows the window to another screen.
        m_table->setMaximumSize(screen.width() * 3 / 4, screen.height() / 2);
        adjustSize();
    }

    /* Where the screen has room beside the graph's window: right of it, left
     * of it, below, above; else inside its lower right corner. */
    void placeBesideGraph()
    {
        adjustSize();
        const QWidget *main = m_graph->window();
        const QRect frame = main->frameGeometry(), own = frameGeometry();
        const QRect screen = (main->screen() ? main->screen() : QGuiApplication::primaryScreen())->availableGeometry();
        const int gap = GapBesideWindow;
        // For a graph frame at (100, 100) of 800 by 600, right() is 899 and bottom() 699. A window
        // of 400 by 200 is then tried at (907, 100), (-308, 100), (499, 707) and (499, -108).
        const QPoint places[] = {{frame.right() + gap, frame.top()}, {frame.left() - gap - own.width(), frame.top()},
                                 {frame.right() - own.width(), frame.bottom() + gap},
                                 {frame.right() - own.width(), frame.top() - gap - own.height()}};
        for (const QPoint &at : places) {
            // A place counts only if the whole window fits in the available area; the first that
            // does wins.
            if (!screen.contains(QRect(at, own.size()))) continue;
            move(at);
            return;
        }
        // With the numbers above this gives (491, 491), inside the graph's frame by the gap.
        move(frame.right() - own.width() - gap, frame.bottom() - own.height() - gap);
    }

    void copy() { QGuiApplication::clipboard()->setText(tableText()); }

    GraphControl *m_graph;
    QLabel *m_range;
    QTableWidget *m_table;
    // Empty until the first refresh() and after showBesideGraph() resets it; either way the next
    // refresh() fills the table.
    std::optional<Basis> m_basis;
};

}  // namespace

QWidget *showStatisticsWindow(GraphControl *graph)
{
    StatisticsWindow *window = nullptr;
    // Several graphs may share one top-level window, so a match by name and type is not enough:
    // the window must also belong to this graph.
    for (auto *made : graph->window()->findChildren<StatisticsWindow *>(QStringLiteral("statisticsWindow")))
        if (made->graph() == graph) window = made;
    if (!window) window = new StatisticsWindow(graph);
    window->showBesideGraph();
    return window;
}

QString statisticsTableText(const QWidget *window)
{
    // A null pointer or some other widget fails the cast and gives an empty string.
    const auto *statistics = dynamic_cast<const StatisticsWindow *>(window);
    return statistics ? statistics->tableText() : QString();
}

}  // namespace graph

#include "graph_statistics_window.moc"
