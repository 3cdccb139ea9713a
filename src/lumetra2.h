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
 * wide rows, gaps, a heading, commas) is kept in open_report for the main
 * window's status line.
 *
 * Where things live: shell.cpp (main window, callback table), data.cpp (the
 * store and the Open command), reader.cpp (the data file reader's Open; its
 * other rooms, streaming, key lines, rows, report facts, file checks, are
 * named in reader_p.h), line_items.cpp (what one line holds: items, numbers, key
 * values), open_report.cpp (the status line and the window title after an
 * Open), graph.cpp (drawing the traces), settings.cpp (settings and their
 * window's contents), settings_window.cpp (what the settings window does).
 */
#ifndef LUMETRA2_H
#define LUMETRA2_H

#include <cstddef>

#include <sys/types.h>

#include "toolkit.h"

enum {
    MAX_COLUMNS = 10,
    MAX_POINTS = 100000,
    LABEL_SIZE = 512,
    HEADING_SIZE = 32,     /* bytes kept of one word of a heading row, with its NUL */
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

struct Data {
    int num_points;                /* rows read from the last file */
    int num_columns;               /* items on the first data line of the last file that had one */
    double *column[MAX_COLUMNS];   /* column[c][r]: column c of row r; MAX_POINTS each, in one block */
};

struct Status {
    char x_axis_name[LABEL_SIZE];
    char y_axis_name[LABEL_SIZE];
    char graph_title[LABEL_SIZE];
};

/* What the last Open found in the file beyond the rows it stored: the status
 * line tells the user (open_report.cpp).  The reader fills it as it reads,
 * off the path that plain rows of numbers take. */
struct OpenReport {
    bool opened;                   /* the file was opened and its rows read (perhaps not all) */
    long long file_bytes;          /* its size when opened */
    bool not_text;                 /* NUL or many control bytes near its start */
    bool more_rows;                /* a row follows the last one the store can hold */
    int first_row_items;           /* items on the first row, all of them */
    int widest_later_row;          /* most items on one row after the first, all of them */
    bool heading;                  /* the first row holds items, and none begins with a number */
    bool comment_mark;             /* the first row begins with #, %, //, ; or ! (alone or before a word) */
    int heading_words;             /* a heading's words after its comment mark, all of them */
    /* Column c's name: a heading's word c after its comment mark, when the
     * words are as many as the values the rows below hold; else empty. */
    char heading_word[MAX_COLUMNS][HEADING_SIZE];
    int missing_values;            /* drawn elements that rows too short leave as gaps */
    int not_numbers;               /* drawn elements whose item is no number (after a heading) */
    int no_number_items;           /* items read as NaN (the readers' LineFacts, added up) */
    char separator;                /* ',' or ';' right after a number inside an item, else 0 */
    int read_error;                /* errno of a read that failed after the open, else 0 */
    long long first_row_line;      /* file line (from 1) of row 0; row r is on line first_row_line + r */
    long long blank_line;          /* file line of the line without items that ended the rows, 0: unknown */
    long long lines_after_blank;   /* lines after it, when one of them holds an item; else 0 */
    int time_hint;                 /* x as times suggested: 0 not yet, 1 on the status line, 2 taken back */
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
extern OpenReport open_report;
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
void mnuAbout(int menuBar, int menuItem, void *callbackData, int panel);

/* data.cpp: the store and the Open command */
void Initialize_DATA(void);
/* Readies the store for a file of `file_bytes` before its rows are read: a
 * big file's rows may go into huge pages from then on. */
void Ready_store_for(long long file_bytes);
void Finish(void);
void Initialize_Lumetra(void);
void mnuOpen(int menuBar, int menuItem, void *callbackData, int panel);

/* reader.cpp and line_items.cpp: the data file reader */
/* Reads a data file into data and status, redraws the graph and tells what it
 * read on the status line (open_report).  Returns 1 when the file was read, 0
 * when it could not be (see Open_failure_reason). */
int Open(const char *path);
/* Why the last Open returned 0, as the system words it. */
const char *Open_failure_reason(void);
/* Whether the last Open that returned 0 failed only after it began to read the
 * rows: the rows read before the failure are then in the store and drawn. */
bool Open_failed_while_reading(void);
/* The reader's one buffer.  A file that fits, as a full 100000 x 10 file
 * does, is read from disk once; a bigger one streams through it. */
constexpr size_t READ_BUFFER_CAPACITY = size_t{16} << 20;
constexpr size_t READ_BUFFER_MIN = size_t{64} << 10;
/* How the store and the reader reach the system (reader.cpp keeps it).  Tests
 * swap these to make what seldom happens happen in small files. */
struct ReaderHooks {
    /* How the column store's one block is taken (calloc): tests make it
     * fail, or fence it. */
    void *(*column_alloc)(size_t count, size_t size);
    /* How the reader reads from the file (read(2)): tests make reads return
     * fewer bytes than asked, as network file systems may, or fail. */
    ssize_t (*read_file)(int fd, void *buffer, size_t count);
    /* Bytes of the buffer in use (READ_BUFFER_MIN..READ_BUFFER_CAPACITY):
     * tests lower it to make lines and items fall across its refills. */
    size_t read_buffer_size;
    /* Bytes of rows from which Open reads them with two threads (when the
     * whole file is in the buffer): tests split small files, or none. */
    size_t split_rows_from;
};
extern ReaderHooks reader_hooks;
/* Item bytes are 33 to 126 (printable, not space); every other byte, space,
 * tab, CR, other control bytes, 127 and every byte of 128 or more, separates
 * items.  Counting and reading follow this one rule, so they always agree. */
constexpr bool Is_item_byte(unsigned char byte) { return byte - 33u < 94u; }
/* Items on a line of `length` bytes: runs of item bytes.  Read_line uses it
 * for the items of a line past the first MAX_COLUMNS; this is the count by
 * itself, for anyone who needs only that. */
int Count_item_in_string(const char *text, size_t length);
/* Reads the item that starts at `item` (an item byte) and ends at the first
 * separator or at `limit`: *value gets the double nearest to the number the
 * item begins with, taken as strtod takes it in the C locale whatever the
 * process's locale (sign, digits, point, exponent, hexadecimal form, inf, nan;
 * out of range: +-inf, 0 or a subnormal), or NaN when it begins with no
 * number.  Returns the item's end.  The byte at `limit` must be writable: an
 * uncommon form borrows it for a moment to end the text with a NUL.  An item
 * read as NaN adds one to the thread's line facts (Take_line_facts), and the
 * first ',' or ';' right after a number inside an item is kept there. */
char *Parse_item(char *item, char *limit, double *value);
/* What Parse_item notes beside the values, for the status line. */
struct LineFacts {
    int no_number_items;           /* items read as NaN */
    char separator;                /* the first ',' or ';' right after a number inside an item, else 0 */
};
/* The line facts of the calling thread since its last call, which starts
 * them afresh: each thread that reads lines keeps its own, and Open adds
 * them into open_report. */
LineFacts Take_line_facts(void);
/* Reads the line that starts at `line` and ends at its newline or at `limit`
 * (Open's path for every row; a row too long for one buffer goes through
 * Parse_item item by item):
 * its first MAX_COLUMNS items go into value, each as Parse_item reads it, and
 * *items gets how many items the line holds, those after the first MAX_COLUMNS
 * counted too.  Returns where the next line starts (or `limit`).
 * The byte at `limit` must be writable, as for Parse_item. */
char *Read_line(char *line, char *limit, double *value, int *items);
/* Takes a key's value out of one key line.  `line` holds `length` bytes of the
 * line without its newline (a longer line may be given by its first
 * strlen(key) + LABEL_SIZE bytes).  When the line begins with `key` (case
 * matters), `destination` (LABEL_SIZE bytes) gets the rest of the line, as it
 * is but for a CR at its end, cut to fit without splitting a UTF-8 character,
 * and the result is 1; otherwise it is 0 and `destination` is left alone.
 * Open calls it for each key line that its 64-byte scan finds. */
int GetStringItem_mode(const char *line, size_t length, const char *key, char *destination);

/* open_report.cpp: what the main window says after an Open */
/* The status line's text for the last Open of `path`, whose result was
 * `result`, into `text` (`size` bytes, cut to fit): one point a line. */
void Open_report_text(const char *path, int result, char *text, size_t size);
/* Writes that text on the status line and, when the file was read, names it
 * in the window title. */
void Refresh_Status_line(const char *path, int result);
/* Once per file, when the graph draws x from the file's first column and
 * every x looks like seconds since 1970, the status line suggests the
 * graph's Time axis; it is taken back when x is drawn otherwise.  The graph
 * refresh calls it. */
void Refresh_Time_axis_hint(void);

/* graph.cpp: drawing the traces */
/* Draws every column of data with `setting` and copies `setting` into drawn_setting. */
void Refresh_Graph_all(void);
void Refresh_Graph(int c);
/* The name of trace c in the legend and the readout: "Trace N", N being its
 * settings row's number, with the word of a heading row when the file has one. */
void Trace_name(int c, char *name, size_t size);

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
