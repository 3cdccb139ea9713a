// SPDX-License-Identifier: GPL-3.0-or-later
// The reader: data files read into the test's own records (reader_records.h),
// checked against what the format says.
//
// Each case starts from records as an earlier file left them (5 rows of 3
// columns, every element OLD, labels "old ..."), so a value that the reader
// should write but does not, or writes where it should not, shows as OLD.  The
// cases are one table; sequences of two reads, files the reader refuses or
// cannot read whole, files as other programs write them (tests/data) and the
// examples have their own tests below it (the same files through the viewer's
// Open, with the graph: bad_input_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <locale.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include "failing_read.h"
#include "reader.h"
#include "reader_records.h"
#include "temp_folder.h"
#include "thread_on_idle_core.h"
#include "time_stamp_file.h"

namespace {

namespace fs = std::filesystem;

const double OLD = 7777.0;
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double INF = std::numeric_limits<double>::infinity();
const size_t MiB = size_t{1} << 20;

std::string repeat(char c, size_t n) { return std::string(n, c); }

std::string numbered_lines(int count, const char *suffix = "")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(i) + suffix + "\n";
    return text;
}

bool same(double expected, double actual)
{
    return std::isnan(expected) ? std::isnan(actual) : expected == actual;
}

/* Second threads the reader started since the test began. */
std::atomic<int> second_threads;

void count_second_thread() { ++second_threads; }

class ReaderTest : public testing::Test, protected ReaderRecords {
protected:
    void SetUp() override
    {
        /* A small buffer, so that files of a few MiB run across its refills.
         * The full size reads the big files of bad_input_test. */
        reader_hooks.read_buffer_size = MiB;
        reader_hooks.second_thread_begins = count_second_thread;
        second_threads = 0;
        fill(OLD, 5, 3);
    }

    /* The reader's own configuration back as it comes. */
    void TearDown() override { reader_hooks = default_hooks; }

    std::string write_file(const std::string &name, const std::string &contents)
    {
        return dir.write(name, contents);
    }

    /* Every element that rows gives, row by row. */
    void expect_rows(const std::vector<std::vector<double>> &rows, int first_row = 0)
    {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c)
                EXPECT_PRED2(same, rows[r][c], data.column[c][first_row + r])
                    << "row " << first_row + r << ", column " << c;
    }

    TempFolder dir;
    const ReaderHooks default_hooks = reader_hooks;
};

// ---------------------------------------------------------------------------
// One file, one open.

struct ReaderCase {
    const char *name;
    std::string contents;
    int points;
    int columns;
    std::vector<std::vector<double>> rows;  // the first rows, as many elements as given
    std::string x_axis_name = "";
    std::string y_axis_name = "";
    std::string graph_title = "";
    bool split = false;  // two threads read the rows, where the test lets them
};

std::ostream &operator<<(std::ostream &out, const ReaderCase &c) { return out << c.name; }

