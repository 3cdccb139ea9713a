// SPDX-License-Identifier: GPL-3.0-or-later
// The graph's measuring at full capacity: ten random walks of 100000 samples
// in a shown 1167 x 744 graph (offscreen), each gesture timed from its event
// sent to the graph to the end of the graph's paint that shows it: a step of
// the data cursor (the Right key), a reference set (R), a legend entry
// clicked (its trace hidden or shown again), Fit Y (the Y key), and Fit Y's
// work alone over the million samples.  Each reports what it redrew, per
// gesture: fullReplots (every layer drawn again, the traces too) and paints
// (the widget's paint).  A gesture that should redraw the overlay alone has
// a twin that redraws everything after it (FullRedraw), and one while a
// screen reader listens (Heard); BM_FullRedraw is
// the redraw alone and BM_PaintAlone the paint alone, so the difference
// shows.  Start at gesture().
#include <benchmark/benchmark.h>

#include "bench_main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <vector>

#include "graph_commands.h"
#include "graph_control.h"
#include "heard_events.h"
#include "sample_traces.h"

namespace {

constexpr int traceCount = 10, sampleCount = 100000;
const QSize graphSize(1167, 744);

/* What the graph drew: full replots (beforeReplot, which a layer's own
 * replot does not emit) and paints of the widget. */
class RedrawCount : public QObject {
public:
    explicit RedrawCount(GraphControl *graph)
    {
        graph->installEventFilter(this);
        connect(graph, &QCustomPlot::beforeReplot, this, [this] { ++fullReplots; });
    }
    long fullReplots = 0, paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

/* The shown graph, made once, with a redraw counter. */
GraphControl &graph()
{
    static GraphControl *shown = nullptr;
    if (shown) return *shown;
    shown = new GraphControl;
    shown->resize(graphSize);
    const auto walks = randomWalks(traceCount, sampleCount);
    for (int t = 0; t < traceCount; ++t)
        shown->addTrace(nullptr, walks[size_t(t)].data(), sampleCount, 1, 12, 0, samplePalette[t]);
    shown->show();
    shown->replot();
    QApplication::processEvents();
    return *shown;
}

RedrawCount &counter()
{
    static RedrawCount *count = new RedrawCount(&graph());
    return *count;
}

/* Whatever the gesture queued: the replot's timer, the widget's update, its paint. */
void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

/* Each benchmark starts from the full view of every trace, no data cursor, no reference. */
void startAfresh()
{
    GraphControl &g = graph();
    if (graph::graphCommandOn(&g, graph::Command::DataCursor)) graph::runGraphCommand(&g, graph::Command::DataCursor);
    if (graph::graphCommandAvailable(&g, graph::Command::ClearReference))
        graph::runGraphCommand(&g, graph::Command::ClearReference);
    for (int t = 0; t < g.traceCount(); ++t) g.setTraceShown(t, true);
    graph::runGraphCommand(&g, graph::Command::FullView);
    settle();
}

void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, code, modifiers);
    QApplication::sendEvent(&graph(), &press);
}

void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, at, graph().mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&graph(), &event);
}

/* Times `act` (an event to the graph) and then `after` (a redraw forced, or
 * nothing) until the graph has painted; reports what was drawn per gesture. */
template <typename Act, typename After>
void gesture(benchmark::State &state, Act act, After after)
{
    RedrawCount &count = counter();
    const long replotsBefore = count.fullReplots, paintsBefore = count.paints;
    for (auto _ : state) {
        act();
        after();
        settle();
    }
    const double gestures = double(state.iterations());
    state.counters["fullReplots"] = double(count.fullReplots - replotsBefore) / gestures;
    state.counters["paints"] = double(count.paints - paintsBefore) / gestures;
}

void nothing() {}
void fullRedraw() { graph().replot(); }

/* Right, a thousand times, then Left as often: every step lands on a sample in view. */
auto cursorStep()
{
    return [step = 0]() mutable { key((step++ / 1000) % 2 ? Qt::Key_Left : Qt::Key_Right); };
}

