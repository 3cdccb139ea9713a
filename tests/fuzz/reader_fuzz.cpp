// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * reader_fuzz.cpp - a libFuzzer target for the data file reader.
 *
 * Each input is written to one scratch file (in /dev/shm when there is one)
 * and read with Read_data_file into this target's own records, exactly as the
 * viewer's Open reads into its own; then the records are checked against what
 * any file must leave behind: counts within capacity, label texts terminated
 * inside their fields and taken from the file, no row past num_points and
 * nothing around the column store written, and no memory taken in proportion
 * to the file or kept after the read.  Then the file is read again with reads
 * that return a few bytes at a time, as network file systems may, and must
 * give the very same records; and once more with a read that fails part way,
 * after which the rows kept must be the first rows of the file, none cut
 * short, or nothing may have changed.  Before those, it is read with its rows
 * split over two threads, which must give the very same store, labels and
 * report as one thread, byte for byte.
 *
 * An input that starts with the byte 0xFE is a pattern for a file larger
 * than the reader's buffer (see expand_input), so that lines, items and key
 * lines fall across its refills at offsets the fuzzer chooses.
 *
 * The reader is compiled in directly (src/reader*.cpp, src/line_items.cpp),
 * alone: nothing of the viewer, the toolkit or Qt.  Start reading at
 * LLVMFuzzerTestOneInput.  Built and run by scripts/fuzz.sh.
 */
#include <fcntl.h>
#include <sanitizer/allocator_interface.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "../failing_read.h"
#include "reader.h"

/* The records the reader fills, as the viewer keeps its own. */
static Data data;
static Status status;
static ReadReport report;

/* ---- the column store fenced by guard pages ---- */

/* A quiet NaN with a payload no parser produces: a row still holding it was not written. */
static const uint64_t SENTINEL = 0x7ffca5a5a5a5a5a5u;
static const unsigned char CANARY = 0xc5;

static size_t page_size;
static const unsigned char *block_start, *block_end;  /* from the guard page before the store to its end */

/* The store ends flush against a PROT_NONE page and starts behind another
 * one; the bytes between that page and the store hold a canary: a write past
 * the store's end faults, one before its start shows. */