std::vector<ReaderCase> reader_cases()
{
    const std::string key_bytes_255 = "GRAPH_TITLE=" + repeat('b', 243);
    return {
        {"KeysThenRows", "X_AXIS_NAME=Time [s]\nY_AXIS_NAME=Level\nGRAPH_TITLE=Run 4\n0.0 1.5 2.0\n0.1 1.6 2.2\n",
         2, 3, {{0.0, 1.5, 2.0}, {0.1, 1.6, 2.2}}, "Time [s]", "Level", "Run 4"},
        {"NoKeysRowsFromFirstLine", "1 2\n3 4\n", 2, 2, {{1, 2}, {3, 4}}},
        {"EmptyFileKeepsColumnCount", "", 0, 3, {}},
        {"LastLineWithoutNewline", "1 2\n3 4", 2, 2, {{1, 2}, {3, 4}}},
        {"ValueKeptWithBlanks", "X_AXIS_NAME=  a b  \nGRAPH_TITLE=\n1\n", 1, 1, {{1}}, "  a b  ", "", ""},
        {"KeysTitleYXOnlyXFound", "GRAPH_TITLE=t\nY_AXIS_NAME=y\nX_AXIS_NAME=x\n7\n", 1, 1, {{7}}, "x"},
        {"KeysXTitleYTitleIsBeforeY", "X_AXIS_NAME=x\nGRAPH_TITLE=t\nY_AXIS_NAME=y\n7\n", 1, 1, {{7}}, "x", "y"},
        {"YWithoutXFoundAnywhere", "1\nY_AXIS_NAME=y\nGRAPH_TITLE=t\n7\n", 1, 1, {{7}}, "", "y", "t"},
        {"YBeforeXIsNoKey", "Y_AXIS_NAME=early\nX_AXIS_NAME=x\n7 8\n", 1, 2, {{7, 8}}, "x"},
        {"RowsBeforeLastKeySkipped", "X_AXIS_NAME=x\n1 2 3 4\n\nY_AXIS_NAME=y\n5 6\n7 8\n", 2, 2,
         {{5, 6}, {7, 8}}, "x", "y"},
        {"SecondXLineIsARow", "X_AXIS_NAME=x\nX_AXIS_NAME=b c\n1 2\n", 2, 2, {{NaN, NaN}, {1, 2}}, "x"},
        {"KeyAfterBlankOrInOtherCaseIsARow", " X_AXIS_NAME=a\nx_axis_name=b\n", 2, 1, {{NaN}, {NaN}}},
        {"KeyLineAtEndOfFile", "1 2\nX_AXIS_NAME=last", 0, 3, {}, "last"},
        {"BlankFirstDataLine", "X_AXIS_NAME=x\n\n1 2\n", 0, 3, {}, "x"},
        {"ControlBytesOnlyEndData", "1\n\t\x01\x7f \r\n2\n", 1, 1, {{1}}},
        {"NonAsciiOnlyLineEndsData", "1 2\n\xC3\xA9\n3 4\n", 1, 2, {{1, 2}}},
        {"HeadingRowIsNaNNotOld", "X_AXIS_NAME=t\ntime level\n1 2\n", 2, 2, {{NaN, NaN, OLD}, {1, 2, OLD}}, "t"},
        {"TwelveItemsReadTen", "1 2 3 4 5 6 7 8 9 10 11 12\n", 1, 10, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}},
        {"ShortRowIsNaN", "1 2 3\n4\n", 2, 3, {{1, 2, 3}, {4, NaN, NaN, OLD}}},
        {"LongerRowStoredAsRead", "1 2\n3 4 5\n", 2, 2, {{1, 2, OLD}, {3, 4, 5}}},
        {"RowsStopAtStoreSize", numbered_lines(MAX_POINTS + 2), MAX_POINTS, 1, {}, "", "", "", true},
        {"NumberForms", "+2 0x1p3 1e5x inf nan -.5 . abc 1ex -\n"
                        "Infinity -INF 1e39 1e-50 0x.8 +inf +-2 1.e5 NaN(7) 1,5\n",
         2, 10, {{2, 8, 1e5, INF, NaN, -0.5, NaN, NaN, 1, NaN}, {INF, -INF, 1e39, 1e-50, 0.5, INF, NaN, 1e5, NaN, 1}}},
        {"OutOfRangeKeepsItsMeaning", "1e999 -1e999 1e-999 4e-320 +1e999 1e999s -1e-999s 1e400 4.9e-324\n", 1, 9,
         {{INF, -INF, 0, 4e-320, INF, INF, 0, INF, std::numeric_limits<double>::denorm_min()}}},
        {"DoublesExactly", "1700000000.01 1000000.000841 -123456789012345 0.1234567890123456 9007199254740993\n", 1, 5,
         {{1700000000.01, 1000000.000841, -123456789012345, 0.1234567890123456, 9007199254740992}}},
        {"CrLfFile", "X_AXIS_NAME=Time\r\nY_AXIS_NAME=Level\r\n1 2\r\n3 4\r\n\r\n5 6\r\n", 2, 2,
         {{1, 2}, {3, 4}}, "Time", "Level"},
        {"NoBreakSpaceSeparates", "1\xC2\xA0" "2 3\n", 1, 3, {{1, 2, 3}}},
        {"CrAndUtf8InsideLineSeparate", "1\r2\n3\xC3\xA9" "4\n", 2, 2, {{1, 2}, {3, 4}}},
        {"LineOver511IsOneRow", repeat(' ', 508) + "12345 6\n7 8\n", 2, 2, {{12345, 6}, {7, 8}}},
        {"Line511DoesNotEndData", repeat(' ', 508) + "1 2\n3 4\n", 2, 2, {{1, 2}, {3, 4}}},
        {"KeyLineOver255NotReadAgain", "X_AXIS_NAME=" + repeat('a', 300) + "\n1\n", 1, 1, {{1}}, repeat('a', 300)},
        {"KeyLine255ThenRows", key_bytes_255 + "\n5 6\n", 1, 2, {{5, 6}}, "", "", repeat('b', 243)},
        {"KeyValue511Kept", "X_AXIS_NAME=" + repeat('c', 511) + "\r\n1\n", 1, 1, {{1}}, repeat('c', 511)},
        {"KeyValueCutBeforeSplitCharacter", "Y_AXIS_NAME=" + repeat('a', 510) + "\xC3\xA9zz\n1\n", 1, 1, {{1}},
         "", repeat('a', 510)},
        {"KeyValueEndingInWholeCharacter", "Y_AXIS_NAME=" + repeat('a', 509) + "\xC3\xA9\n1\n", 1, 1, {{1}},
         "", repeat('a', 509) + "\xC3\xA9"},
        {"KeyLineLongerThanBuffer", "X_AXIS_NAME=" + repeat('v', 2 * MiB) + "\n1\n", 1, 1, {{1}}, repeat('v', 511)},
        {"KeyAfterLineLongerThanBuffer", repeat('1', 2 * MiB) + "\nX_AXIS_NAME=late\n3\n", 1, 1, {{3}}, "late"},
        {"LineLongerThanBuffer", "1 2 " + repeat('x', 2 * MiB) + " 4 5 6 7 8 9 10 11 12\n6 7\n", 2, 10,
         {{1, 2, NaN, 4, 5, 6, 7, 8, 9, 10}, {6, 7, NaN, NaN, NaN, NaN, NaN, NaN, NaN, NaN}}},
        {"ItemsFarIntoLongLine", repeat(' ', 3 * MiB) + "5\n6\n", 2, 1, {{5}, {6}}},
        {"ItemAcrossBufferEnd", repeat(' ', MiB - 3) + "123456 7" + repeat(' ', MiB) + "\n", 1, 2, {{123456, 7}}},
        {"NumberLongerThanBuffer", "1" + repeat('0', 2 * MiB) + " 2\n", 1, 2, {{INF, 2}}},
        /* Where two threads split the rows (near the middle of their bytes): a
         * line without items on either side of the cut, and the store's last
         * row on either side of it. */
        {"BlankLineBeforeTheMiddleEndsData", numbered_lines(600) + " \t\n" + numbered_lines(1400), 600, 1, {{0}}},
        {"BlankLineAfterTheMiddleEndsData", numbered_lines(1400) + "\n" + numbered_lines(600), 1400, 1, {{0}}, "", "", "",
         true},
        {"StoreFullBeforeTheMiddle", numbered_lines(2 * MAX_POINTS + 10), MAX_POINTS, 1, {{0}, {1}}},
        {"StoreFullJustAfterTheMiddle", numbered_lines(MAX_POINTS + MAX_POINTS / 2), MAX_POINTS, 1, {{0}, {1}}, "", "",
         "", true},
    };
}