void BM_DataCursorStep(benchmark::State &state)
{
    startAfresh();
    key(Qt::Key_D);
    settle();
    gesture(state, cursorStep(), nothing);
}
BENCHMARK(BM_DataCursorStep)->Unit(benchmark::kMicrosecond);

/* The same while a screen reader listens: each step also makes the sample
 * a reader is told of and its events, which go to a handler as they would
 * to Qt's bridge (which queues them on the bus, not waiting for the reader). */
void BM_DataCursorStepHeard(benchmark::State &state)
{
    startAfresh();
    HeardEvents heard;
    key(Qt::Key_D);
    settle();
    gesture(state, cursorStep(), nothing);
    state.counters["events"] = double(heard.events.size()) / double(state.iterations());
}
BENCHMARK(BM_DataCursorStepHeard)->Unit(benchmark::kMicrosecond);

void BM_DataCursorStepFullRedraw(benchmark::State &state)
{
    startAfresh();
    key(Qt::Key_D);
    settle();
    gesture(state, cursorStep(), fullRedraw);
}
BENCHMARK(BM_DataCursorStepFullRedraw)->Unit(benchmark::kMicrosecond);

/* R with the pointer over the middle of the plot: the reference at the
 * sample the readout names there (or the place), set anew each time. */
void BM_SetReference(benchmark::State &state)
{
    startAfresh();
    mouse(QEvent::MouseMove, graph().axisRect()->rect().center(), Qt::NoButton);
    settle();
    gesture(state, [] { key(Qt::Key_R); }, nothing);
}
BENCHMARK(BM_SetReference)->Unit(benchmark::kMicrosecond);

void BM_SetReferenceFullRedraw(benchmark::State &state)
{
    startAfresh();
    mouse(QEvent::MouseMove, graph().axisRect()->rect().center(), Qt::NoButton);
    settle();
    gesture(state, [] { key(Qt::Key_R); }, fullRedraw);
}
BENCHMARK(BM_SetReferenceFullRedraw)->Unit(benchmark::kMicrosecond);

/* A click on the first legend entry: its trace hidden, then shown, by turns. */
void BM_LegendToggle(benchmark::State &state)
{
    startAfresh();
    const QPointF entry = QRectF(graph().legend->item(0)->outerRect()).center();
    if (graph().legendEntryAt(entry) != 0) state.SkipWithError("no legend entry of trace 1 found");
    gesture(state, [entry] {
        mouse(QEvent::MouseButtonPress, entry, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, entry, Qt::LeftButton);
    }, nothing);
}
BENCHMARK(BM_LegendToggle)->Unit(benchmark::kMillisecond);

/* Y fits y to the samples in view, all million of them; the x range
 * alternates between the full view and its middle half, so each fit
 * finds another y range. */
void BM_FitYKey(benchmark::State &state)
{
    startAfresh();
    const QCPRange full = graph().xAxis->range();
    bool half = false;
    gesture(state, [&] {
        half = !half;
        graph().xAxis->setRange(half ? QCPRange(full.lower + full.size() / 4, full.upper - full.size() / 4) : full);
        key(Qt::Key_Y);
    }, nothing);
}
BENCHMARK(BM_FitYKey)->Unit(benchmark::kMillisecond);

/* The fit's work alone: the y extent of the samples in view, then the view. */
void BM_FitYToView(benchmark::State &state)
{
    startAfresh();
    GraphControl &g = graph();
    for (auto _ : state) g.fitYToView();
    settle();
    state.counters["samples"] = double(traceCount) * sampleCount;
}
BENCHMARK(BM_FitYToView)->Unit(benchmark::kMillisecond);

/* The widget's paint alone, every layer's buffer as it is: the least a gesture costs. */
void BM_PaintAlone(benchmark::State &state)
{
    startAfresh();
    gesture(state, [] { graph().repaint(); }, nothing);
}
BENCHMARK(BM_PaintAlone)->Unit(benchmark::kMicrosecond);

/* Everything drawn again and painted, for the gestures above to be measured against. */
void BM_FullRedraw(benchmark::State &state)
{
    startAfresh();
    gesture(state, fullRedraw, nothing);
}
BENCHMARK(BM_FullRedraw)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) { return run_benchmarks_offscreen(argc, argv); }
