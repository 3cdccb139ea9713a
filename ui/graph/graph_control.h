// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_control.h - the graph control: a QCustomPlot that holds the traces
 * it is given (copies, or borrowed arrays) and draws them in the plot, point and line styles
 * of the style codes (0-9, 0-24, 0-4).  NaN and infinite samples are gaps and
 * are left out of the axis scaling; so are samples at or below zero on a
 * logarithmic axis.
 *
 * What it shows besides the traces: axes with a small margin around the data
 * and labels that follow the tick step (graph_ticker.h); a legend of the
 * traces that have samples when more than one has, in the corner where it
 * hides the fewest of them, or right of the plot when every corner would hide
 * some (the user may drag it elsewhere); a title and axis
 * names cut with an ellipsis when they do not fit, whole in their tooltips;
 * and, while it draws no sample (no trace, or only gaps), a quiet hint in the
 * plot area: how to open a file, or why the file shown draws nothing.
 *
 * The view (ranges, legend, grid, log axes) is the user's: new traces go to
 * the full view, except when all traces are replaced by traces of the same
 * samples (only their styles changed), which keep the ranges they had.
 */
#ifndef LUMETRA2_GRAPH_CONTROL_H
#define LUMETRA2_GRAPH_CONTROL_H

#include <qcustomplot.h>

#include "graph_history.h"
#include "graph_scale.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace graph { class TracePlottable; struct Extent; struct GraphColours; }

/* What one trace was added with; for tests and the readout. */
struct TraceInfo {
    int plotStyle, pointStyle, lineStyle;
    unsigned rgb;             /* 0xRRGGBB */
    bool hasX;                /* PlotXY (true) or PlotY (false) */
    int count;
    bool shown = true;        /* false while the user has hidden it (setTraceShown) */
};

class GraphControl : public QCustomPlot {
    Q_OBJECT
public:
    explicit GraphControl(QWidget *parent = nullptr);
    ~GraphControl() override;

    /* Copies count samples; x null means the row number is x.  Returns the
     * new trace's number (from 1), or -1 for a style code that style_codes.h
     * does not know or a negative count.  The trace is named "Trace <number>"
     * until setTraceName names it. */
    int addTrace(const double *x, const double *y, int count, int plotStyle, int pointStyle,
                 int lineStyle, unsigned rgb);
    /* The same, but the trace draws from the arrays themselves, not from a
     * copy: they must stay alive and unchanged as long as the trace is there
     * (until removeAllTraces). */
    int addBorrowedTrace(const double *x, const double *y, int count, int plotStyle, int pointStyle,
                         int lineStyle, unsigned rgb);
    /* Removes every trace and schedules a redraw. */
    void removeAllTraces();
    int traceCount() const;
    TraceInfo traceInfo(int index) const;  /* index from 0, in the order added; codes -1 past the end */
    /* The name in the legend and the readout (index from 0). */
    void setTraceName(int index, const QString &name);
    QString traceName(int index) const;
    /* The user hides a trace and shows it again (a click on its legend entry,
     * its digit key): a hidden trace keeps its greyed legend entry and is left
     * out of the drawing, the full view, fits, statistics and the readout.
     * Traces of the same samples as the ones removed last keep the state;
     * other samples come shown.  tracesShownChanged tells each change. */
    void setTraceShown(int index, bool shown);
    bool traceShown(int index) const;
    int hiddenTraceCount() const;
    /* The trace whose legend entry is at a pixel of the widget, or -1. */
    int legendEntryAt(QPointF pos) const;
    /* The number the digit keys 1 to 9 and 0 (10) know a trace by: its
     * place in the order added, until setTraceNumber gives it its own (the
     * viewer's trace 2 is the first added in X-data mode). */
    void setTraceNumber(int index, int number);
    int traceNumbered(int number) const;  /* the index, or -1 */

    /* Whole texts, as set; what is drawn may be cut to fit (shownTexts). */
    void setTitleText(const QString &text);
    void setXAxisName(const QString &text);
    void setYAxisName(const QString &text);
    QString titleText() const { return m_titleText; }
    QString xAxisName() const { return m_xName; }
    QString yAxisName() const { return m_yName; }
    /* Title, x name, y name as the last redraw drew them. */
    QStringList shownTexts() const;
    /* The tooltip at a pixel of the widget: the whole title or axis name where
     * it is drawn cut; empty elsewhere. */
    QString toolTipAt(QPointF pos) const;

    /* Shown in the middle of the plot area while no trace has a sample it
     * can draw (x and y finite): none is there, or every sample is a gap. */
    void setHintText(const QString &text);
    QString hintText() const { return m_hintText; }
    bool hintShown() const;

    /* The legend is drawn when the user's switch (legendShown) is on and
     * more than one trace has samples. */
    bool legendDrawn() const;
    QRectF legendArea() const;  /* empty while not drawn */
    /* Puts the legend's top left corner at a pixel of the widget; it stays
     * there, clamped to the plot area, while the traces draw the same
     * samples: traces of other samples (a new file) place it afresh. */
    void moveLegend(QPointF topLeft);
    /* After a pan or zoom: the legend, unless the user has dragged it, goes
     * where it hides the fewest samples of the view now, as after Open. */
    void placeLegendForView();