static bool make_guarded_store(void)
{
    size_t bytes = size_t{MAX_COLUMNS} * MAX_POINTS * sizeof(double);
    size_t body_pages = (bytes + page_size - 1) / page_size;
    size_t total = (body_pages + 2) * page_size;
    char *base = static_cast<char *>(
        mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (base == MAP_FAILED)
        return false;
    mprotect(base, page_size, PROT_NONE);
    mprotect(base + (body_pages + 1) * page_size, page_size, PROT_NONE);
    char *end = base + (body_pages + 1) * page_size;
    double *first = reinterpret_cast<double *>(end - bytes);
    block_start = reinterpret_cast<unsigned char *>(base + page_size);
    block_end = reinterpret_cast<unsigned char *>(end);
    memset(base + page_size, CANARY, static_cast<size_t>(reinterpret_cast<char *>(first) - (base + page_size)));
    for (int c = 0; c < MAX_COLUMNS; c++)
        data.column[c] = first + size_t{MAX_POINTS} * c;
    return true;
}

/* A whole column of the sentinel, to fill from and compare with. */
static double sentinel_column[MAX_POINTS];

static void fill_rows(int first, int last)
{
    for (double *column : data.column)
        memcpy(column + first, sentinel_column + first, (last - first) * sizeof(double));
}

static bool holds_sentinel(const double *value)
{
    uint64_t bits;
    memcpy(&bits, value, sizeof bits);
    return bits == SENTINEL;
}

/* ---- allocation during a read ---- */

/* Only the reading thread's allocations count, and those of the second
 * thread the reader starts and joins (it marks itself through
 * reader_hooks.second_thread_begins): libFuzzer's and the sanitizers' own
 * threads allocate when they will, and must not be taken for the reader. */
static thread_local bool counted_thread;
static std::atomic<size_t> allocated_bytes;
static std::atomic<long> live_blocks;

static void on_malloc(const volatile void *, size_t size)
{
    if (counted_thread) {
        allocated_bytes += size;
        live_blocks++;
    }
}

static void on_free(const volatile void *ptr)
{
    if (counted_thread && ptr != nullptr)
        live_blocks--;
}

static void count_this_thread(void) { counted_thread = true; }

/* The reader reads with read() into the one buffer it took at start-up; a few
 * small blocks are fine (a second thread's own), a copy of a line or of the
 * file held in memory is not. */
static const size_t ALLOCATION_LIMIT = 256 * 1024;

static int ready_store_calls;

static void count_ready_store(long long) { ready_store_calls++; }

static const char *path_of_scratch_file(void);

[[noreturn]] static void fail(const char *what, long a = 0, long b = 0);

/* One read into the records, its allocations counted and checked. */
static ReadOutcome read_scratch_file(void)
{
    const ReadDestination to = {&data, &status, &report, count_ready_store};
    ready_store_calls = 0;
    allocated_bytes = 0;
    live_blocks = 0;
    counted_thread = true;
    ReadOutcome outcome = Read_data_file(path_of_scratch_file(), &to);
    counted_thread = false;
    if (allocated_bytes > ALLOCATION_LIMIT)
        fail("the reader allocated memory in proportion to the file", static_cast<long>(allocated_bytes.load()));
    if (live_blocks != 0)
        fail("the reader kept memory after it returned", live_blocks.load());
    bool rows_read = outcome.result == READ_DONE || outcome.result == READ_CUT_SHORT;
    if (ready_store_calls != (rows_read ? 1 : 0))
        fail("the store was not readied once before the rows", ready_store_calls, outcome.result);
    if (outcome.result == READ_DONE ? outcome.error != 0 : Read_failure_reason(outcome)[0] == '\0')
        fail("an outcome without its reason", outcome.result, outcome.error);
    return outcome;
}

/* ---- checks ---- */

[[noreturn]] static void fail(const char *what, long a, long b)
{
    fprintf(stderr, "reader_fuzz: %s (%ld, %ld)\n", what, a, b);
    abort();
}

/* Items as the header defines them: runs of bytes 33 to 126. */
static int reference_item_count(const uint8_t *text, size_t length)
{
    int items = 0;
    bool inside = false;
    for (size_t i = 0; i < length; i++) {
        bool item_byte = text[i] >= 33 && text[i] <= 126;
        if (item_byte && !inside)
            items++;
        inside = item_byte;
    }
    return items;
}

static size_t line_count(const uint8_t *input, size_t size)
{
    size_t lines = 0;
    for (size_t i = 0; i < size; i++)
        lines += input[i] == '\n';
    return lines + (size > 0 && input[size - 1] != '\n');
}

/* A label is the value of a key line: bytes of the file, no newline in it. */
static void check_label(const char *field, const char *name, const uint8_t *input, size_t size)
{
    const char *end = static_cast<const char *>(memchr(field, '\0', LABEL_SIZE));
    if (end == nullptr)
        fail(name);
    size_t length = static_cast<size_t>(end - field);
    if (memchr(field, '\n', length) != nullptr)
        fail("label holds a newline", static_cast<long>(length));
    if (length > 0 && memmem(input, size, field, length) == nullptr)
        fail("label is not text of the file", static_cast<long>(length));
}

static void check_canary(const unsigned char *from, const unsigned char *to, const char *what)
{
    for (const unsigned char *p = from; p < to; p++)
        if (*p != CANARY)
            fail(what, static_cast<long>(p - from));
}

static void check_columns(int num_points, int num_columns)
{
    check_canary(block_start, reinterpret_cast<const unsigned char *>(data.column[0]), "written before the store");
    for (int c = 0; c < MAX_COLUMNS; c++) {
        const double *column = data.column[c];
        size_t tail = (MAX_POINTS - num_points) * sizeof(double);
        if (memcmp(column + num_points, sentinel_column + num_points, tail) != 0)
            for (int r = num_points; r < MAX_POINTS; r++)
                if (!holds_sentinel(&column[r]))
                    fail("row past num_points written", c, r);
        /* A missing or non-numeric element of a counted column becomes NaN. */
        for (int r = 0; r < num_points && c < num_columns; r++)
            if (holds_sentinel(&column[r]))
                fail("element of a read row left unwritten", c, r);
    }
}

/* ---- the same file read a few bytes at a time (and failing part way: failing_read.h) ---- */

static size_t short_read_size;

static ssize_t read_a_few_bytes(int fd, void *buffer, size_t count)
{
    return read(fd, buffer, count < short_read_size ? count : short_read_size);
}

/* What the first read of an input left. */
static struct {
    int num_points, num_columns;
    Status status;
    double column[MAX_COLUMNS][MAX_POINTS];
} first_read;

static void keep_first_read(void)
{
    first_read.num_points = data.num_points;
    first_read.num_columns = data.num_columns;
    first_read.status = status;
    for (int c = 0; c < MAX_COLUMNS; c++)
        memcpy(first_read.column[c], data.column[c], data.num_points * sizeof(double));
}

/* The rows read are the first rows of the first read, with its labels. */
static void check_first_rows_of_first_read(void)
{
    if (data.num_points > first_read.num_points)
        fail("more rows than the first read", data.num_points, first_read.num_points);
    if (data.num_columns != first_read.num_columns)
        fail("other num_columns than the first read", data.num_columns, first_read.num_columns);
    if (memcmp(&status, &first_read.status, sizeof status) != 0)
        fail("other labels than the first read");
    for (int c = 0; c < MAX_COLUMNS; c++)
        if (memcmp(data.column[c], first_read.column[c], data.num_points * sizeof(double)) != 0)
            fail("other values than the first read", c);
}

static void check_same_as_first_read(void)
{
    if (data.num_points != first_read.num_points)
        fail("other num_points than the first read", data.num_points, first_read.num_points);
    check_first_rows_of_first_read();
}

/* Every field of two reports, the words of a heading as far as they go. */
static bool same_report(const ReadReport &a, const ReadReport &b)
{
    for (int c = 0; c < MAX_COLUMNS; c++)
        if (strcmp(a.heading_word[c], b.heading_word[c]) != 0)
            return false;
    return a.file_bytes == b.file_bytes && a.not_text == b.not_text &&
           a.more_rows == b.more_rows && a.first_row_items == b.first_row_items &&
           a.widest_later_row == b.widest_later_row && a.heading == b.heading &&
           a.missing_values == b.missing_values && a.not_numbers == b.not_numbers &&
           a.no_number_items == b.no_number_items && a.separator == b.separator &&
           a.first_row_line == b.first_row_line && a.comment_mark == b.comment_mark &&
           a.heading_words == b.heading_words && a.blank_line == b.blank_line &&
           a.lines_after_blank == b.lines_after_blank && a.glued_items == b.glued_items &&
           strcmp(a.glued_item, b.glued_item) == 0 && a.glued_row == b.glued_row &&
           (a.glued_items == 0 || memcmp(&a.glued_value, &b.glued_value, sizeof a.glued_value) == 0);
}

/* ---- the target ---- */

/* The smallest buffer: the most refills for each byte of input. */
static const size_t FUZZ_BUFFER_SIZE = READ_BUFFER_MIN;

static char path[256];

static const char *path_of_scratch_file(void) { return path; }

static void remove_scratch_file(void) { unlink(path); }

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    page_size = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    struct stat shm;
    const char *dir = stat("/dev/shm", &shm) == 0 && access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                      : getenv("TMPDIR") != nullptr                              ? getenv("TMPDIR")
                                                                                 : "/tmp";
    snprintf(path, sizeof path, "%s/lumetra2-fuzz-%d.dat", dir, static_cast<int>(getpid()));
    atexit(remove_scratch_file);

    for (double &value : sentinel_column)
        memcpy(&value, &SENTINEL, sizeof SENTINEL);
    reader_hooks.read_buffer_size = FUZZ_BUFFER_SIZE;
    reader_hooks.split_rows_from = SIZE_MAX;  /* one thread, but where a check asks for two */
    reader_hooks.second_thread_begins = count_this_thread;
    if (!make_guarded_store())
        fail("cannot map the column store", errno);
    fill_rows(0, MAX_POINTS);
    __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
    return 0;
}

