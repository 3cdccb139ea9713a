// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader.cpp - Open: a data file into data and status, then the graph redrawn.
 *
 * A data file holds key lines (X_AXIS_NAME=, Y_AXIS_NAME=, GRAPH_TITLE= at the
 * very start of a line) and rows of up to 10 numbers.  Open reads it through
 * one fixed buffer in two streams: scan_keys looks at the start of every line
 * of the whole file, as the three key searches would, and notes where the rows
 * begin (after the last key line found); read_rows then takes rows from there
 * until the first line without items, the store's last row or the end of the
 * file.  When the file fits in the buffer, the rows are taken from the bytes
 * the scan read, so the disk is read once.  Start reading at Open, at the
 * bottom.
 *
 * The viewer allocates nothing after start-up, and a file or a single line may
 * be gigabytes: a line longer than the buffer is streamed through, and only its
 * first 10 items are read.  What a line holds (items, numbers, key values) is
 * line_items.cpp's business.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lumetra2.h"

namespace {

/* Bytes read in one step: a step is looked at while it is still in the cache. */
constexpr size_t READ_STEP = size_t{1} << 20;
/* All three keys are 12 bytes; this much of a key line holds its whole value. */
constexpr size_t KEY_LINE_WINDOW = 12 + LABEL_SIZE + 1;

/* The buffer sits in huge pages where the system has them: a fresh process
 * then takes a few page faults to read a file of megabytes, not thousands.
 * The hint is Linux's alone; elsewhere the buffer is aligned all the same.
 * Its pages are taken from the system only as far as files fill it; the one
 * byte past the end is lent to Parse_item when an item ends there. */
constexpr size_t HUGE_PAGE = size_t{2} << 20;
char buffer_storage[READ_BUFFER_CAPACITY + 1 + HUGE_PAGE];

char *huge_page_aligned_buffer()
{
    uintptr_t start = reinterpret_cast<uintptr_t>(buffer_storage);
    char *aligned = buffer_storage + (-start & (HUGE_PAGE - 1));
#ifdef MADV_HUGEPAGE
    madvise(aligned, READ_BUFFER_CAPACITY, MADV_HUGEPAGE);  /* only a hint: no huge pages, no harm */
#endif
    return aligned;
}

char *const buffer = huge_page_aligned_buffer();
char failure_reason[160];

const double not_a_number = std::numeric_limits<double>::quiet_NaN();
bool failed_while_reading;

/* The open file and the part of it that is in the buffer. */
struct Stream {
    int fd;
    char *buffer_end;   /* end of the part of the buffer in use */
    char *pos;          /* first byte not yet used */
    char *end;          /* end of the bytes in the buffer */
    char *lines_end;    /* end of the last whole line in the buffer, once looked for */
    off_t end_offset;   /* file offset of end */
    bool at_eof;        /* nothing more comes: end of file, or a read failed */
    int error;          /* errno of the failed read, else 0 */
};

/* The key searches, in the order they are made.  Each one starts after the
 * last key found before it in this table, so when a key is found, the
 * searches after it start afresh from its line. */
struct KeySearch {
    const char *key;
    char value[LABEL_SIZE];
    bool found;
};

enum { X_KEY, Y_KEY, TITLE_KEY, KEY_COUNT };

off_t offset_of(const Stream &s, const char *p)
{
    return s.end_offset - (s.end - p);
}

/* Reads one more step after the bytes in the buffer and puts pos at keep.
 * Bytes before keep are given up only when the buffer is full: then the bytes
 * from keep on move to its front first. */
void refill(Stream &s, char *keep)
{
    if (s.end == s.buffer_end) {
        size_t kept = s.end - keep;
        memmove(buffer, keep, kept);
        keep = buffer;
        s.end = buffer + kept;
    }
    s.pos = keep;
    s.lines_end = buffer;  /* to be looked for again */
    size_t step = std::min(READ_STEP, static_cast<size_t>(s.buffer_end - s.end));
    while (!s.at_eof && step > 0) {
        ssize_t got = read_file(s.fd, s.end, step);
        if (got > 0) {
            s.end += got;
            s.end_offset += got;
            return;
        }
        if (got == 0) {
            s.at_eof = true;
        } else if (errno != EINTR) {
            s.error = errno;
            s.at_eof = true;
        }
    }
}

/* Nothing before pos and no room after end: the buffer can take no more of
 * what starts at pos. */
bool full_from_pos(const Stream &s)
{
    return s.pos == buffer && s.end == s.buffer_end;
}

/* Puts pos at a file offset, using the bytes already in the buffer when they
 * hold it (a file smaller than the buffer is read only once). */
bool seek(Stream &s, off_t offset)
{
    off_t buffer_offset = offset_of(s, buffer);
    s.lines_end = buffer;
    if (offset >= buffer_offset && offset <= s.end_offset) {
        s.pos = buffer + (offset - buffer_offset);
        return true;
    }
    if (lseek(s.fd, offset, SEEK_SET) < 0) {
        s.error = errno;
        return false;
    }
    s.pos = s.end = s.lines_end = buffer;
    s.end_offset = offset;
    s.at_eof = false;
    return true;
}

/* The start of the line after the one whose newline (null: not in the buffer)
 * was looked for; the end of the file when there is none. */
char *next_line_start(Stream &s, char *newline)
{
    while (newline == nullptr) {
        if (s.at_eof)
            return s.end;
        refill(s, s.end);
        newline = static_cast<char *>(memchr(s.pos, '\n', s.end - s.pos));
    }
    return newline + 1;
}

bool may_start_key(char first)
{
    return first == 'X' || first == 'Y' || first == 'G';
}

typedef unsigned char Bytes16 __attribute__((vector_size(16)));

Bytes16 load16(const char *p)
{
    Bytes16 bytes;
    memcpy(&bytes, p, 16);
    return bytes;
}

/* Where one of the 16 bytes at p is X, Y or G. */
inline Bytes16 key_letters(const char *p)
{
    Bytes16 bytes = load16(p);
    /* 'X' and 'Y' differ in their lowest bit only. */
    return ((bytes | 1) == 'Y') | (bytes == 'G');
}

/* Where a newline at one of the 16 bytes at p is followed by X, Y or G. */
inline Bytes16 lines_before_key(const char *p)
{
    return (load16(p) == '\n') & key_letters(p + 1);
}

bool any_set(Bytes16 v)
{
    uint64_t halves[2];
    memcpy(halves, &v, 16);
    return (halves[0] | halves[1]) != 0;
}

/* The first newline in [from, limit) that is followed by X, Y or G: the end
 * of a line before one that may be a key line.  Null when there is none.
 * Bytes are read up to end.  64 bytes are looked at in one step, and rows of
 * numbers hold none of those letters, so they go by at about the speed of
 * memory. */
const char *find_line_before_key(const char *from, const char *limit, const char *end)
{
    const char *p = from;
    for (; p < limit && end - p >= 65; p += 64) {
        if (any_set(key_letters(p + 1) | key_letters(p + 17) | key_letters(p + 33) | key_letters(p + 49))
            && any_set(lines_before_key(p) | lines_before_key(p + 16) | lines_before_key(p + 32)
                       | lines_before_key(p + 48)))
            break;
    }
    for (; p < limit && p + 1 < end; ++p)
        if (*p == '\n' && may_start_key(p[1]))
            return p;
    return nullptr;
}

/* The next line start after from that may be a key line, with the whole
 * width of a key line in the buffer from it (or the end of the file); null
 * at the end of the file.  Refills keep the bytes from the search point on. */
char *next_key_candidate(Stream &s, char *from)
{
    for (;;) {
        char *limit = s.end;
        if (!s.at_eof)
            limit = s.end - from > static_cast<ptrdiff_t>(KEY_LINE_WINDOW) ? s.end - KEY_LINE_WINDOW : from;
        const char *newline = find_line_before_key(from, limit, s.end);
        if (newline)
            return const_cast<char *>(newline) + 1;
        if (s.at_eof)
            return nullptr;
        refill(s, limit);
        from = s.pos;
    }
}

/* Text as a person writes it: judged on the file's first bytes, as tools that
 * tell text from binary do, so the cost does not grow with the file.  A NUL,
 * or more than one control byte in 32 (blanks, tabs, line ends and page
 * breaks are no control bytes here), is not text. */
bool looks_like_text(const char *from, const char *end)
{
    const size_t JUDGED = 8192;
    size_t length = std::min(static_cast<size_t>(end - from), JUDGED);
    size_t control = 0;
    for (size_t i = 0; i < length; ++i) {
        unsigned char byte = from[i];
        if (byte == 0)
            return false;
        control += (byte < 32 && (byte < '\t' || byte > '\r')) || byte == 127;
    }
    return control * 32 <= length;
}

bool take_key_line(KeySearch *keys, const char *line, size_t length)
{
    for (int k = 0; k < KEY_COUNT; ++k) {
        if (keys[k].found || !GetStringItem_mode(line, length, keys[k].key, keys[k].value))
            continue;
        keys[k].found = true;
        for (int later = k + 1; later < KEY_COUNT; ++later)
            keys[later].found = false;
        return true;
    }
    return false;
}

/* Reads until the whole width of a key line from pos is in the buffer, or
 * the file ends: a read may return fewer bytes than asked, and the first
 * line is judged on as many bytes as every later one. */
void fill_key_window(Stream &s)
{
    do
        refill(s, s.pos);
    while (!s.at_eof && s.end - s.pos < static_cast<ptrdiff_t>(KEY_LINE_WINDOW));
}

/* Looks at the start of every line from the start of the file to its end,
 * at the speed of one pass over the file.  Returns where the rows begin. */
off_t scan_keys(Stream &s, KeySearch *keys)
{
    off_t rows_offset = 0;
    fill_key_window(s);
    open_report.not_text = !looks_like_text(s.pos, s.end);
    char *line = s.pos < s.end && may_start_key(*s.pos) ? s.pos : next_key_candidate(s, s.pos);
    while (line != nullptr) {
        size_t room = std::min(static_cast<size_t>(s.end - line), KEY_LINE_WINDOW);
        char *newline = static_cast<char *>(memchr(line, '\n', room));
        if (!take_key_line(keys, line, newline ? newline - line : room)) {
            line = next_key_candidate(s, line);
            continue;
        }
        if (newline == nullptr)
            newline = static_cast<char *>(memchr(line + room, '\n', s.end - line - room));
        char *next = next_line_start(s, newline);
        rows_offset = offset_of(s, next);
        if (next == s.end && s.at_eof)
            break;
        line = next_key_candidate(s, next - 1);  /* from its newline: the next line is looked at too */
    }
    return rows_offset;
}

bool another_line(Stream &s)
{
    if (s.pos == s.end && !s.at_eof)
        refill(s, s.end);
    return s.pos < s.end;
}

/* The end of the whole lines from pos on that are in the buffer (after the
 * last newline, or the end of the file), reading on when the line at pos runs
 * past the buffer; null when that line is longer than the buffer.  Looked
 * for once per buffer, not once per line. */
char *whole_lines_end(Stream &s)
{
    size_t searched = 0;
    while (s.pos >= s.lines_end) {
        void *newline = memrchr(s.pos + searched, '\n', s.end - s.pos - searched);
        if (newline)
            s.lines_end = static_cast<char *>(newline) + 1;
        else if (s.at_eof)
            s.lines_end = s.end;
        else if (full_from_pos(s))
            return nullptr;
        else {
            searched = s.end - s.pos;
            refill(s, s.pos);
        }
    }
    return s.lines_end;
}

/* Moves pos to the next item byte or newline of the line; false at the end of
 * the file. */
bool skip_separators(Stream &s)
{
    for (;;) {
        while (s.pos < s.end && !Is_item_byte(*s.pos) && *s.pos != '\n')
            ++s.pos;
        if (s.pos < s.end)
            return true;
        if (s.at_eof)
            return false;
        refill(s, s.end);
    }
}

/* Reads the item at pos, reading on while it runs past the end (moving it to
 * the front of the buffer when that is full).  An item longer than the buffer
 * is read from its first bytes and the rest of it is skipped. */
double read_item_across_refills(Stream &s)
{
    char *item_end = s.pos;
    for (;;) {
        while (item_end < s.end && Is_item_byte(*item_end))
            ++item_end;
        if (item_end < s.end || s.at_eof || full_from_pos(s))
            break;
        ptrdiff_t scanned = item_end - s.pos;
        refill(s, s.pos);
        item_end = s.pos + scanned;
    }
    double value;
    s.pos = Parse_item(s.pos, item_end, &value);
    while (s.pos == s.end && !s.at_eof) {
        refill(s, s.end);
        while (s.pos < s.end && Is_item_byte(*s.pos))
            ++s.pos;
    }
    return value;
}

/* Moves pos past the item at pos, reading on while it runs past the end. */
void skip_item(Stream &s)
{
    for (;;) {
        while (s.pos < s.end && Is_item_byte(*s.pos))
            ++s.pos;
        if (s.pos < s.end || s.at_eof)
            return;
        refill(s, s.end);
    }
}

/* A line longer than the buffer: its first items are read as they stream by,
 * the rest only counted. */
int read_long_row(Stream &s, double *value)
{
    int items = 0;
    while (skip_separators(s)) {
        if (*s.pos == '\n') {
            ++s.pos;
            break;
        }
        if (items < MAX_COLUMNS)
            value[items] = read_item_across_refills(s);
        else
            skip_item(s);
        ++items;
    }
    return items;
}

int read_row(Stream &s, double *value)
{
    char *lines_end = whole_lines_end(s);
    if (lines_end == nullptr)
        return read_long_row(s, value);
    int items;
    s.pos = Read_line(s.pos, lines_end, value, &items);
    return items;
}

/* A drawn column that the row does not supply becomes NaN, a gap in its
 * trace, never a value left from an earlier file. */
void store_row(int row, const double *value, int items, int columns)
{
    for (int c = 0; c < items; ++c)
        data.column[c][row] = value[c];
    for (int c = items; c < columns; ++c)
        data.column[c][row] = not_a_number;
}

/* A line that ends where a read failed is cut short: it is no row.  (A long
 * line streamed through the buffer may leave nothing of itself there.) */
bool cut_by_failed_read(const Stream &s)
{
    return s.error != 0 && s.pos == s.end && (s.pos == buffer || s.pos[-1] != '\n');
}

/* A first row whose items all begin with no number is a heading (or a
 * comment): its words name the columns. */
void note_heading(const char *line, const char *line_end, const double *value, int items)
{
    int read = std::min(items, int{MAX_COLUMNS});
    for (int c = 0; c < read; ++c)
        if (!std::isnan(value[c]))
            return;
    open_report.heading = true;
    const char *p = line;
    for (int c = 0; c < read && line != nullptr; ++c) {
        while (p < line_end && !Is_item_byte(*p))
            ++p;
        const char *word = p;
        while (p < line_end && Is_item_byte(*p))
            ++p;
        size_t length = std::min(static_cast<size_t>(p - word), size_t{HEADING_SIZE - 1});
        memcpy(open_report.heading_word[c], word, length);
        open_report.heading_word[c][length] = '\0';
    }
}

/* Row 0, which sets the column count, and may be a heading.  Its words are
 * kept only when the line is in the buffer whole (not a line of megabytes). */
int read_first_row(Stream &s, double *value)
{
    char *lines_end = whole_lines_end(s);
    char *line = s.pos;
    int items;
    if (lines_end == nullptr) {
        items = read_long_row(s, value);
        line = nullptr;
    } else {
        s.pos = Read_line(s.pos, lines_end, value, &items);
    }
    open_report.first_row_items = items;
    if (items > 0)
        note_heading(line, s.pos, value, items);
    return items;
}

/* Whether a row follows the last one the store can hold.  Its items are read
 * into scratch and not kept. */
bool row_follows(Stream &s)
{
    double scratch[MAX_COLUMNS];
    return another_line(s) && read_row(s, scratch) > 0 && !cut_by_failed_read(s);
}

/* NaN elements of the drawn rows and columns, less those short rows left. */
void count_not_numbers(int rows, int columns)
{
    int first = open_report.heading ? 1 : 0;
    int gaps = 0;
    for (int c = 0; c < columns; ++c)
        for (int r = first; r < rows; ++r)
            gaps += std::isnan(data.column[c][r]);
    open_report.not_numbers = gaps - open_report.missing_values;
}

/* Rows from pos until a line without items, the store's last row or the end of
 * the file.  The first row sets columns; without one it keeps its value.  What
 * the report needs is counted on the way: a max and a sum per row. */
int read_rows(Stream &s, int &columns)
{
    double value[MAX_COLUMNS];
    if (!another_line(s))
        return 0;
    int items = read_first_row(s, value);
    if (items == 0 || cut_by_failed_read(s))
        return 0;
    columns = std::min(items, int{MAX_COLUMNS});
    store_row(0, value, columns, columns);
    int row = 1, widest = 0, missing = 0;
    while (row < MAX_POINTS && another_line(s)) {
        items = read_row(s, value);
        if (items == 0 || cut_by_failed_read(s))
            break;
        widest = std::max(widest, items);
        int stored = std::min(items, int{MAX_COLUMNS});
        missing += std::max(columns - stored, 0);
        store_row(row, value, stored, columns);
        ++row;
    }
    open_report.widest_later_row = widest;
    open_report.missing_values = missing;
    open_report.more_rows = row == MAX_POINTS && row_follows(s);
    return row;
}

void note_failure(const char *reason)
{
    snprintf(failure_reason, sizeof failure_reason, "%s", reason);
}

/* Only a regular file is read: a FIFO or a device could block or never end,
 * so those are refused before any read.  O_NONBLOCK keeps open itself from
 * waiting on a FIFO. */
int open_regular_file(const char *path)
{
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        note_failure(strerror(errno));
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0)
        note_failure(strerror(errno));
    else if (S_ISDIR(st.st_mode))
        note_failure("is a folder");
    else if (!S_ISREG(st.st_mode))
        note_failure("not a regular file");
    else {
        open_report.file_bytes = st.st_size;
        return fd;
    }
    close(fd);
    return -1;
}