class ReaderCaseTest : public ReaderTest, public testing::WithParamInterface<ReaderCase> {
protected:
    void expect_opened_as_the_format_says(const ReaderCase &c);
};

/* At most three bytes a read, as a network or FUSE file system may give them. */
ssize_t read_three_bytes(int fd, void *buffer, size_t count)
{
    return read(fd, buffer, std::min(count, size_t{3}));
}

TEST_P(ReaderCaseTest, OpensAsTheFormatSays)
{
    expect_opened_as_the_format_says(GetParam());
}

TEST_P(ReaderCaseTest, OpensTheSameWhenReadsReturnAFewBytes)
{
    reader_hooks.read_file = read_three_bytes;
    expect_opened_as_the_format_says(GetParam());
}

TEST_P(ReaderCaseTest, OpensTheSameWithItsRowsSplitOverTwoThreads)
{
    reader_hooks.split_rows_from = 0;
    expect_opened_as_the_format_says(GetParam());
    if (GetParam().split) {
        EXPECT_EQ(second_threads, 1) << "the rows were not split";
    }
}

void ReaderCaseTest::expect_opened_as_the_format_says(const ReaderCase &c)
{
    ASSERT_EQ(read(write_file("case.dat", c.contents)).result, READ_DONE);
    EXPECT_EQ(data.num_points, c.points);
    EXPECT_EQ(data.num_columns, c.columns);
    EXPECT_EQ(status.x_axis_name, c.x_axis_name);
    EXPECT_EQ(status.y_axis_name, c.y_axis_name);
    EXPECT_EQ(status.graph_title, c.graph_title);
    expect_rows(c.rows);
    for (int col = 0; col < MAX_COLUMNS; ++col) {  // the line that ended the data, and every one after it, wrote nothing
        const double *column = data.column[col];
        const double *written = std::find_if(column + c.points, column + MAX_POINTS, [](double v) { return v != OLD; });
        EXPECT_EQ(written, column + MAX_POINTS) << "column " << col << ", row " << written - column;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderCaseTest, testing::ValuesIn(reader_cases()),
                         [](const testing::TestParamInfo<ReaderCase> &info) { return info.param.name; });

TEST_F(ReaderTest, EveryRowAcrossBufferRefillsIsRead)
{
    ASSERT_EQ(read(write_file("many.dat", numbered_lines(MAX_POINTS + 2, " 0.5 x"))).result, READ_DONE);
    ASSERT_EQ(data.num_points, MAX_POINTS);
    for (int r = 0; r < MAX_POINTS; ++r) {
        ASSERT_EQ(data.column[0][r], r);
        ASSERT_EQ(data.column[1][r], 0.5);
        ASSERT_TRUE(std::isnan(data.column[2][r]));
    }
}

/* In a line longer than the buffer, an item that begins at the buffer's
 * front and runs on past one read is read whole: "1", 1.5 MiB of zeros and
 * "e-1572865" is 0.1, where its first MiB alone would be infinite. */
TEST_F(ReaderTest, ItemLongerThanOneReadInALongLine)
{
    reader_hooks.read_buffer_size = 2 * MiB;
    std::string item = "1" + repeat('0', 3 * MiB / 2) + "e-" + std::to_string(3 * MiB / 2 + 1);
    ASSERT_EQ(read(write_file("long_item.dat", repeat(' ', 2 * MiB) + item + " 2\n")).result, READ_DONE);
    EXPECT_EQ(data.num_points, 1);
    expect_rows({{0.1, 2}});
}

/* A key line anywhere, also where the file is read in pieces (1 MiB a read;
 * the small buffer is full after one): rows of numbers padded so that the key
 * line starts at each offset in turn. */
TEST_F(ReaderTest, KeyLineFoundAtEveryOffsetAroundPieceEnds)
{
    std::vector<size_t> offsets;
    for (size_t piece_end : {MiB, 2 * MiB - 525, 2 * MiB}) {
        for (int d = -20; d <= 20; ++d)  // around a piece's end
            offsets.push_back(piece_end + d);
        for (int d = -532; d <= -516; ++d)  // around a key line's width before it
            offsets.push_back(piece_end + d);
    }
    for (size_t buffer_size : {MiB, READ_BUFFER_CAPACITY}) {
        reader_hooks.read_buffer_size = buffer_size;
        for (size_t offset : offsets) {
            std::string rows = numbered_lines(static_cast<int>(offset / 20), " 2 3");
            rows.resize(offset - 1, ' ');
            std::string after = "\nX_AXIS_NAME=late\n7\n\n" + repeat('9', MiB);  // the file goes on past the piece
            ASSERT_EQ(read(write_file("late_key.dat", rows + after)).result, READ_DONE);
            std::string where = "key line at " + std::to_string(offset) + ", buffer " + std::to_string(buffer_size);
            ASSERT_STREQ(status.x_axis_name, "late") << where;
            ASSERT_EQ(data.num_points, 1) << where;
            ASSERT_EQ(data.column[0][0], 7) << where;
            const std::string before = rows + "\nX_AXIS_NAME=late\n";
            ASSERT_EQ(report.first_row_line, 1 + std::count(before.begin(), before.end(), '\n')) << where;
        }
    }
}

/* Row r is on file line first_row_line + r: the rows begin on the line after
 * the last key line, wherever that is. */
TEST_F(ReaderTest, RowsBeginOnTheLineAfterTheLastKeyLine)
{
    const struct {
        const char *contents;
        long long first_row_line;
    } cases[] = {
        {"1 2\n3 4\n", 1},
        {"X_AXIS_NAME=a\nGRAPH_TITLE=t\n1\n", 3},
        {"X_AXIS_NAME=a\n5\n6\nY_AXIS_NAME=b\n7\n", 5},
        {"\n\nX_AXIS_NAME=a\r\n1\n", 4},
        {"GRAPH_TITLE=only keys\n", 2},
    };
    for (const auto &c : cases) {
        ASSERT_EQ(read(write_file("lines.dat", c.contents)).result, READ_DONE);
        EXPECT_EQ(report.first_row_line, c.first_row_line) << c.contents;
    }
}

/* Rows on either side of the cut between two threads stay in their places. */
TEST_F(ReaderTest, RowsOfTwoThreadsKeepTheirPlaces)
{
    reader_hooks.split_rows_from = 0;
    ASSERT_EQ(read(write_file("numbered.dat", numbered_lines(5000, " 0.5"))).result, READ_DONE);
    ASSERT_EQ(second_threads, 1) << "the rows were not split";
    ASSERT_EQ(data.num_points, 5000);
    for (int r = 0; r < 5000; ++r)
        ASSERT_EQ(data.column[0][r], r) << "row " << r;
}

/* The second thread is started on another core, and then may run on every
 * core the program may: as many as there are, or one alone (where there is
 * no other core to start on, and the thread must run all the same). */
TEST(HelperThreadTest, RunsItsWorkAndMayRunWhereItsParentMay)
{
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    for (const cpu_set_t &allowed : {all, one}) {
        ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
        /* Held by the thread too: one that never runs its work is left behind, not waited for. */
        auto seen = std::make_shared<cpu_set_t>();
        auto ran = std::make_shared<std::atomic<bool>>(false);
        std::thread helper = threadOnIdleCore([seen, ran] {
            sched_getaffinity(0, sizeof *seen, seen.get());
            *ran = true;
        });
        for (int waited = 0; !*ran && waited < 10000; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!*ran) {
            helper.detach();
            sched_setaffinity(0, sizeof all, &all);
            FAIL() << "the work did not run within 10 s on " << CPU_COUNT(&allowed) << " cores";
        }
        helper.join();
        EXPECT_TRUE(CPU_EQUAL(seen.get(), &allowed)) << CPU_COUNT(seen.get()) << " of " << CPU_COUNT(&allowed)
                                                      << " cores";
    }
    sched_setaffinity(0, sizeof all, &all);
}

/* Two threads split the rows near the middle of their bytes; what the report
 * tells comes out as one thread tells it: the first separator in the
 * file is the one told, whichever thread saw it, and a blank line in the
 * second part is told with the lines after it. */
TEST_F(ReaderTest, TwoThreadsReportWhatOneDoes)
{
    std::string text = "time min max\n";
    for (int i = 0; i < 3000; ++i) {
        if (i == 900) text += "1;5 2 3\n";
        else if (i == 2500) text += "1,5 2 3\n";
        else if (i == 2800) text += "\n";  /* ends the rows in the second part; lines follow it */
        else if (i % 700 == 3) text += "4\n";
        else if (i % 900 == 11) text += "1 2 3 4 5 6 7 8 9 10 11 12\n";
        else if (i % 400 == 5) text += "x 2 y\n";
        else text += std::to_string(i) + " 1.25 2.5\n";
    }
    const std::string path = write_file("facts.dat", text);
    std::vector<ReadReport> reports;
    for (size_t split_from : {SIZE_MAX, size_t{0}}) {
        reader_hooks.split_rows_from = split_from;
        ASSERT_EQ(read(path).result, READ_DONE);
        reports.push_back(report);
    }
    ASSERT_EQ(second_threads, 1) << "the second read should have split the rows, and only it";
    const ReadReport &one = reports[0], &two = reports[1];
    EXPECT_EQ(one.separator, ';');
    EXPECT_TRUE(one.heading);
    EXPECT_EQ(two.separator, one.separator);
    EXPECT_EQ(two.heading, one.heading);
    EXPECT_STREQ(two.heading_word[2], one.heading_word[2]);
    EXPECT_EQ(two.first_row_items, one.first_row_items);
    EXPECT_EQ(two.widest_later_row, one.widest_later_row);
    EXPECT_EQ(two.missing_values, one.missing_values);
    EXPECT_EQ(two.no_number_items, one.no_number_items);
    EXPECT_EQ(two.not_numbers, one.not_numbers);
    EXPECT_EQ(two.more_rows, one.more_rows);
    EXPECT_GT(one.lines_after_blank, 0);
    EXPECT_EQ(two.blank_line, one.blank_line);
    EXPECT_EQ(two.lines_after_blank, one.lines_after_blank);
}

// ---------------------------------------------------------------------------
// Items with text after their number: read as the number, and told.

struct GluedCase {
    const char *item;
    double stored;        // what the store holds for it
    int glued;            // counted as text after a number
    const char *example;  // as the report keeps it; "" when none
    int not_numbers;      // counted as no number (a gap)
};

/* Each item stands on row 1 (file line 3, below a key line) of a file whose
 * other items are plain: its value, whether it counts as text after the
 * number, the example the report keeps, and whether it counts as a gap.
 * "infinity" is a whole number to strtod, and stays one (+inf, not counted);
 * "nanny" begins with "nan", so it is read as NaN: a gap, counted with the
 * items that are no number, not as a number with text after it.  A comma or
 * semicolon after the number is told as a separator instead. */
TEST_F(ReaderTest, TextAfterANumberIsReadAsTheNumberAndToldWithItsRow)
{
    const GluedCase cases[] = {
        {"7kg", 7, 1, "7kg", 0},
        {"04/10/93", 4, 1, "04/10/93", 0},
        {"12abc", 12, 1, "12abc", 0},
        {"1e5x", 1e5, 1, "1e5x", 0},
        {"-.5.", -0.5, 1, "-.5.", 0},
        {"0x1p3q", 8, 1, "0x1p3q", 0},
        {"+7kg", 7, 1, "+7kg", 0},
        {"12.5V", 12.5, 1, "12.5V", 0},
        {"info", INF, 1, "info", 0},
        {"2021-04-12T14:05:33Z+0200", 2021, 1, "2021-04-12T14:05:33Z...", 0},
        {"infinity", INF, 0, "", 0},
        {"nanny", NaN, 0, "", 1},
        {"abc", NaN, 0, "", 1},
        {"1,5", 1, 0, "", 0},
        {"0x1p3", 8, 0, "", 0},
        {"12.5", 12.5, 0, "", 0},
    };
    for (const GluedCase &c : cases) {
        SCOPED_TRACE(c.item);
        const std::string text = "X_AXIS_NAME=x\n1 2\n2 " + std::string(c.item) + "\n3 4\n";
        ASSERT_EQ(read(write_file("glued.dat", text)).result, READ_DONE);
        EXPECT_PRED2(same, c.stored, data.column[1][1]);
        EXPECT_EQ(report.glued_items, c.glued);
        EXPECT_EQ(report.not_numbers, c.not_numbers);
        if (c.glued == 0)
            continue;
        EXPECT_STREQ(report.glued_item, c.example);
        EXPECT_PRED2(same, c.stored, report.glued_value);
        EXPECT_EQ(report.glued_row, 1);
        EXPECT_EQ(report.first_row_line + report.glued_row, 3);
    }
}

/* The count takes every such item of the rows shown, the example is the
 * first in the file whichever thread read it, and a row past the store's
 * last is neither counted nor named. */
TEST_F(ReaderTest, TextAfterANumberIsCountedOverTheRowsShown)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += i == 1200 ? "1200 3.5V\n" : i == 2900 ? "2900 04/10/93\n" : std::to_string(i) + " 1.25\n";
    const std::string path = write_file("glued_rows.dat", text);
    for (size_t split_from : {SIZE_MAX, size_t{0}}) {
        reader_hooks.split_rows_from = split_from;
        ASSERT_EQ(read(path).result, READ_DONE);
        EXPECT_EQ(report.glued_items, 2);
        EXPECT_STREQ(report.glued_item, "3.5V");
        EXPECT_EQ(report.glued_value, 3.5);
        EXPECT_EQ(report.glued_row, 1200);
    }
    EXPECT_EQ(second_threads, 1) << "the second read should have split the rows";

    ASSERT_EQ(read(write_file("past.dat", numbered_lines(MAX_POINTS) + "7kg\n")).result, READ_DONE);
    EXPECT_TRUE(report.more_rows);
    EXPECT_EQ(report.glued_items, 0) << "the row past the store's last is not shown";
}

