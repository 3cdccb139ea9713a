// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_trace.h - one trace of the graph control as a QCustomPlot plottable.
 *
 * A trace draws its samples (x optional: without it the row number is x)
 * from its own copy or, borrowed, from the caller's arrays themselves, which
 * then must stay as they are while the trace exists; it keeps its style
 * codes, and its extents and fingerprint, taken in one pass when it is made.  QCustomPlot keeps doing the axes, layout and
 * interaction; the pixels of the traces come from graph_render.h, which draws
 * every visible trace of a layer into one canvas in a single pass: the first
 * trace of the layer draws them all and the others draw nothing, so the
 * canvas is blitted once however many traces there are.
 */
#ifndef LUMETRA2_GRAPH_TRACE_H
#define LUMETRA2_GRAPH_TRACE_H

#include <qcustomplot.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <vector>

#include "style_codes.h"

namespace graph {

/* Codes of style_codes.h, all known: the graph control refuses others. */
struct TraceStyle {
    int plot, point, line;
    unsigned rgb;  /* 0xRRGGBB */
    bool drawsLine() const;
    bool drawsMarkers() const { return plot == PLOT_CONNECTED_POINTS || plot == PLOT_SCATTER; }
};

/* The finite extent of some samples; found is false when there are none.
 * lowestPositive is where a logarithmic axis starts (infinite: no sample
 * above zero). */
struct Extent {
    double lower = 0, upper = 0;
    double lowestPositive = std::numeric_limits<double>::infinity();
    bool found = false;
    void include(double v);
    void include(const Extent &other);
};

/* Extents and fingerprint of samples (summarizeSamples, graph_summary.cpp). */
struct SampleSummary {
    Extent keys, values;    /* of the samples whose x and y are both finite */
    uint64_t fingerprint;   /* a hash of the samples: equal for the same samples */
};

/* Whether a trace copies its samples or draws from the caller's arrays. */
enum class SampleUse { Copy, Borrow };

class TracePlottable : public QCPAbstractPlottable {
public:
    TracePlottable(QCPAxis *keyAxis, QCPAxis *valueAxis, const double *x, const double *y, int count,
                   const TraceStyle &style, SampleUse use = SampleUse::Copy);

    const TraceStyle &style() const { return m_style; }
    int count() const { return m_count; }
    bool hasX() const { return m_x != nullptr; }
    double key(int i) const { return m_x ? m_x[i] : double(i); }
    double value(int i) const { return m_y[i]; }
    const double *xData() const { return m_x; }
    const double *yData() const { return m_y; }
    /* Extents of the samples whose x and y are both finite. */
    const Extent &keyExtent() const { return m_summary.keys; }
    const Extent &valueExtent() const { return m_summary.values; }
    /* A hash of the samples (not the style): equal for traces that draw the same data. */
    uint64_t fingerprint() const { return m_summary.fingerprint; }
    /* The number the user knows it by (its digit key); 0 until given one. */
    int number() const { return m_number; }
    void setNumber(int number) { m_number = number; }
    /* How x runs over the rows: noted by keyOrderOf (graph_samples_in_view.h) the first time it is asked,
     * and kept, as the samples never change; 0 until then.  Atomic: the statistics may ask on two threads. */
    std::atomic<unsigned char> &keyOrderNote() const { return m_keyOrderNote; }

    double selectTest(const QPointF &pos, bool onlySelectable, QVariant *details = nullptr) const override;
    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange &inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter *painter) override;
    void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;

private:
    bool finiteAt(int i) const;
    static void blitOnPixelGrid(QCPPainter *painter, QPoint topLeft, const QImage &image);
    QList<const TracePlottable *> visibleTracesOnLayer() const;

    std::vector<double> m_ownX, m_ownY;  /* the copy, when the trace keeps one */
    const double *m_x = nullptr, *m_y = nullptr;
    int m_count = 0;
    int m_number = 0;
    TraceStyle m_style;
    SampleSummary m_summary;
    mutable std::atomic<unsigned char> m_keyOrderNote{0};
};

/* The extents and fingerprint of count samples, in one pass (x null: the
 * row number is x). */
SampleSummary summarizeSamples(const double *x, const double *y, int count);

}  // namespace graph

#endif
