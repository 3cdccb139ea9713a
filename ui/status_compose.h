// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * status_compose.h - what a status line says, put together from its parts in
 * one place.
 *
 * Each part has its own writer: the program's message (a report, one point a
 * line: SetCtrlVal), the program's suggestions (ATTR_STATUS_SUGGESTIONS), the
 * notes of the window's parts (the graph's: what its log axes leave out), and
 * where the mouse is on the graph.  composeStatus alone decides their order
 * and how they are joined; StatusLine (status_line.h) only lays the result
 * out.  Plain Qt strings, no widget: its tests are one table.
 */
#ifndef LUMETRA2_STATUS_COMPOSE_H
#define LUMETRA2_STATUS_COMPOSE_H

#include <QLatin1String>
#include <QString>
#include <QStringList>

struct StatusParts {
    QString message;       /* one point a line */
    QString suggestions;   /* one a line */
    QStringList notes;     /* one a part of the window, in the order the parts first spoke; empty: nothing to say */
    QString cursor;        /* where the mouse is; empty when a sample's readout shows instead */
};

struct StatusText {
    QStringList points;    /* in the order shown, each whole */
    QString whole;         /* the points joined: everything the line says, as a screen reader reads it */
    QString cursor;        /* apart from the points, at the right of the first line */
};

/* Between two points on the line. */
inline constexpr QLatin1String kStatusJoint("; ");

/* The message's points, then the suggestions, then the notes, with the empty
 * ones left out; the cursor's place stays apart, so that the points do not
 * move as the mouse does. */
StatusText composeStatus(const StatusParts &parts);

#endif