static void write_scratch_file(const uint8_t *input, size_t size)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        fail("cannot write the scratch file", errno);
    for (size_t done = 0; done < size;) {
        ssize_t n = write(fd, input + done, size - done);
        if (n <= 0)
            fail("cannot write the scratch file", errno);
        done += static_cast<size_t>(n);
    }
    close(fd);
}

/* 0xFE, two bytes of length L, then a pattern P: the file is P repeated up to
 * FUZZ_BUFFER_SIZE - 32 KiB + L bytes, then P once more; so it runs past the
 * reader's buffer, set to FUZZ_BUFFER_SIZE, by up to 32 KiB plus P.  Any other
 * input is the file as it is. */
static const uint8_t EXPAND_MARK = 0xFE;
static const size_t EXPAND_BASE = FUZZ_BUFFER_SIZE - 32768;
static uint8_t expanded[EXPAND_BASE + 65536 + (size_t{1} << 20)];

static const uint8_t *expand_input(const uint8_t *input, size_t &size)
{
    if (size < 4 || input[0] != EXPAND_MARK)
        return input;
    const uint8_t *pattern = input + 3;
    size_t pattern_size = size - 3;
    size_t length = EXPAND_BASE + (input[1] | size_t{input[2]} << 8);
    size_t n = 0;
    while (n < length) {
        size_t piece = pattern_size < length - n ? pattern_size : length - n;
        memcpy(expanded + n, pattern, piece);
        n += piece;
    }
    memcpy(expanded + n, pattern, pattern_size);
    size = n + pattern_size;
    return expanded;
}

