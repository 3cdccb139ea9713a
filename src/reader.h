// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader.h - the data file reader: a library that reads one data file into
 * the records it is handed, and nothing else.
 *
 * The caller owns everything the reader fills: a column store (Data), the
 * three label texts (Status) and a report of what the file held beside its
 * rows (ReadReport), all named in a ReadDestination.  Read_data_file fills
 * them and returns a ReadOutcome, which Read_failure_reason words.  The
 * reader calls nothing of whoever uses it but the one function that the
 * destination may hand it (ready_store); the viewer's Open (data.cpp) is one
 * such user, the tests and the fuzzer read into records of their own.
 *
 * Start at Read_data_file; the line-item functions below it are the pieces
 * every row goes through, public for their own tests.  The reader's rooms are
 * named in reader_p.h.
 */
#ifndef LUMETRA2_READER_H
#define LUMETRA2_READER_H

#include <cstddef>

#include <sys/types.h>

/* Capacity of the store, and of a label text with its NUL. */
enum {
    MAX_COLUMNS = 10,
    MAX_POINTS = 100000,
    LABEL_SIZE = 512,
    HEADING_SIZE = 32,     /* bytes kept of one word of a heading row, with its NUL */
    GLUED_ITEM_SIZE = 24   /* bytes kept of an item with text after its number, with its NUL */
};

/* The column store. */
struct Data {
    int num_points;                /* rows read from the last file */
    int num_columns;               /* items on the first data line of the last file that had one */
    double *column[MAX_COLUMNS];   /* column[c][r]: column c of row r; MAX_POINTS each */
};

/* The file's label texts. */
struct Status {
    char x_axis_name[LABEL_SIZE];
    char y_axis_name[LABEL_SIZE];
    char graph_title[LABEL_SIZE];
};

/* What a file held beyond the rows the store took, for whoever tells the
 * user.  The reader notes it as it reads, off the path that plain rows of
 * numbers take. */
struct ReadReport {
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
    /* Items read as the number they begin with, though text follows it ("7kg",
     * "04/10/93": 7, 4), and the first of them in the file: its text (cut to
     * fit, "..." at its end then), the number it was read as, and its row
     * (-1: not known). */
    int glued_items;
    char glued_item[GLUED_ITEM_SIZE];
    double glued_value;
    int glued_row;
    long long first_row_line;      /* file line (from 1) of row 0; row r is on line first_row_line + r */
    long long blank_line;          /* file line of the line without items that ended the rows, 0: unknown */
    long long lines_after_blank;   /* lines after it, when one of them holds an item; else 0 */
};

/* Where a read goes.  The store's columns must each hold MAX_POINTS; the
 * reader writes only rows the file supplies, and num_columns only when the
 * file has a row. */
struct ReadDestination {
    Data *data;
    Status *status;
    ReadReport *report;
    /* Called once the file is open and its key lines found, before the first
     * row is stored, with the file's size: the store's owner may ready it
     * (a big file's rows may go into huge pages).  May be null. */
    void (*ready_store)(long long file_bytes);
};

/* How a read ended.  Every result but READ_DONE and READ_CUT_SHORT leaves the
 * destination exactly as it was. */
enum ReadResult {
    READ_DONE,              /* read as the format says */
    READ_CANNOT_OPEN,       /* the system refused to open it (or no path was given): error says why */
    READ_IS_FOLDER,
    READ_NOT_REGULAR_FILE,  /* a FIFO, a device, a socket: it could block or never end */
    READ_FAILED,            /* a read failed before any row was taken: error says why */
    READ_CUT_SHORT          /* a read failed among the rows: those before it are stored, with the labels
                               and the report; error says why */
};

struct ReadOutcome {
    ReadResult result;
    int error;              /* errno, where the result has one; else 0 */
};

/* Reads the data file at `path` into `to`: its rows into to->data (num_points,
 * num_columns and the elements of the rows read), its labels into to->status,
 * and what it held beside them into to->report. */
ReadOutcome Read_data_file(const char *path, const ReadDestination *to);
/* Why a read did not end as READ_DONE, as the system words it ("is a folder",
 * or the text of the errno); "" for READ_DONE. */
const char *Read_failure_reason(ReadOutcome outcome);

/* The reader's one buffer.  A file that fits, as a full 100000 x 10 file
 * does, is read from disk once; a bigger one streams through it. */
constexpr size_t READ_BUFFER_CAPACITY = size_t{16} << 20;
constexpr size_t READ_BUFFER_MIN = size_t{64} << 10;
/* How the reader reaches the system (reader.cpp keeps it).  Tests swap these
 * to make what seldom happens happen in small files. */
struct ReaderHooks {
    /* How the reader reads from the file (read(2)): tests make reads return
     * fewer bytes than asked, as network file systems may, or fail. */
    ssize_t (*read_file)(int fd, void *buffer, size_t count);
    /* Bytes of the buffer in use (READ_BUFFER_MIN..READ_BUFFER_CAPACITY):
     * tests lower it to make lines and items fall across its refills. */
    size_t read_buffer_size;
    /* Bytes of rows from which the rows are read by two threads (when the
     * whole file is in the buffer): tests split small files, or none. */
    size_t split_rows_from;
    /* Called first on the reader's second thread, which it joins before it
     * returns; may be null.  Tests see by it that the rows were split, and a
     * fuzzer counts that thread's allocations with its caller's, and no other
     * thread's. */
    void (*second_thread_begins)(void);
};
extern ReaderHooks reader_hooks;

/* ---- one line's items (line_items.cpp) ---- */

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
/* What Parse_item notes beside the values, for the report. */
struct LineFacts {
    int no_number_items;           /* items read as NaN */
    char separator;                /* the first ',' or ';' right after a number inside an item, else 0 */
    int glued_items;               /* items read as a number that text follows ("7kg") */
    char glued_item[GLUED_ITEM_SIZE];  /* the first of them, "..." at its end when cut */
    double glued_value;            /* the number it was read as */
};
/* The line facts of the calling thread since its last call, which starts
 * them afresh: each thread that reads lines keeps its own, and the reader
 * adds them into its report. */
LineFacts Take_line_facts(void);
/* Reads the line that starts at `line` and ends at its newline or at `limit`
 * (the path of every row; a row too long for one buffer goes through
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
 * The key scan calls it for each key line that its 64-byte scan finds. */
int GetStringItem_mode(const char *line, size_t length, const char *key, char *destination);

#endif
