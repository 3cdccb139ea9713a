// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * status_line.h - the main window's status line: what the window has to say,
 * as a list of points, and where the mouse is on the window's graph.
 *
 * Its parts come from their own writers: the message the program sets (one
 * point per line of its text), the program's suggestions, the notes that
 * parts of the window add on their own (a graph that hides samples, say), and
 * the cursor's place.  composeStatus (status_compose.h) puts them in order;
 * this widget lays the points out joined by "; " over at most two lines; when
 * they do not all fit, the line shows the first whole points and a "more"
 * link (a button, reached with Tab or Alt+M) that opens all of them in a
 * small dialog.  Nothing is ever cut off without that link, and a long text
 * never widens the window.
 */
#ifndef LUMETRA2_STATUS_LINE_H
#define LUMETRA2_STATUS_LINE_H

#include <QAbstractButton>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

#include "status_compose.h"

/* The "more" link: underlined text in the link colour, a focus frame when it
 * has the keyboard focus; its '&' letter is its Alt shortcut. */
class LinkButton : public QAbstractButton {
public:
    explicit LinkButton(QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class StatusLine : public QWidget {
public:
    explicit StatusLine(QWidget *parent);

    /* The program's message: one point per line of `text`. */
    void setMessage(const QString &text);
    QString message() const { return message_; }
    /* The program's suggestions, one a line; a new message keeps them. */
    void setSuggestions(const QString &text);
    QString suggestions() const { return suggestions_; }
    /* A note of one part of the window, in the order the keys were first
     * used; an empty text takes it away. */
    void setNote(const QString &key, const QString &text);
    /* Every point, in the order composeStatus gives them. */
    QStringList points() const { return composed_.points; }
    /* Every point joined by "; ": the whole of what the line says. */
    QString wholeText() const { return composed_.whole; }

    void setCursorText(const QString &text);
    QString cursorText() const { return cursor_; }

    /* How the points are shown now: the lines drawn, how many points they
     * hold whole, and the link to the rest (hidden when all are shown). */
    QStringList shownLines() const { return lines_; }
    int shownPoints() const { return shownPoints_; }
    QAbstractButton *moreButton() const { return more_; }
    /* The dialog with every point, as the link opens it; returns when closed. */
    void showWhole();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void recompose();
    void relayout();
    int lineWidth(int index, int lineCount, int linkReserve) const;
    bool layOut(const QString &text, int linkReserve, int lineCount);
    void layOutFirstPointCut(const QString &text, int linkReserve);
    void placeMoreButton(int hidden);
    int roomFor(int cursorWidth) const;
    int textWidth() const;

    QString message_, suggestions_, cursor_;
    std::vector<std::pair<QString, QString>> notes_;  /* key, text */
    StatusText composed_;  /* of the parts above */
    QStringList lines_;
    int shownPoints_ = 0;
    int cursorRoom_ = 0;  /* on the first line, for the cursor's place: 0 while none is shown */
    LinkButton *more_;
    QTimer *giveRoomBack_;  /* a moment after the cursor's place has gone */
};

#endif