void store_labels(const KeySearch *keys)
{
    char *label[KEY_COUNT] = {status.x_axis_name, status.y_axis_name, status.graph_title};
    for (int k = 0; k < KEY_COUNT; ++k)
        snprintf(label[k], LABEL_SIZE, "%s", keys[k].found ? keys[k].value : "");
}

}  // namespace

size_t read_buffer_size = READ_BUFFER_CAPACITY;
ssize_t (*read_file)(int fd, void *buffer, size_t count) = read;

const char *Open_failure_reason(void)
{
    return failure_reason;
}

bool Open_failed_while_reading(void)
{
    return failed_while_reading;
}

namespace {

/* Wide vector code elsewhere in the process (in the C and GUI libraries) can
 * leave the upper halves of the vector registers in use; the reader's SSE2
 * and double arithmetic then runs about a quarter slower on the processors
 * measured, until they are cleared.  The clobbers tell the compiler that no
 * vector register keeps its value across. */
void clear_upper_vector_halves(void)
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper" ::: "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8",
                     "xmm9", "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15");
#endif
}

/* Nothing is changed until the key scan has read the whole file.  A read that
 * fails later, while the rows are read, leaves the rows read so far in the
 * store, drawn with the file's labels, and still returns 0 with the reason. */
int read_data_file(const char *path)
{
    clear_upper_vector_halves();
    failed_while_reading = false;
    open_report = OpenReport{};
    if (path == nullptr) {
        note_failure(strerror(EINVAL));
        return 0;
    }
    int fd = open_regular_file(path);
    if (fd < 0)
        return 0;
    size_t buffer_size = std::clamp(read_buffer_size, READ_BUFFER_MIN, READ_BUFFER_CAPACITY);
    Stream s = {fd, buffer + buffer_size, buffer, buffer, buffer, 0, false, 0};
    KeySearch keys[KEY_COUNT] = {{"X_AXIS_NAME=", "", false},
                                 {"Y_AXIS_NAME=", "", false},
                                 {"GRAPH_TITLE=", "", false}};
    off_t rows_offset = scan_keys(s, keys);
    if (s.error != 0 || !seek(s, rows_offset)) {
        note_failure(strerror(s.error));
        close(fd);
        return 0;
    }
    int columns = data.num_columns;
    data.num_points = read_rows(s, columns);
    data.num_columns = columns;
    close(fd);
    open_report.opened = true;
    if (open_report.no_number_items > 0)
        count_not_numbers(data.num_points, data.num_points > 0 ? columns : 0);
    store_labels(keys);
    Refresh_Graph_all();
    if (s.error != 0) {
        open_report.read_error = s.error;
        note_failure(strerror(s.error));
        failed_while_reading = true;
        return 0;
    }
    return 1;
}

}  // namespace

/* A file that cannot be opened changes nothing: the graph still shows the
 * file before it, whose report (its heading's words name the traces) stays. */
int Open(const char *path)
{
    const OpenReport shown = open_report;
    int result = read_data_file(path);
    Refresh_Status_line(path, result);
    if (!open_report.opened)
        open_report = shown;
    return result;
}