/* Every time stamp and level reads back as the double nearest to its text,
 * as strtod reads it, so no two rows share a time. */
TEST_F(ReaderTest, TimeStampsReadBackExactly)
{
    const int rows = 2000;
    const std::string text = timeStampRows(rows);
    ASSERT_EQ(read(write_file("logger.dat", text)).result, READ_DONE);
    ASSERT_EQ(data.num_points, rows);
    ASSERT_EQ(data.num_columns, 2);
    const char *p = text.c_str();
    for (int r = 0; r < rows; ++r) {
        char *end;
        const double time = strtod(p, &end), level = strtod(end, &end);
        p = end + 1;
        ASSERT_EQ(data.column[0][r], time) << "row " << r;
        ASSERT_EQ(data.column[1][r], level) << "row " << r;
        if (r > 0) {
            ASSERT_GT(data.column[0][r], data.column[0][r - 1]) << "row " << r;
        }
    }
}

// ---------------------------------------------------------------------------
// Two opens: what the second keeps from the first.

struct SequenceCase {
    const char *name;
    std::string first;
    std::string second;
    int points;
    int columns;
    std::vector<std::vector<double>> rows;  // rows 0 on, after the second open
};

std::ostream &operator<<(std::ostream &out, const SequenceCase &c) { return out << c.name; }