    /* The plottable of a trace (index from 0), for tests and interaction. */
    QCPAbstractPlottable *tracePlottable(int index) const;
    /* Sets both axes to the extent of the samples of all traces that they
     * can show, with a margin of a few percent, and at least half the largest
     * mark, each side; without a redraw. */
    void rescaleToTraces();
    /* The same, and a queued redraw: what Home does. */
    void showFullView();
    /* Fits (graph_fit.cpp), each with a queued redraw: the y axis to the
     * shown samples whose x is in view, the x axis to every shown sample;
     * the margins as the full view makes them, the other axis kept. */
    void fitYToView();
    void fitXToSamples();
    /* The view as Back and Forward keep it, and one of those shown again. */
    graph::View view() const;
    void showView(const graph::View &view);

    /* The user's switch for the legend (L, the context menu); on at first. */
    bool legendShown() const;
    void setLegendShown(bool shown);
    bool gridShown() const;
    void setGridShown(bool shown);
    bool isLogScale(const QCPAxis *axis) const;
    /* The values at the ends of what an axis shows (its range holds the
     * coordinates of graph_scale.h); infinite past the largest double. */
    QCPRange shownValues(const QCPAxis *axis) const;
    /* Switches xAxis or yAxis between linear and logarithmic and fits it
     * to the samples it can show. */
    void setLogScale(QCPAxis *axis, bool log);

    /* The time axis: x values as seconds since 1970 in UTC, on the x tick
     * labels and in the readout.  Off at first and again for traces of other
     * samples (a new file); it makes the x axis linear, as a log x axis
     * switches it off.  timeAxisChanged tells each change. */
    bool timeAxis() const { return m_timeAxis; }
    void setTimeAxis(bool on);

    /* The file line of the first row (row 0), for the readout's "row 4645
     * (line 4649)"; 0 when unknown, the readout then names the row alone. */
    void setFirstRowLine(int line) { m_firstRowLine = std::max(0, line); }
    int firstRowLine() const { return m_firstRowLine; }

    /* What the graph leaves out and says so, for the window's status line:
     * the samples a logarithmic axis cannot show ("312 samples at or below
     * zero are not shown on the log y axis"); empty when nothing is hidden.
     * noteChanged tells when it changes. */
    QString note() const { return m_note; }

    /* Where the mouse is, in graph units, when no sample is near it; empty
     * otherwise.  The interaction sets it; the window shows it. */
    void setCursorText(const QString &text);
    QString cursorText() const { return m_cursorText; }

signals:
    void cursorTextChanged(const QString &text);
    void noteChanged(const QString &text);
    void timeAxisChanged(bool on);
    void tracesShownChanged();
    /* Traces of other samples than before have come (a new file, another x):
     * what the user did with the old ones' view goes with them. */
    void samplesReplaced();

protected:
    bool event(QEvent *event) override;
    void updateLayout() override;

private:
    void setUpAxes();
    void applyColours(const graph::GraphColours &colours);  /* graph_palette.cpp */
    int addTraceOf(graph::TracePlottable *trace);
    void placeTitle(bool shown);
    void fitNewTrace();
    void newSamplesArrived();
    void updateNote();
    int samplesHiddenByLog(const QCPAxis *axis) const;
    void noteFullView();
    bool inFullView() const;
    void fitTitle();
    void fitAxisNames();
    int largestMarkReach() const;
    graph::AxisView fullView(const QCPAxis *axis) const;
    graph::AxisView viewAround(const QCPAxis *axis, const graph::Extent &extent) const;
    graph::Extent valuesOfShownSamplesInView() const;
    void setUpLegend();
    void updateLegendEntries();
    void greyLegendEntry(graph::TracePlottable *trace);
    bool placeLegendWhereItHidesLeast();
    bool placeLegendOutside(bool outside);
    void standLegendOutside();
    std::array<int, 4> samplesUnder(const std::array<QRectF, 4> &places) const;
    void showHint();
    bool keepPlotLeftEdge();

    /* The ranges of the traces last removed, for their successors if those
     * turn out to draw the same samples; when they were the full view, the
     * successors get the full view for their own marks. */
    struct KeptView {
        std::vector<uint64_t> fingerprints;
        std::vector<bool> shown;
        graph::AxisView keys, values;
        bool full;
    };

    QCPTextElement *m_title = nullptr;
    QCPItemText *m_hint = nullptr;
    QString m_titleText, m_xName, m_yName, m_hintText, m_cursorText, m_note;
    std::vector<graph::TracePlottable *> m_traces;  /* owned by QCustomPlot */
    std::optional<KeptView> m_keptView;
    graph::AxisView m_fullKeys, m_fullValues;  /* the full view as last set, and the plot area's size then */
    QSize m_fullViewSize;
    bool m_legendPlacementDue = false;
    bool m_legendMovedByUser = false;  /* for these samples: new ones place it afresh */
    bool m_legendOutside = false;      /* right of the plot, as every corner hid samples */
    bool m_noteDue = false;
    bool m_timeAxis = false;
    int m_firstRowLine = 0;
};

#endif