/* The C library gives a new thread's stack a block of its own (for its
 * thread-local storage), and keeps both when the thread ends, for the next
 * thread to take.  One thread started and ended before the first read (once
 * libFuzzer has started its own): the reader's second thread then takes the
 * kept stack, and no read is charged the C library's block. */
static void keep_a_thread_stack(void)
{
    static bool kept = false;
    if (!kept)
        std::thread([] {}).join();
    kept = true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *fuzz_input, size_t size)
{
    keep_a_thread_stack();
    const uint8_t *input = expand_input(fuzz_input, size);
    int counted = Count_item_in_string(reinterpret_cast<const char *>(input), size);
    if (counted != reference_item_count(input, size))
        fail("Count_item_in_string miscounts", counted, reference_item_count(input, size));

    write_scratch_file(input, size);
    memset(&status, 0x7f, sizeof status);   /* no stale NUL to hide an unterminated text */

    ReadOutcome outcome = read_scratch_file();
    if (outcome.result != READ_DONE)
        fail("a regular readable file was refused", outcome.result, outcome.error);

    int num_points = data.num_points, num_columns = data.num_columns;
    if (num_points < 0 || num_points > MAX_POINTS)
        fail("num_points out of range", num_points);
    if (num_columns < 0 || num_columns > MAX_COLUMNS)
        fail("num_columns out of range", num_columns);
    if (num_points > 0 && num_columns == 0)
        fail("rows read but no column", num_points);
    if (static_cast<size_t>(num_points) > line_count(input, size))
        fail("more rows than lines", num_points, static_cast<long>(line_count(input, size)));
    check_label(status.x_axis_name, "x_axis_name not terminated", input, size);
    check_label(status.y_axis_name, "y_axis_name not terminated", input, size);
    check_label(status.graph_title, "graph_title not terminated", input, size);
    check_columns(num_points, num_columns);

    keep_first_read();
    const ReadReport one_thread = report;

    /* The rows split over two threads wherever the whole file is in the buffer. */
    fill_rows(0, num_points);
    memset(&status, 0x7f, sizeof status);
    reader_hooks.split_rows_from = 0;
    outcome = read_scratch_file();
    reader_hooks.split_rows_from = SIZE_MAX;
    if (outcome.result != READ_DONE)
        fail("a file read by two threads was refused", outcome.result, outcome.error);
    check_same_as_first_read();
    check_columns(num_points, num_columns);
    if (!same_report(report, one_thread))
        fail("two threads report otherwise than one");

    fill_rows(0, num_points);
    memset(&status, 0x7f, sizeof status);
    short_read_size = 1 + size % (size < 4096 ? 7 : 4093);  /* a few bytes; a few KiB for big files */
    reader_hooks.read_file = read_a_few_bytes;
    outcome = read_scratch_file();
    reader_hooks.read_file = read;
    if (outcome.result != READ_DONE)
        fail("a file read in small pieces was refused", outcome.result, outcome.error);
    check_same_as_first_read();

    /* Up to twice the file: a big file's rows are read from the disk again after the key scan. */
    bytes_read = 0;
    bytes_before_failure = (size * 2654435761u) % (2 * size + 1);
    const ReadReport before_failure = report;
    reader_hooks.read_file = read_failing_later;
    outcome = read_scratch_file();
    reader_hooks.read_file = read;
    if (outcome.result == READ_CUT_SHORT) {
        check_first_rows_of_first_read();
    } else {
        check_same_as_first_read();  /* read whole, or nothing changed */
        if (outcome.result != READ_DONE && !same_report(report, before_failure))
            fail("a read that changed nothing changed the report", outcome.result);
    }

    fill_rows(0, first_read.num_points);
    return 0;
}
