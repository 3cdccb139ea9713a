// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_control.h - the graph control: a QCustomPlot that holds copies of
 * the traces it is given and draws them in the plot, point and line styles
 * of the style codes (0-9, 0-24, 0-4).  NaN and infinite samples are gaps and
 * are left out of the axis scaling.
 *
 * What it shows besides the traces: axes with a small margin around the data
 * and labels that follow the tick step (graph_ticker.h); a legend of the
 * traces' names when more than one trace has samples, in the corner where it
 * hides the fewest of them (the user may drag it elsewhere); a title and axis
 * names cut with an ellipsis when they do not fit, whole in their tooltips;
 * and, while it has no traces, a quiet hint in the plot area.
 */
#ifndef LUMETRA2_GRAPH_CONTROL_H
#define LUMETRA2_GRAPH_CONTROL_H

#include <qcustomplot.h>

#include <array>
#include <vector>

namespace graph { class TracePlottable; }

/* What one trace was added with; for tests and the readout. */
struct TraceInfo {
    int plotStyle, pointStyle, lineStyle;
    unsigned rgb;             /* 0xRRGGBB */
    bool hasX;                /* PlotXY (true) or PlotY (false) */
    int count;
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
    int addTrace(const float *x, const float *y, int count, int plotStyle, int pointStyle,
                 int lineStyle, unsigned rgb);
    /* Removes every trace and schedules a redraw. */
    void removeAllTraces();
    int traceCount() const;
    TraceInfo traceInfo(int index) const;  /* index from 0, in the order added; codes -1 past the end */
    /* The name in the legend and the readout (index from 0). */
    void setTraceName(int index, const QString &name);
    QString traceName(int index) const;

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

    /* Shown in the middle of the plot area while there is no trace. */
    void setHintText(const QString &text);
    bool hintShown() const;

    /* The legend shows when more than one trace has samples and QCustomPlot's
     * own legend is visible (its visibility is the user's switch). */
    bool legendShown() const;
    QRectF legendArea() const;  /* empty while not shown */
    /* Puts the legend's top left corner at a pixel of the widget; it stays
     * there, clamped to the plot area, for the rest of the session. */
    void moveLegend(QPointF topLeft);

    /* The plottable of a trace (index from 0), for tests and interaction. */
    QCPAbstractPlottable *tracePlottable(int index) const;
    /* Sets both axes to the extent of the finite samples of all traces, with a
     * margin of a few percent, and at least half the largest mark, each side. */
    void rescaleToTraces();

    /* Where the mouse is, in graph units, when no sample is near it; empty
     * otherwise.  The interaction sets it; the window shows it. */
    void setCursorText(const QString &text);
    QString cursorText() const { return m_cursorText; }

signals:
    void cursorTextChanged(const QString &text);

protected:
    bool event(QEvent *event) override;
    void updateLayout() override;

private:
    void setUpAxes();
    void placeTitle(bool shown);
    void fitTitle();
    void fitAxisNames();
    int largestMarkReach() const;
    void updateLegendEntries();
    bool placeLegendWhereItHidesLeast();
    std::array<int, 4> samplesUnder(const std::array<QRectF, 4> &places) const;
    void showHint();

    QCPTextElement *m_title = nullptr;
    QCPItemText *m_hint = nullptr;
    QString m_titleText, m_xName, m_yName, m_hintText, m_cursorText;
    std::vector<graph::TracePlottable *> m_traces;  /* owned by QCustomPlot */
    QCPRange m_fullKeys, m_fullValues;  /* the full view as last set, and the plot area's size then */
    QSize m_fullViewSize;
    bool m_legendPlacementDue = false;
    bool m_legendMovedByUser = false;
};

#endif
