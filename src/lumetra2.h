// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * lumetra2.h - Lumetra2's records, capacities and functions.
 *
 * The viewer keeps all of its state in a few global records that live from
 * start-up to shutdown: the loaded samples (data), the file's label texts
 * (status), the plot settings in force (setting) and the snapshot that Cancel
 * goes back to (pre_setting), the settings the graph was last drawn with
 * (drawn_setting), and two fixed tables that tie the settings to
 * the settings window (style_table, control_id).
 *
 * What the last Open found beside the rows (more rows than the store holds,
 * wide rows, gaps, a heading, commas) is kept in open_report, and how it
 * ended in open_outcome, for the main window's status line.
 *
 * Where things live: shell.cpp (main window, callback table), data.cpp (the
 * store and the Open command: read, then present), the reader (reader.h: a
 * library that fills the records it is handed; its rooms are named in
 * reader_p.h), open_present.cpp (what the window shows after an Open),
 * open_report.cpp (the words for what Open read), suggestions.cpp (what the
 * status line suggests about the graph), graph.cpp (drawing the traces),
 * nothing_drawn.cpp (what the graph says when a file draws nothing),
 * settings.cpp (settings and their window's contents), settings_window.cpp
 * (what the settings window does).
 */
#ifndef LUMETRA2_H
#define LUMETRA2_H

#include <cstddef>

#include "reader.h"
#include "toolkit.h"

enum {
    TRACE_NAME_SIZE = 16 + HEADING_SIZE  /* "Trace 10: " and a heading's word */
};

/* Every trace starts as connected points with solid circles on a solid line. */
enum {
    DEFAULT_PLOT_STYLE = PLOT_CONNECTED_POINTS,
    DEFAULT_POINT_STYLE = POINT_SOLID_CIRCLE,
    DEFAULT_LINE_STYLE = LINE_SOLID
};

/* Panel resources in Lumetra2.uir and the controls the viewer names. */
#define PANEL_FILE "Lumetra2.uir"
enum { MAIN_PANEL = 1, SETTING_PANEL = 2 };
enum { MAIN_GRAPH = 2, MAIN_STATUS = 3 };
/* The settings window: row r's four controls stand SETTING_ROW_STEP * r
 * below row 0's, its heading (the trace's name) at SETTING_ROW0_HEADING + r;
 * the heading of row 0 is dimmed with them in X-data mode. */
enum {
    SETTING_XDATA = 2,
    SETTING_ROW0_PLOT_STYLE = 39,
    SETTING_ROW0_POINT_STYLE = 40,
    SETTING_ROW0_LINE_STYLE = 41,
    SETTING_ROW0_COLOR = 42,
    SETTING_ROW_STEP = 4,
    SETTING_OK = 43,
    SETTING_CANCEL = 44,
    SETTING_APPLY = 45,
    SETTING_ROW0_HEADING = 46
};

/* Settings row r governs trace r, which shows data column r.  Copied whole. */
struct Setting {
    int x_data;                    /* 0: against the row number; else column 0 is x */
    int plot_style[MAX_COLUMNS];
    int point_style[MAX_COLUMNS];
    int line_style[MAX_COLUMNS];
    int color[MAX_COLUMNS];        /* 0xRRGGBB */
};

/* Ring item index -> style code. */
struct StyleTable {
    int plot_style[PLOT_STYLE_COUNT];
    int point_style[POINT_STYLE_COUNT];
    int line_style[LINE_STYLE_COUNT];
};

/* Settings row -> control on the settings panel. */
struct ControlId {
    int plot_style[MAX_COLUMNS];
    int point_style[MAX_COLUMNS];
    int line_style[MAX_COLUMNS];
    int color[MAX_COLUMNS];
};

extern Data data;
extern Status status;
extern ReadReport open_report;
extern ReadOutcome open_outcome;
extern bool file_shown;  /* a file has been read and shown since start-up */
extern Setting setting;
extern Setting pre_setting;
extern Setting drawn_setting;
extern StyleTable style_table;
extern ControlId control_id;
extern int panelHandle;
extern int panelSetting;

/* Who the program is, and the callbacks the panel file names: both handed
 * to InitToolkit. */
extern const ProgramIdentity lumetra2_program;
extern const CallbackEntry lumetra2_callbacks[];

/* shell.cpp: start-up and the main window */
/* Says once on stderr that the viewer takes no arguments, when argv holds
 * any after InitToolkit took the toolkit's own: a file named there is not
 * opened, and the user should not think it lost.  The viewer then starts as
 * usual. */
void Report_unused_arguments(char **argv);
/* Loads both panels, shows the main window when `shown`, and fills every
 * table and record, in that order.  False when a panel cannot be loaded.
 * main runs it; so do the tests and benchmarks that run the viewer without
 * main. */
bool Start_viewer(bool shown);
/* Undoes Start_viewer: releases the column buffers and discards both panels.
 * main runs it after the event loop; so do the tests and benchmarks. */
void Stop_viewer(void);
int Panel_Proc(int panel, int event, void *callbackData, int eventData1, int eventData2);
void mnuExit(int menuBar, int menuItem, void *callbackData, int panel);
/* Help > About: what the program is, its version and its licence. */
void mnuKeys(int menuBar, int menuItem, void *callbackData, int panel);
void mnuAbout(int menuBar, int menuItem, void *callbackData, int panel);

/* data.cpp: the store and the Open command */
void Initialize_DATA(void);
/* How the column store's one block is taken (calloc): tests make it fail. */
extern void *(*store_alloc)(size_t count, size_t size);
/* Readies the store for a file of `file_bytes` before its rows are read: a
 * big file's rows may go into huge pages from then on.  The reader calls it. */
void Ready_store_for(long long file_bytes);
void Finish(void);
void Initialize_Lumetra(void);
/* Reads a data file into data, status and open_report (Read_data_file), then
 * shows it (Present_open), and notes file_shown when it was read.  Returns 1 when the file was read, 0 when it could
 * not be, or not all of it (open_outcome says which, and why). */
int Open(const char *path);
void mnuOpen(int menuBar, int menuItem, void *callbackData, int panel);

/* open_present.cpp: what the window shows after an Open */
/* In this order: the graph redrawn, the status line, the window title, the
 * settings rows' names, the graph's first-row line, the suggestions.  A file
 * left unread changes only the status line: the window still shows the file
 * before it. */
void Present_open(const char *path, ReadOutcome outcome);

/* open_report.cpp: the words for what Open read */
/* The status line's text for an Open of `path` that ended with `outcome`,
 * from open_report and data, into `text` (`size` bytes, cut to fit): one
 * point a line. */
void Open_report_text(const char *path, ReadOutcome outcome, char *text, size_t size);
/* The window title while `path` is shown: the file's name, then the program's. */
void Open_title_text(const char *path, char *text, size_t size);
/* Where a failure is told: a point of the status line, or the message the
 * Open command shows. */
enum FailureWording { FOR_STATUS_LINE, FOR_MESSAGE };
/* Why an Open of `path` was not read, or not all of it, into `text`: "Cannot
 * open NAME: REASON" or, after the rows read, "could not read all of it:
 * REASON" on the status line; "Cannot open \"PATH\":\nREASON" or "Could not
 * read all of \"PATH\":\nREASON" in the message, REASON as Read_failure_reason
 * words it.  Empty after a whole read. */
void Open_failure_text(const char *path, ReadOutcome outcome, FailureWording where, char *text, size_t size);

/* suggestions.cpp: what the status line suggests about the graph */
/* A new file is shown: each suggestion may be made once more. */
void Forget_suggestions(void);
/* Once per file, when the graph draws x from the file's first column and
 * every x looks like seconds since 1970, the status line suggests the
 * graph's Time axis; it is taken back when x is drawn otherwise or the Time
 * axis is on.  Once per file, when x is the row number and the first column
 * rises or falls over every row, it suggests X data; taken back when X data
 * is on.  Writes the
 * suggestions that stand onto the status line, after its message.  Run after
 * every redraw that may change what x is. */
void Refresh_Suggestions(void);

/* graph.cpp: drawing the traces */
/* Draws every column of data with `setting`, each trace named (Trace_name),
 * writes the graph's title and axis names from status, copies `setting`
 * into drawn_setting, and says in the plot area why nothing is drawn when
 * nothing is (Refresh_Graph_hint). */
void Refresh_Graph_all(void);
void Refresh_Graph(int c);
/* The name of trace c in the legend and the readout: "Trace N", N being its
 * settings row's number, with the word of a heading row when the file has one. */
void Trace_name(int c, char *name, size_t size);
/* The graph's callback: the user switched its time axis, so the suggestions
 * follow it. */
int graphMain(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);

/* nothing_drawn.cpp: what the graph says when a file draws nothing */
/* Why the file shown, drawn with drawn_setting, gives the graph no sample to
 * draw ("every value is a gap"); "" when it gives one. */
const char *Why_nothing_drawn(void);
/* Once a file is shown, writes Why_nothing_drawn into the graph's plot area
 * (before that the graph keeps its hint for opening a file).  Refresh_Graph_all
 * runs it. */
void Refresh_Graph_hint(void);

/* settings.cpp: settings, tables, the settings window's contents */
void Initialize_ControlID(void);
void Initialize_Style_Table(void);
void Initialize_Setting(void);
void Refresh_Setting(void);
/* The rows' headings: each trace's name, as Trace_name gives it (the panel
 * file's headings are the names without a heading row). */
void Refresh_Setting_names(void);
void Dim_Row0(void);

/* settings_window.cpp: the settings window's callbacks */
void mnuSetting(int menuBar, int menuItem, void *callbackData, int panel);
int chkXdata(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ringPlotStyle(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ringPointStyle(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int ringLineStyle(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int colorNum(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cmdApply(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cmdOK(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int cmdCancel(int panel, int control, int event, void *callbackData, int eventData1, int eventData2);
int P_Setting_Proc(int panel, int event, void *callbackData, int eventData1, int eventData2);

#endif
