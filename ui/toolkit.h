// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * toolkit.h - the C-style face of Lumetra2's user-interface toolkit.
 *
 * The viewer (src/) sees windows, controls, the graph, dialogs and the event
 * loop only through these functions, ints and plain callback pointers; Qt and
 * QCustomPlot stay behind this header.  Panels are described in a panel file
 * (Lumetra2.uir) and bound to the viewer's callbacks by name, through the
 * table the viewer hands over to InitToolkit.
 *
 * Start reading at InitToolkit and LoadPanel; the graph operations are at
 * the end.
 */
#ifndef LUMETRA2_TOOLKIT_H
#define LUMETRA2_TOOLKIT_H

#include <cstddef>

#include "style_codes.h"  /* the plot, point and line style codes of PlotY and PlotXY */

/* Events passed to control and panel callbacks. */
enum {
    EVENT_COMMIT = 1,     /* button pressed, ring item chosen, box toggled, colour chosen; a graph's time
                             axis switched on or off (after the change, from the event loop) */
    EVENT_GOT_FOCUS = 8,
    EVENT_LOST_FOCUS = 9,
    EVENT_CLOSE = 11      /* the window's close box (or Escape); the panel callback decides */
};

/* Control attributes. */
enum {
    ATTR_DIMMED = 500,        /* int 0 or 1: the control is greyed out and takes no input */
    ATTR_GRAPH_TITLE = 641,   /* text: the graph's title */
    ATTR_RING_INDEX = 720,    /* int: zero-based index of a ring's selected item */
    ATTR_X_AXIS_NAME = 1086,  /* text: the graph's x-axis name */
    ATTR_Y_AXIS_NAME = 1093,  /* text: the graph's y-axis name */
    ATTR_FIRST_ROW_LINE = 2100, /* int: the file line (from 1) of the graph's row 0, which its readout adds to
                                   the row ("row 4645 (line 4649)"); 0: not known, the row alone */
    ATTR_STATUS_SUGGESTIONS = 2101, /* text, a status line: what the program suggests, one a line, shown after
                                      the points of its value and kept when the value changes; empty: none */
    ATTR_TIME_AXIS = 2102,    /* int 0 or 1: a graph's x values shown as times (the user switches it) */
    ATTR_EMPTY_GRAPH_TEXT = 2103 /* text: what a graph says in its plot area while it draws no sample (no
                                    trace, or only gaps); the panel file's text at first */
};

/* Sample array types of PlotY and PlotXY: single- and double-precision
 * floats.  The graph keeps doubles either way. */
enum { TYPE_FLOAT = 3, TYPE_DOUBLE = 4 };

/* Panel attributes. */
enum {
    ATTR_TITLE = 1100         /* text: the window's title */
};

/* Plot attributes of a graph's plots. */
enum {
    ATTR_PLOT_LG_TEXT = 2001, /* text: the plot's name in the legend and the readout */
    ATTR_PLOT_NUMBER = 2002   /* int 1 to 10: the number whose digit key (1 to 9, 0 for 10) hides and shows
                                 the plot; until set, its place among the graph's plots */
};

/* DeleteGraphPlot's plot handle for "every plot". */
enum { ALL_PLOTS = -1 };

/* Button label of FileSelectPopup for opening a file. */
enum { BUTTON_LOAD = 3 };

/* The path buffer given to FileSelectPopup must hold this many bytes. */
enum { MAX_PATHNAME_LEN = 4096 };

typedef int (*CtrlCallbackPtr)(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2);
typedef int (*PanelCallbackPtr)(int panel, int event, void *callbackData,
                                int eventData1, int eventData2);
typedef void (*MenuCallbackPtr)(int menuBar, int menuItem, void *callbackData, int panel);

/* One named callback of the program; exactly one of the three pointers is set.
 * A table ends with an entry whose name is null. */
struct CallbackEntry {
    const char *name;
    CtrlCallbackPtr control;
    PanelCallbackPtr panel;
    MenuCallbackPtr menu;
};

