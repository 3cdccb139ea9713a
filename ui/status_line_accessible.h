// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * status_line_accessible.h - the status line for a screen reader: a label
 * whose name is what the line says, told again (NameChanged) whenever a new
 * report changes it, with a notice inside that shows each new report so
 * that a reader speaks it unasked; its "more" link a link named by its words.
 */
#ifndef LUMETRA2_STATUS_LINE_ACCESSIBLE_H
#define LUMETRA2_STATUS_LINE_ACCESSIBLE_H

#include <QString>

class StatusLine;

/* Makes status lines and their links known to Qt's accessibility; once. */
void attachStatusAccessibility();
/* The line now says `whole` (every point, without the cursor's place). */
void tellStatus(StatusLine *line, const QString &whole);

#endif
