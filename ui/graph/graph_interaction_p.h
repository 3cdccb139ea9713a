// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_interaction_p.h - the graph interaction's insides, shared by the
 * gestures (graph_interaction.cpp) and the commands (graph_commands.cpp).
 * One GraphInteraction per graph, its child; it holds the user's view state
 * that is not the graph's own: the zoom history, the reference point, the
 * data cursor, the statistics window.  All of it starts afresh for a new
 * file's samples (GraphControl::samplesReplaced).
 */
#ifndef LUMETRA2_GRAPH_INTERACTION_P_H
#define LUMETRA2_GRAPH_INTERACTION_P_H

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

#include "graph_commands.h"
#include "graph_data_cursor.h"
#include "graph_history.h"
#include "graph_scale.h"

class GraphControl;
class QCPItemRect;
class QCPLayer;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace graph {
class ReadoutOverlay;
class ReferenceMark;
}

class GraphInteraction : public QObject {
    Q_OBJECT
public:
    explicit GraphInteraction(GraphControl *graph);
    QString readout() const;
    void copyImage();

    /* graph_commands.cpp */
    bool perform(graph::Command command);
    bool available(graph::Command command) const;
    bool isOn(graph::Command command) const;
    const graph::DataCursor &dataCursor() const { return m_dataCursor; }
    /* What the readout says at the data cursor; empty while it is off. */
    QString dataCursorText() const;
    /* The reference at the data cursor while it is on, else at the sample
     * nearest to pos (where the mouse or the menu is), or at pos itself;
     * without pos, nowhere. */
    bool setReferenceAt(std::optional<QPointF> pos);

signals:
    /* The data cursor has moved, come or gone: the sample it stands on. */
    void dataCursorMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Drag { None, Pan, Box, Legend };

    /* graph_interaction.cpp: the gestures */
    void createOverlay();
    bool wheel(const QWheelEvent *event);
    bool press(const QMouseEvent *event);
    bool move(const QMouseEvent *event);
    bool release(const QMouseEvent *event);
    bool key(const QKeyEvent *event);
    bool escape();
    bool viewKey(int key);
    bool dataCursorKey(int key, Qt::KeyboardModifiers modifiers);
    bool traceKey(int key);
    void leave();
    void openMenu(QPoint globalPos);
    QPoint keyboardMenuPosition() const;
    void afterLayout();

    QList<QCPAxis *> axesAt(QPointF pos) const;
    QRectF plotArea() const;
    void zoomAroundCentre(double factor);
    void panByPixels(QPointF shift);
    void panTo(QPointF pos);
    void stretchBand(QPointF pos);
    void zoomToBand(QPointF pos);
    void cancelDrag();
    void viewMoved();
    void updateReadout();
    void hideReadout();

    /* graph_commands.cpp: the steps of the history, and the commands' work */
    void changeView(const std::function<void()> &change);
    void changeViewInRun(const std::function<void()> &change);
    void endRun();
    void recordStep(const graph::View &before);
    void walkHistory(bool back);
    void switchDataCursor(bool on);
    void showDataCursor();
    void followDataCursor();
    void moveDataCursor(const std::function<bool()> &move);
    void showStatistics();
    void newSamples();

    GraphControl *m_graph;
    QCPLayer *m_layer = nullptr;
    QCPItemRect *m_band = nullptr;
    graph::ReadoutOverlay *m_readout = nullptr;
    graph::ReferenceMark *m_reference = nullptr;
    graph::DataCursor m_dataCursor;
    graph::ViewHistory m_history;
    QPointer<QWidget> m_statistics;
    QTimer m_settle;
    Drag m_drag = Drag::None;
    bool m_legendMoving = false;     /* a press on the legend that has become a drag */
    Qt::MouseButton m_dragButton = Qt::NoButton;
    QPointF m_pressPos, m_legendGrab;
    graph::View m_pressView;
    bool m_runOpen = false;          /* a run of wheel notches or keys, one step of the history */
    graph::View m_runStart;
    bool m_hovering = false;         /* the cursor is over the graph and no drag is on */
    QPointF m_cursor;
};

#endif
