// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_control.h - the graph control: a QCustomPlot that holds copies of
 * the traces it is given and draws them in the plot, point and line styles
 * of the style codes (0-9, 0-24, 0-4).  NaN and infinite samples are gaps and
 * are left out of the axis scaling; so are samples at or below zero on a
 * logarithmic axis.
 *
 * The view (ranges, legend, grid, log axes) is the user's: new traces go to
 * the full view, except when all traces are replaced by traces of the same
 * samples (only their styles changed), which keep the ranges they had.
 */
#ifndef LUMETRA2_GRAPH_CONTROL_H
#define LUMETRA2_GRAPH_CONTROL_H

#include <qcustomplot.h>

#include <cstdint>
#include <optional>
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
     * does not know or a negative count. */
    int addTrace(const double *x, const double *y, int count, int plotStyle, int pointStyle,
                 int lineStyle, unsigned rgb);
    /* Removes every trace and schedules a redraw. */
    void removeAllTraces();
    int traceCount() const;
    TraceInfo traceInfo(int index) const;  /* index from 0, in the order added; codes -1 past the end */

    void setTitleText(const QString &text);
    void setXAxisName(const QString &text);
    void setYAxisName(const QString &text);
    QString titleText() const;
    QString xAxisName() const;
    QString yAxisName() const;

    /* The plottable of a trace (index from 0), for tests and interaction. */
    QCPAbstractPlottable *tracePlottable(int index) const;
    /* Sets both axes to the extent of the samples of all traces that they
     * can show, without a redraw. */
    void rescaleToTraces();
    /* The same, and a queued redraw: what Home does. */
    void showFullView();

    bool legendShown() const;
    void setLegendShown(bool shown);
    bool gridShown() const;
    void setGridShown(bool shown);
    bool isLogScale(const QCPAxis *axis) const;
    /* Switches xAxis or yAxis between linear and logarithmic and fits it
     * to the samples it can show. */
    void setLogScale(QCPAxis *axis, bool log);

private:
    void placeTitle(bool shown);
    void fitNewTrace();

    /* The ranges of the traces last removed, for their successors if those
     * turn out to draw the same samples. */
    struct KeptView {
        std::vector<uint64_t> fingerprints;
        QCPRange keys, values;
    };

    QCPTextElement *m_title = nullptr;
    std::vector<graph::TracePlottable *> m_traces;  /* owned by QCustomPlot */
    std::optional<KeptView> m_keptView;
};

#endif