/* Who the program is, as the toolkit shows it. */
struct ProgramIdentity {
    const char *command;   /* "lumetra2": starts lines on stderr; names the desktop entry */
    const char *title;     /* "Lumetra2": the application's name in windows and dialogs */
    const char *version;   /* "0.3.0" */
    const char *dataFolder; /* where the installed program keeps its panel file; may be null */
};

/* Creates the application from the argument vector (null-terminated) and keeps
 * the callback table for LoadPanel.  The toolkit takes its own options out of
 * argv (Qt's: -platform NAME, -style NAME, -display NAME, -geometry WxH ...);
 * what is left, still null-terminated, is the program's.  Returns 0, after one
 * line on stderr, when no display can be had. */
int InitToolkit(const ProgramIdentity *program, char **argv, const CallbackEntry *callbacks);

/* Loads panel `resource` from the panel file.  A bare file name is looked up
 * beside the running executable, then in <its folder>/../share/<command>, so
 * that an installed tree may live under any prefix, then in the data folder
 * of the ProgramIdentity.  Returns
 * the panel's handle, or a negative number after one line on stderr. */
int LoadPanel(int parent, const char *fileName, int resource);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);

/* Runs callbacks until one calls QuitUserInterface; returns after that callback. */
int RunUserInterface(void);
int QuitUserInterface(int code);

int SetPanelAttribute(int panel, int attribute, const char *text);

int SetCtrlVal(int panel, int control, int value);
/* The text of a label or of a status line.  A status line (a main window's
 * line under its controls, which also shows where the mouse is on the
 * window's graph) takes a list of points, one a line of `text`: it shows
 * them joined by "; ", and all of them in a dialog when they do not fit. */
int SetCtrlVal(int panel, int control, const char *text);
int GetCtrlVal(int panel, int control, int *value);
int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, const char *text);
int GetCtrlAttribute(int panel, int control, int attribute, int *value);

/* Adds a trace to a graph control.  Returns a plot handle (> 0) or a
 * negative number: unknown style codes (Is_known_style) are refused.  The
 * graph draws from arrays of doubles themselves, without a copy: they must
 * stay alive and unchanged until the plot is deleted (DeleteGraphPlot), or
 * the graph discarded with its panel.  Floats are widened into a copy. */
int PlotY(int panel, int control, const void *yArray, int numberOfPoints, int yDataType,
          int plotStyle, int pointStyle, int lineStyle, int pointFrequency, int color);
int PlotXY(int panel, int control, const void *xArray, const void *yArray, int numberOfPoints,
           int xDataType, int yDataType, int plotStyle, int pointStyle, int lineStyle,
           int pointFrequency, int color);
/* plotHandle ALL_PLOTS removes every plot.  The graph is redrawn once the
 * caller is back in the event loop, with every plot added by then, whether
 * refresh is 0 or 1: it is never drawn empty in the middle of a change. */
int DeleteGraphPlot(int panel, int control, int plotHandle, int refresh);
/* Sets a text attribute of one plot, by the handle PlotY or PlotXY gave. */
int SetPlotAttribute(int panel, int control, int plotHandle, int attribute, const char *text);
int SetPlotAttribute(int panel, int control, int plotHandle, int attribute, int value);
/* The graph's Keys and mouse window, which lists every key and gesture of
 * the graph; not modal: shown, or brought to the front. */
int GraphKeysPopup(int panel, int control);

/* The standard dialog for opening an existing file.  Writes the chosen file's
 * full path into pathName (at least MAX_PATHNAME_LEN bytes) and returns 1;
 * returns 0 when cancelled and a negative number when the path does not fit. */
int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec,
                    const char *fileTypeList, const char *title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, char *pathName);
/* A modal message box; returns when dismissed. */
int MessagePopup(const char *title, const char *message);
/* The program's About box, modal: the program's name, version and icon (see
 * ProgramIdentity), then `text` (plain; a blank line starts a paragraph), then
 * the version of Qt the toolkit runs on.  Returns when dismissed. */
int AboutPopup(const char *text);

#endif
