// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * accessible_names.h - what a screen reader hears of the controls a panel
 * file builds: the style rings and colour buttons of a grid row are named by
 * the row's label and what they set ("Trace 2 marker", "Trace 2 colour:
 * red"), and the colour in words follows the colour chosen.
 */
#ifndef LUMETRA2_ACCESSIBLE_NAMES_H
#define LUMETRA2_ACCESSIBLE_NAMES_H

#include <QString>

class QLabel;
class QWidget;
struct PanelDescription;
struct PanelRecord;

/* Tells Qt's accessibility how the toolkit's own controls are read; before
 * the first control is made. */
void installAccessibility();
/* Names every ring and colour control of the panel, once it is built. */
void nameControls(const PanelDescription &description, const PanelRecord &record);
/* A row's label changed: the controls named after it follow. */
void renameControlsOfRow(const QLabel *label);

#endif
