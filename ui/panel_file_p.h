// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * panel_file_p.h - a panel as the panel file describes it, checked and with
 * its callback names already turned into pointers.  panel_file.cpp reads the
 * file into a PanelDescription; panel_build.cpp makes the widgets from one.
 * Keeping the two apart means a bad file never leaves a half-built window.
 */
#ifndef LUMETRA2_PANEL_FILE_P_H
#define LUMETRA2_PANEL_FILE_P_H

#include <QKeySequence>
#include <QList>
#include <QString>

#include "style_pictures.h"
#include "toolkit_p.h"

struct RingItem {
    QString text;
    int value;
};

struct ControlDescription {
    int id;
    ControlKind kind;
    QString text;              /* check box, button and label text; a graph's hint */
    QList<RingItem> items;     /* ring items, in order */
    PictureKind pictures = PictureKind::None;  /* a ring's item pictures: what its values are codes of */
    int pictureColour = 0;     /* the colour control whose colour they take; 0: black */
    int row, col, rowSpan, colSpan;
    CtrlCallbackPtr callback;  /* null when the control names none */
};

struct MenuItemDescription {
    bool separator;
    int id;
    QString text;
    QKeySequence shortcut;
    MenuCallbackPtr callback;
};

struct MenuDescription {
    QString text;
    QList<MenuItemDescription> items;
};

struct PanelDescription {
    int resource;
    QString title;
    PanelCallbackPtr callback;
    int width, height;         /* 0: as large as the contents need */
    bool dialog;               /* Escape closes, Return presses the default button */
    int defaultButton;         /* control id, 0 for none */
    QList<MenuDescription> menus;
    QList<ControlDescription> controls;
};

/* Reads panel `resource` from the panel file at `path`, binding callback names
 * through `table`.  Returns true, or false with the reason in *why. */
bool readPanelFile(const QString &path, int resource, const CallbackEntry *table,
                   PanelDescription *out, QString *why);

/* Makes the window of a panel and fills `record` with its widgets; events
 * are raised with `handle`.  The window is created hidden. */
void buildPanel(int handle, const PanelDescription &description, PanelRecord *record);

#endif
