// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * graph_focus_frame.cpp - the graph's focus frame (see graph_focus_frame.h).
 *
 * QCustomPlot paints its whole area itself, so the style's focus frame never
 * shows on it; the frame is a child widget over the graph instead, which the
 * mouse passes through, painted after the graph.  It watches the graph's
 * focus, keys and size through an event filter.
 */
#include "graph_focus_frame.h"

#include <QEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

#include "graph_palette.h"

namespace graph {
namespace {

const int FrameWidth = 2;

class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget *graph) : QWidget(graph)
    {
        setObjectName(QStringLiteral("focusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
        graph->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            setVisible(static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason);
            break;
        case QEvent::FocusOut:
            hide();
            break;
        case QEvent::KeyPress:  /* the keys are in use: show where they go */
            show();
            break;
        case QEvent::Resize:
            setGeometry(parentWidget()->rect());
            break;
        default:
            break;
        }
        if (isVisible())
            raise();
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(graphColours(palette()).focus, FrameWidth));
        const qreal inset = FrameWidth / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
};

}  // namespace

void attachFocusFrame(QWidget *widget)
{
    auto *frame = new FocusFrame(widget);
    frame->setGeometry(widget->rect());
}

}  // namespace graph
