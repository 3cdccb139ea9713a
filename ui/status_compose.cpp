// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * status_compose.cpp - the status line's parts in their order (see
 * status_compose.h): what the program reports first, as the user asked for
 * it; what it suggests about the window next; what the window's parts note
 * on their own last.
 */
#include "status_compose.h"

StatusText composeStatus(const StatusParts &parts)
{
    StatusText text;
    text.points = parts.message.split('\n', Qt::SkipEmptyParts);
    text.points << parts.suggestions.split('\n', Qt::SkipEmptyParts);
    for (const QString &note : parts.notes)
        if (!note.isEmpty())
            text.points << note;
    text.whole = text.points.join(kStatusJoint);
    text.cursor = parts.cursor;
    return text;
}