const SequenceCase sequence_cases[] = {
    {"EmptyFileKeepsColumnCount", "1 2 3\n4 5 6\n", "", 0, 3, {{1, 2, 3}, {4, 5, 6}}},
    {"BlankFirstDataLineKeepsColumnCount", "1 2 3\n", "X_AXIS_NAME=x\n\n7 8\n", 0, 3, {{1, 2, 3}}},
    {"ThreeRowsAfterFiveLeaveRowsThreeAndFour", "1 10\n2 20\n3 30\n4 40\n5 50\n", "7 70\n8 80\n9 90\n", 3, 2,
     {{7, 70}, {8, 80}, {9, 90}, {4, 40}, {5, 50}}},
    {"FewerColumnsAfterMore", "1 2 3\n", "7\n", 1, 1, {{7, 2, 3}}},
};

class SequenceTest : public ReaderTest, public testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceTest, SecondOpenKeepsWhatTheFormatSays)
{
    const SequenceCase &c = GetParam();
    ASSERT_EQ(read(write_file("first.dat", c.first)).result, READ_DONE);
    ASSERT_EQ(read(write_file("second.dat", c.second)).result, READ_DONE);
    EXPECT_EQ(data.num_points, c.points);
    EXPECT_EQ(data.num_columns, c.columns);
    expect_rows(c.rows);
}

