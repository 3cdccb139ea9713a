/*
 * lumetra2.h - Lumetra2's records, capacities and functions.
 *
 * The viewer keeps all of its state in a few global records that live from
 * start-up to shutdown: the loaded samples (data), the file's label texts
 * (status), the plot settings in force (setting) and the snapshot that Cancel
 * goes back to (pre_setting), and two fixed tables that tie the settings to
 * the settings window (style_table, control_id).
 *
 * Where things live: shell.cpp (main window, callback table), data.cpp (the
 * store and the Open command), reader.cpp (the data file reader), graph.cpp
 * (drawing the traces), settings.cpp (settings and their window's contents),
 * settings_window.cpp (what the settings window does).
 */
#ifndef LUMETRA2_H
#define LUMETRA2_H

#include <cstddef>

#include "toolkit.h"

enum {
    MAX_COLUMNS = 10,
    MAX_POINTS = 100000,
    LABEL_SIZE = 512,
    NUM_PLOT_STYLES = 10,
    NUM_POINT_STYLES = 25,
    NUM_LINE_STYLES = 5
};

/* Panel resources in Lumetra2.uir and the controls the viewer names. */
#define PANEL_FILE "Lumetra2.uir"
enum { MAIN_PANEL = 1, SETTING_PANEL = 2 };
enum { MAIN_GRAPH = 2 };
enum { SETTING_XDATA = 2, SETTING_ROW0_HEADING = 46 };

struct Data {
    int num_points;                /* rows read from the last file */
    int num_columns;               /* items on the first data line of the last file that had one */
    float *column[MAX_COLUMNS];    /* column[c][r]: column c of row r; MAX_POINTS each */
};

struct Status {
    char x_axis_name[LABEL_SIZE];
    char y_axis_name[LABEL_SIZE];
    char graph_title[LABEL_SIZE];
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
    int plot_style[NUM_PLOT_STYLES];
    int point_style[NUM_POINT_STYLES];
    int line_style[NUM_LINE_STYLES];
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
extern Setting setting;
extern Setting pre_setting;
extern StyleTable style_table;
extern ControlId control_id;
extern int panelHandle;
extern int panelSetting;

/* The callbacks the panel file names, handed to InitCVIRTEEx. */
extern const CallbackEntry lumetra2_callbacks[];

/* shell.cpp: the main window */
int Panel_Proc(int panel, int event, void *callbackData, int eventData1, int eventData2);
void mnuExit(int menuBar, int menuItem, void *callbackData, int panel);

/* data.cpp: the store and the Open command */
/* How the column buffers are taken; tests swap it to make allocation fail. */
extern void *(*column_alloc)(size_t count, size_t size);
void Initialize_DATA(void);
void Finish(void);
void Initialize_Lumetra(void);
void mnuOpen(int menuBar, int menuItem, void *callbackData, int panel);

/* reader.cpp: the data file reader */
/* Reads a data file into data and status and redraws the graph.  Returns 1 when
 * the file was read, 0 when it could not be (see Open_failure_reason). */
int Open(const char *path);
/* Why the last Open returned 0, as the system words it. */
const char *Open_failure_reason(void);
/* Items on a line of `length` bytes: runs of bytes 33 to 126. */
int Count_item_in_string(const char *text, size_t length);

/* graph.cpp: drawing the traces */
void Refresh_Graph_all(void);
void Refresh_Graph(int c);

/* settings.cpp: settings, tables, the settings window's contents */
void Initialize_ControlID(void);
void Initialize_Style_Table(void);
void Initialize_Setting(void);
void Refresh_Setting(void);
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
