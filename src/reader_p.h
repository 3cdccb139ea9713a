// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_p.h - what the reader's own files share and nobody else sees: the
 * stream through the one buffer, and the steps Read_data_file (reader.cpp)
 * takes in turn.
 *
 * The reader's rooms, one concern each: reader.cpp (Read_data_file: the order
 * of the steps, what a failure leaves), reader_stream.cpp (the buffer and the
 * open file: refills, seeks, line starts), reader_keys.cpp (the key scan and
 * the labels), reader_rows.cpp (rows into the store), reader_split.cpp (the
 * rows of a big file read by two threads at once), reader_facts.cpp (what the
 * report tells beside the rows), reader_file.cpp (which files are read, and
 * why one is not), reader_registers.cpp (the vector registers cleared),
 * line_items.cpp (what one line holds).  Each fills only what it is handed.
 */
#ifndef LUMETRA2_READER_P_H
#define LUMETRA2_READER_P_H

#include <cstddef>

#include <sys/types.h>

#include "reader.h"

/* ---- reader_stream.cpp: the buffer and the open file ---- */

/* Bytes read in one step: a step is looked at while it is still in the cache. */
constexpr size_t READ_STEP = size_t{1} << 20;

/* The buffer for a file of `file_bytes`, and how many bytes of it may be used
 * (at most `wanted`); one more byte after those is lent to Parse_item when an
 * item ends at the last one.  A small file gets a part of the buffer in small
 * pages, a big one the part in huge pages. */
char *read_buffer_for(long long file_bytes, size_t wanted, size_t *size);

/* The open file and the part of it that is in the buffer. */
struct Stream {
    int fd;
    char *buffer;       /* start of the buffer */
    char *buffer_end;   /* end of the part of the buffer in use */
    char *pos;          /* first byte not yet used */
    char *end;          /* end of the bytes in the buffer */
    char *lines_end;    /* end of the last whole line in the buffer, once looked for */
    off_t end_offset;   /* file offset of end */
    bool at_eof;        /* nothing more comes: end of file, or a read failed */
    int error;          /* errno of the failed read, else 0 */
};

inline off_t offset_of(const Stream &s, const char *p)
{
    return s.end_offset - (s.end - p);
}

/* Nothing before pos and no room after end: the buffer can take no more of
 * what starts at pos. */
inline bool full_from_pos(const Stream &s)
{
    return s.pos == s.buffer && s.end == s.buffer_end;
}

/* Reads one more step after the bytes in the buffer and puts pos at keep.
 * Bytes before keep are given up only when the buffer is full: then the bytes
 * from keep on move to its front first. */
void refill(Stream &s, char *keep);
/* Puts pos at a file offset, using the bytes already in the buffer when they
 * hold it (a file smaller than the buffer is read only once). */
bool seek(Stream &s, off_t offset);
/* The start of the line after the one whose newline (null: not in the buffer)
 * was looked for; the end of the file when there is none. */
char *next_line_start(Stream &s, char *newline);

inline bool another_line(Stream &s)
{
    if (s.pos == s.end && !s.at_eof)
        refill(s, s.end);
    return s.pos < s.end;
}

/* ---- reader_keys.cpp: key lines ---- */

/* All three keys are 12 bytes; this much of a key line holds its whole value. */
constexpr size_t KEY_LINE_WINDOW = 12 + LABEL_SIZE + 1;

/* The key searches, in the order they are made.  Each one starts after the
 * last key found before it in this table, so when a key is found, the
 * searches after it start afresh from its line. */
struct KeySearch {
    const char *key;
    char value[LABEL_SIZE];
    bool found;
};

enum { X_KEY, Y_KEY, TITLE_KEY, KEY_COUNT };

/* Looks at the start of every line from the start of the file to its end,
 * at the speed of one pass over the file, and notes in the report whether the
 * file looks like text.  Returns where the rows begin. */
off_t scan_keys(Stream &s, KeySearch *keys, ReadReport &report);
/* The labels found (or empty ones) into `labels`. */
void store_labels(const KeySearch *keys, Status &labels);

/* ---- reader_rows.cpp: rows ---- */

/* Where the rows go: the caller's columns (MAX_COLUMNS of MAX_POINTS), and
 * the report that notes what they hold. */
struct RowStore {
    double *const *column;
    ReadReport *report;
};

/* Rows from pos until a line without items, the store's last row or the end of
 * the file.  The first row sets columns; without one it keeps its value. */
int read_rows(Stream &s, const RowStore &store, int &columns);
/* What rows after the first add to the report. */
struct RowCounts {
    int widest;     /* most items on one row */
    int missing;    /* drawn elements that rows too short leave as gaps */
};
/* Rows from pos, stored from `row` on, until a line without items, the
 * store's last row or the end of s.  Returns the row after the last one read. */
int read_rows_from(Stream &s, double *const *column, int row, int columns, RowCounts &counts);
/* Whether a row follows the last one the store can hold. */
bool row_follows(Stream &s);
/* Line facts of what comes later in the file, added to those before it. */
void add_line_facts(LineFacts &into, const LineFacts &later);
/* The row (of `rows` from rows_offset) that holds the first item whose number
 * text follows, read again up to it: the row loop keeps no row numbers in
 * the line facts, so that plain rows pay nothing for this seldom case.
 * -1 when it is not found (a read failed). */
int row_of_first_glued_item(Stream &s, off_t rows_offset, int rows);

/* ---- reader_split.cpp: rows read by two threads ---- */

/* Reads the rows after row 0 (which starts at rows_begin) with two threads,
 * when the whole file is in the buffer and the rows are many enough to pay:
 * the same rows, counts and facts as read_rows_from from row 1, with s left
 * where that would leave it.  Returns the row after the last one read, or 0
 * when it read nothing (then read_rows_from reads them). */
int read_rows_in_two(Stream &s, double *const *column, const char *rows_begin, int columns, RowCounts &counts,
                    LineFacts &facts);

/* ---- reader_facts.cpp: what the report tells beside the rows ---- */

/* Whether the file's first bytes, from `from`, look like text. */
bool looks_like_text(const char *from, const char *end);
/* Notes a first row whose items all begin with no number as a heading, and
 * keeps its words after a comment mark (none when `line` is null: the line
 * was not kept whole); notes a comment mark at its start, heading or not. */
void note_heading(const char *line, const char *line_end, const double *value, int items, ReadReport &report);
/* Once the rows are read: a heading's words name the columns only when they
 * are as many as the values of the rows below. */
void keep_heading_words_that_fit(ReadReport &report);
/* The file line (from 1) that starts at offset: the line ends before it,
 * plus one.  Counted in the buffer when it holds them, else read again in
 * steps (only files with key lines below the buffer's reach). */
long long line_at(Stream &s, off_t offset);
/* Once rows ended before the end of the file and the store's last row (pos
 * is after the line without items that ended them): how many lines follow
 * it, counted and not read as rows, when any of them holds an item. */
void note_lines_after_rows(Stream &s, int rows, ReadReport &report);
/* NaN elements of the drawn rows and columns, less those short rows left. */
void count_not_numbers(double *const *column, int rows, int columns, ReadReport &report);

/* ---- reader_file.cpp: which files are read ---- */

/* The file opened for reading, and its size into *bytes; or -1 with why not
 * in *refused. */
int open_regular_file(const char *path, long long *bytes, ReadOutcome *refused);

/* ---- reader_registers.cpp ---- */

void clear_upper_vector_halves(void);

#endif