INSTANTIATE_TEST_SUITE_P(Opens, SequenceTest, testing::ValuesIn(sequence_cases),
                         [](const testing::TestParamInfo<SequenceCase> &info) { return info.param.name; });

TEST_F(ReaderTest, LabelsOfTheEarlierFileGo)
{
    ASSERT_EQ(read(write_file("keys.dat", "X_AXIS_NAME=x\nY_AXIS_NAME=y\nGRAPH_TITLE=t\n1\n")).result, READ_DONE);
    ASSERT_EQ(read(write_file("plain.dat", "1\n")).result, READ_DONE);
    EXPECT_STREQ(status.x_axis_name, "");
    EXPECT_STREQ(status.y_axis_name, "");
    EXPECT_STREQ(status.graph_title, "");
}

// ---------------------------------------------------------------------------
// Files not read, or not whole: the outcome says why, and what the records keep.

struct UnreadCase {
    const char *name;
    std::function<std::string(const TempFolder &dir)> make;  // returns the path
    ReadOutcome outcome;
    std::string reason;
    size_t fail_after = SIZE_MAX;  // bytes read before reads fail
};

std::ostream &operator<<(std::ostream &out, const UnreadCase &c) { return out << c.name; }

const UnreadCase unread_cases[] = {
    {"Folder", [](const TempFolder &dir) { return dir.path(); }, {READ_IS_FOLDER, 0}, "is a folder"},
    {"Fifo",
     [](const TempFolder &dir) {
         std::string path = dir.file("pipe.dat");
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     {READ_NOT_REGULAR_FILE, 0}, "not a regular file"},
    {"Device", [](const TempFolder &) { return std::string("/dev/zero"); }, {READ_NOT_REGULAR_FILE, 0},
     "not a regular file"},
    {"Missing", [](const TempFolder &dir) { return dir.file("gone.dat"); }, {READ_CANNOT_OPEN, ENOENT},
     strerror(ENOENT)},
    {"FailsAtTheFirstRead", [](const TempFolder &dir) { return dir.write("rows.dat", "1 2\n3 4\n"); },
     {READ_FAILED, EIO}, strerror(EIO), 0},
    /* 3 MiB through a buffer of 1: the key scan has not reached the end. */
    {"FailsWhileTheKeyLinesAreLookedFor",
     [](const TempFolder &dir) { return dir.write("big.dat", numbered_lines(400000, " 0.5")); }, {READ_FAILED, EIO},
     strerror(EIO), 3 * MiB / 2},
};

class UnreadTest : public ReaderTest, public testing::WithParamInterface<UnreadCase> {};

/* The records still hold the file read before, its report too: a viewer
 * still shows that file, its traces named by its heading. */
TEST_P(UnreadTest, SaysWhyAndLeavesTheRecordsAsTheyWere)
{
    const UnreadCase &c = GetParam();
    ASSERT_EQ(read(write_file("before.dat", "X_AXIS_NAME=t\n# t v\n1 2\n3 4\n\n5\n")).result, READ_DONE);
    const std::vector<double> storage_before = storage;
    const Data data_before = data;
    const Status status_before = status;
    const ReadReport report_before = report;
    const std::string path = c.make(dir);
    bytes_read = 0;
    bytes_before_failure = c.fail_after;
    reader_hooks.read_file = read_failing_later;
    const ReadOutcome outcome = read(path);
    EXPECT_EQ(outcome.result, c.outcome.result);
    EXPECT_EQ(outcome.error, c.outcome.error);
    EXPECT_EQ(Read_failure_reason(outcome), c.reason);
    EXPECT_EQ(data.num_points, data_before.num_points);
    EXPECT_EQ(data.num_columns, data_before.num_columns);
    EXPECT_EQ(memcmp(storage.data(), storage_before.data(), storage.size() * sizeof(double)), 0)
        << "the store was written";
    EXPECT_EQ(memcmp(&status, &status_before, sizeof status), 0) << "the labels were written";
    EXPECT_EQ(memcmp(&report, &report_before, sizeof report), 0) << "the report was written";
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadTest, testing::ValuesIn(unread_cases),
                         [](const testing::TestParamInfo<UnreadCase> &info) { return info.param.name; });

/* A read that fails among the rows keeps those before it, none cut short,
 * with the file's labels and report. */
TEST_F(ReaderTest, AReadFailingAmongTheRowsKeepsTheRowsBeforeIt)
{
    const std::string rows = numbered_lines(400000, " 0.5");
    const std::string path = write_file("flaky.dat", "GRAPH_TITLE=flaky\n" + rows);
    bytes_read = 0;
    bytes_before_failure = rows.size() + MiB / 2 + 5;  /* the key scan read it all; the rows are read again */
    reader_hooks.read_file = read_failing_later;
    const ReadOutcome outcome = read(path);
    EXPECT_EQ(outcome.result, READ_CUT_SHORT);
    EXPECT_EQ(outcome.error, EIO);
    EXPECT_EQ(Read_failure_reason(outcome), std::string(strerror(EIO)));
    EXPECT_GT(data.num_points, 1000);
    EXPECT_LT(data.num_points, MAX_POINTS);
    for (int r = 0; r < data.num_points; ++r) {
        ASSERT_EQ(data.column[0][r], r);
        ASSERT_EQ(data.column[1][r], 0.5);
    }
    EXPECT_STREQ(status.graph_title, "flaky");
    EXPECT_EQ(report.first_row_line, 2);
}

TEST(ReadDataFile, NoPathIsNoFile)
{
    ReaderRecords records;
    records.fill(OLD, 5, 3);
    const ReadDestination to = {&records.data, &records.status, &records.report, nullptr};
    const ReadOutcome outcome = Read_data_file(nullptr, &to);
    EXPECT_EQ(outcome.result, READ_CANNOT_OPEN);
    EXPECT_EQ(outcome.error, EINVAL);
    EXPECT_EQ(records.data.num_points, 5);
}

// ---------------------------------------------------------------------------
// Numbers: as "%f" reads them in the C locale, whatever the process's locale.

/* Makes de_DE.UTF-8 the process's locale, compiling it into a folder of its
 * own (LOCPATH) when the system does not have it.  Empty when it worked. */
std::string use_german_locale()
{
    if (setlocale(LC_ALL, "de_DE.UTF-8"))
        return "";
    const char *own = "/tmp/lumetra2-test-locales";
    std::string make = std::string("localedef -i de_DE -f UTF-8 ") + own + "/de_DE.UTF-8 >/dev/null 2>&1";
    if (!fs::exists(fs::path(own) / "de_DE.UTF-8") && (!fs::create_directories(own) || std::system(make.c_str()) != 0))
        return "de_DE.UTF-8 is not installed and localedef could not make it";
    setenv("LOCPATH", own, 1);
    if (setlocale(LC_ALL, "de_DE.UTF-8"))
        return "";
    unsetenv("LOCPATH");
    return "de_DE.UTF-8 could not be loaded";
}

/* Puts the process's locale back however the test ends. */
struct LocaleRestorer {
    std::string before = setlocale(LC_ALL, nullptr);
    ~LocaleRestorer()
    {
        setlocale(LC_ALL, before.c_str());
        unsetenv("LOCPATH");
    }
};

TEST_F(ReaderTest, PointIsDecimalUnderGermanLocale)
{
    LocaleRestorer restorer;
    std::string why_not = use_german_locale();
    if (!why_not.empty())
        GTEST_SKIP() << why_not;
    ASSERT_EQ(strtod("1.5", nullptr), 1.0) << "the locale's decimal mark should be a comma";
    ASSERT_EQ(read(write_file("de.dat", "1.5 -2.25e1 0x1.8p1 +0.5 1,5\n")).result, READ_DONE);
    expect_rows({{1.5, -22.5, 3.0, 0.5, 1.0}});
}

/* Random items made of the bytes numbers are written with, each read as the C
 * library's strtod reads it in the C locale (NaN where it reads nothing). */
TEST(ParseItem, AgreesWithCLibraryOnRandomItems)
{
    const char alphabet[] = "0123456789+-.eExXpPinfatyINFATY()_";
    locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    std::mt19937 random(2024);
    for (int i = 0; i < 50000; ++i) {
        char item[16] = {};
        size_t length = 1 + random() % 12;
        for (size_t k = 0; k < length; ++k)
            item[k] = alphabet[random() % (sizeof alphabet - 1)];
        char *end;
        double expected = strtod_l(item, &end, c_locale);
        if (end == item)
            expected = NaN;
        double actual;
        EXPECT_EQ(Parse_item(item, item + length, &actual), item + length);
        ASSERT_PRED2(same, expected, actual) << "item \"" << item << "\"";
    }
    freelocale(c_locale);
}

/* Items as they stand in a file, with more of the line after them: the form
 * most files hold, [-]digits[.digits], and its near misses, every one read as
 * strtod reads it in the C locale.  The edges: the most digits and bytes the
 * reader's own parser takes, 2^53 and its neighbours, numbers out of range. */
TEST(ParseItem, DecimalsInALineAgreeWithCLibrary)
{
    const char *edges[] = {
        "16777217", "99999999", "123456789", "0.00000001", "00000000.1", "-0", "-0.0", "0", ".5", "5.",
        "-.5", ".", "-", "-.", "1.2.3", "1..2", "1e5", "-2.5E-3", "0x1A", "+1.5", "1,5", "1.5x", "--1",
        "12345678.", "1.0000000", "999999999999999", "-999999999999999", "1234567890123456",
        "-123456789012345", "-12345678901234.", "12345678901234.5", "-1234567890123.45", "0.123456789012345",
        ".1234567890123456", "0.1234567890123456", "000000000000001", "0000000000000001", "9007199254740992",
        "9007199254740993", "9007199254740995", "1700000000.01", "1000000.000841", "0.000000000000001",
        "1e22", "1e23", "4e-320", "4.9e-324", "2e-324", "1e999", "-1e999", "1e-999", "1.7976931348623157e308",
        "1.8e308", "2.2250738585072011e-308",
    };
    locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    std::mt19937 random(1999);
    auto random_decimal = [&] {
        std::string item = random() % 3 == 0 ? "-" : "";
        for (int d = random() % 13; d > 0; --d)
            item += char('0' + random() % 10);
        if (random() % 4 != 0)
            item += '.';
        for (int d = random() % 13; d > 0; --d)
            item += char('0' + random() % 10);
        return item.empty() ? std::string("0") : item;
    };
    const char *separators[] = {" ", "\t", "\n", "\r\n", "\x7f", "\xc2\xa0"};
    std::vector<std::string> items(std::begin(edges), std::end(edges));
    for (int i = 0; i < 200000; ++i)
        items.push_back(random_decimal());
    for (const std::string &item : items) {
        std::string line = item + separators[random() % 6] + "0.25 1.5 -3 4 5 6 7 8 9 10 11 12\n";
        char *end;
        double expected = strtod_l(item.c_str(), &end, c_locale);
        if (end == item.c_str())
            expected = NaN;
        double actual;
        char *start = line.data();
        ASSERT_EQ(Parse_item(start, start + line.size(), &actual) - start, static_cast<ptrdiff_t>(item.size()))
            << "item \"" << item << "\"";
        ASSERT_PRED2(same, expected, actual) << "item \"" << item << "\"";
        ASSERT_EQ(std::signbit(expected), std::signbit(actual)) << "item \"" << item << "\"";
    }
    freelocale(c_locale);
}

struct CountCase {
    const char *text;
    int items;
};

TEST(CountItemInString, RunsOfPrintableBytes)
{
    const CountCase cases[] = {
        {"", 0}, {" \t\r\n", 0}, {"\x7f\x80\xff", 0}, {"a", 1}, {"  1  2  ", 2},
        {"1\xC2\xA0" "2", 2}, {"1\r2", 2}, {"#", 1}, {"!~", 1}, {"a\x7f" "b\x01" "c", 3},
    };
    for (const CountCase &c : cases)
        EXPECT_EQ(Count_item_in_string(c.text, strlen(c.text)), c.items) << '"' << c.text << '"';
}

// ---------------------------------------------------------------------------
// Files as other programs write them (tests/data) and the examples.

TEST_F(ReaderTest, CommentLinesAreRowsAndTheFirstFixesOneColumn)
{
    // "#" is one item that is not a number; inside a comment, "2021/04/12"
    // and "14:05:33" read as their leading numbers and "(rev" as no number.
    ASSERT_EQ(read(TEST_DATA_DIR "/comment_lines.dat").result, READ_DONE);
    EXPECT_EQ(data.num_points, 8);
    EXPECT_EQ(data.num_columns, 1);
    expect_rows({{NaN, OLD}, {NaN, NaN, NaN, NaN, 3, NaN, 2021, 14, NaN, 2.4}, {NaN, OLD},
                 {60, 0.0412, 1.5, 0.006105}});
    expect_rows({{40, 0.05254, 1.5, 0.006288}}, 7);
}

TEST_F(ReaderTest, PlainColumnsWithTrailingBlanks)
{
    ASSERT_EQ(read(TEST_DATA_DIR "/plain_columns.dat").result, READ_DONE);
    EXPECT_EQ(data.num_points, 8);
    EXPECT_EQ(data.num_columns, 3);
    expect_rows({{5, 412, 20.297783, OLD}, {10, 301, 17.349352, OLD}});
    expect_rows({{40, 62, 7.874008, OLD}}, 7);
}

TEST_F(ReaderTest, DatesReadAsTheirLeadingNumberAndOnlyTenOfManyColumns)
{
    // Empty fields between tabs vanish, so later fields move left; of 15
    // fields only the first 10 are read.
    ASSERT_EQ(read(TEST_DATA_DIR "/dates_many_columns.dat").result, READ_DONE);
    EXPECT_EQ(data.num_points, 3);
    EXPECT_EQ(data.num_columns, 10);
    expect_rows({{3, 0, 0.31, 0.142, 2.88, 2.41, 0, 18, 0.27, 6.9},
                 {21, 830, 0.35, 0.151, 3.12, 2.60, 0, 0, 44, 0.27},
                 {9, 1415, 0.47, 0.233, 9.75, 7.94, 0, 310, 0.23, 7.4}});
}

struct ExampleCase {
    const char *file;
    int columns;
    const char *graph_title;
};

TEST_F(ReaderTest, ExamplesOpen)
{
    const ExampleCase cases[] = {
        {"sines.dat", 3, "Three sines"},
        {"damped_oscillation.dat", 3, "Damped oscillation"},
        {"lissajous.dat", 2, "Lissajous 3:2"},
        {"with_heading.dat", 3, "Daily temperatures"},
    };
    for (const ExampleCase &c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(read(std::string(EXAMPLES_DIR "/") + c.file).result, READ_DONE);
        EXPECT_GT(data.num_points, 100);
        EXPECT_EQ(data.num_columns, c.columns);
        EXPECT_STREQ(status.graph_title, c.graph_title);
        EXPECT_FALSE(std::isnan(data.column[0][data.num_points - 1]));
    }
}

}  // namespace
