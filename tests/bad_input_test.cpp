// SPDX-License-Identifier: GPL-3.0-or-later
// Files a user may choose by mistake: each is opened through Open in the
// running viewer, which must then still be consistent (a good file opened
// next reads right).  Each gives a drawn result or Open's 0 with a reason;
// never a hang, a crash or memory that grows with the file.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "failing_read.h"
#include "viewer_fixture.h"

namespace {

/* Ends the process with a message when a call does not return in time: a
 * hang in Open would otherwise only show as the test runner's timeout. */
class Watchdog {
public:
    Watchdog(const std::string &what, int seconds)
        : thread_([this, what, seconds] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_cv_.wait_for(lock, std::chrono::seconds(seconds), [this] { return done_; })) {
                  fprintf(stderr, "bad_input_test: %s did not return within %d s\n", what.c_str(),
                          seconds);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        done_cv_.notify_one();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable done_cv_;
    bool done_ = false;
    std::thread thread_;
};

int openWithin(const std::string &path, int seconds = 60)
{
    Watchdog watchdog("Open(\"" + path + "\")", seconds);
    return Open(path.c_str());
}

/* The process's peak resident memory in KiB, and a way to start it afresh. */
long peakRssKiB()
{
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool resetPeakRss()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

const long MEMORY_BOUND_KIB = 64 * 1024;

/* What Open may change, to see that a refused file changed none of it. */
struct Snapshot {
    int num_points, num_columns;
    double first, last;
    std::string x, y, title;
    int traces;
    QString graph_title;

    bool operator==(const Snapshot &) const = default;
};

void PrintTo(const Snapshot &s, std::ostream *os)
{
    *os << s.num_points << " rows x " << s.num_columns << " columns, " << s.first << " .. " << s.last << ", x \""
        << s.x << "\", y \"" << s.y << "\", title \"" << s.title << "\", " << s.traces << " traces drawn, title \""
        << s.graph_title.toStdString() << "\" shown";
}

class BadInputTest : public ViewerTest {
protected:
    Snapshot snapshot()
    {
        return {data.num_points, data.num_columns, data.column[0][0],
                data.column[data.num_columns - 1][data.num_points - 1], status.x_axis_name,
                status.y_axis_name, status.graph_title, graph()->traceCount(), graph()->titleText()};
    }

    void expectUnchanged(const Snapshot &before) { EXPECT_EQ(snapshot(), before); }

    /* The records and the graph agree with each other, whatever the file was. */
    void expectConsistent()
    {
        EXPECT_GE(data.num_points, 0);
        EXPECT_LE(data.num_points, MAX_POINTS);
        EXPECT_GE(data.num_columns, data.num_points > 0 ? 1 : 0);
        EXPECT_LE(data.num_columns, MAX_COLUMNS);
        for (const char *label : {status.x_axis_name, status.y_axis_name, status.graph_title})
            EXPECT_NE(memchr(label, '\0', LABEL_SIZE), nullptr);
        EXPECT_EQ(graph()->traceCount(), data.num_columns);
        for (int t = 0; t < graph()->traceCount(); t++)
            EXPECT_EQ(graph()->traceInfo(t).count, data.num_points);
        EXPECT_EQ(graph()->titleText(), QString::fromUtf8(status.graph_title));
    }

    /* After any file, a good one reads and draws right. */
    void expectGoodFileReads()
    {
        SCOPED_TRACE("the good file opened afterwards");
        std::string path = writeFile("good.dat", "Y_AXIS_NAME=y\nGRAPH_TITLE=good\n1 2\n3 4.5\n");
        ASSERT_EQ(openWithin(path), 1) << Read_failure_reason(open_outcome);
        EXPECT_EQ(data.num_points, 2);
        EXPECT_EQ(data.num_columns, 2);
        EXPECT_EQ(data.column[0][0], 1.0f);
        EXPECT_EQ(data.column[1][0], 2.0f);
        EXPECT_EQ(data.column[0][1], 3.0f);
        EXPECT_EQ(data.column[1][1], 4.5f);
        EXPECT_STREQ(status.x_axis_name, "");
        EXPECT_STREQ(status.y_axis_name, "y");
        EXPECT_STREQ(status.graph_title, "good");
        EXPECT_EQ(graph()->titleText(), "good");
        EXPECT_EQ(graph()->yAxisName(), "y");
        expectConsistent();
    }

    /* Writes `blocks` copies of `block` without holding the file in memory. */
    std::string writeRepeated(const std::string &name, const std::string &block, int blocks)
    {
        std::string path = dir.file(name);
        std::FILE *out = std::fopen(path.c_str(), "wb");
        if (out == nullptr) {
            ADD_FAILURE() << "cannot write " << path;
            return path;
        }
        size_t written = 0;
        for (int i = 0; i < blocks; i++)
            written += std::fwrite(block.data(), 1, block.size(), out);
        EXPECT_EQ(std::fclose(out), 0);
        EXPECT_EQ(written, block.size() * blocks) << "disk full?";
        return path;
    }

    void openGoodFileFirst()
    {
        ASSERT_EQ(Open(writeFile("first.dat", "X_AXIS_NAME=t\n5 6 7\n8 9 10\n").c_str()), 1);
        ASSERT_EQ(graph()->traceCount(), 3);
    }
};

/* ---- files Open refuses: nothing changes, and a reason is given ---- */

struct RefusedCase {
    const char *name;
    std::function<std::string(const TempFolder &dir)> make;   /* returns the path */
    std::string reason;
    bool rootReadsIt = false;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class RefusedTest : public BadInputTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTest, RefusedAtOnceWithAReasonAndNothingChanged)
{
    if (GetParam().rootReadsIt && geteuid() == 0)
        GTEST_SKIP() << "root reads a file whatever its mode";
    openGoodFileFirst();
    std::string path = GetParam().make(dir);
    Snapshot before = snapshot();
    EXPECT_EQ(openWithin(path, 10), 0);
    EXPECT_EQ(Read_failure_reason(open_outcome), GetParam().reason);
    expectUnchanged(before);
    expectGoodFileReads();
}

const RefusedCase refused_cases[] = {
    {"Folder", [](const TempFolder &dir) { return dir.path(); }, "is a folder"},
    {"FifoWithNoWriter",
     [](const TempFolder &dir) {
         std::string path = dir.file("pipe.dat");
         EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     "not a regular file"},
    {"EndlessDevice", [](const TempFolder &) { return std::string("/dev/zero"); }, "not a regular file"},
    {"Missing", [](const TempFolder &dir) { return dir.file("gone.dat"); }, strerror(ENOENT)},
    {"Unreadable",
     [](const TempFolder &dir) {
         std::string path = dir.write("locked.dat", "1 2\n");
         EXPECT_EQ(chmod(path.c_str(), 0), 0);
         return path;
     },
     strerror(EACCES), true},
};

INSTANTIATE_TEST_SUITE_P(Files, RefusedTest, testing::ValuesIn(refused_cases),
                         [](const auto &info) { return std::string(info.param.name); });

/* ---- files Open reads: a drawn result that says what the file holds ---- */

TEST_F(BadInputTest, ProgramBinaryGivesSomeDrawnResult)
{
    openGoodFileFirst();
    std::filesystem::path copy = dir.file("program.dat");
    std::filesystem::copy_file("/proc/self/exe", copy);
    EXPECT_EQ(openWithin(copy.string()), 1) << Read_failure_reason(open_outcome);
    expectConsistent();
    expectGoodFileReads();
}

TEST_F(BadInputTest, NulBytesSeparateItemsAndEndTexts)
{
    openGoodFileFirst();
    using namespace std::string_literals;
    std::string path = writeFile("nul.dat", "GRAPH_TITLE=ab\0cd\n1 2\n3\0004\n\0\n5 6\n"s);
    ASSERT_EQ(openWithin(path), 1) << Read_failure_reason(open_outcome);
    EXPECT_STREQ(status.graph_title, "ab");
    ASSERT_EQ(data.num_points, 2);
    ASSERT_EQ(data.num_columns, 2);
    EXPECT_EQ(data.column[0][1], 3.0f);
    EXPECT_EQ(data.column[1][1], 4.0f);
    expectConsistent();
    expectGoodFileReads();
}

TEST_F(BadInputTest, PathWithSpacesAndNonAsciiCharacters)
{
    std::string path = writeFile("Mess daten – Größe 測定 (1).dat", "GRAPH_TITLE=Größe\n7 8\n");
    ASSERT_EQ(openWithin(path), 1) << Read_failure_reason(open_outcome);
    EXPECT_EQ(data.num_points, 1);
    EXPECT_EQ(data.column[1][0], 8.0f);
    EXPECT_EQ(graph()->titleText(), QString::fromUtf8("Größe"));
    expectConsistent();
}

TEST_F(BadInputTest, MarkupInTheTitleIsShownAsText)
{
    const char *title = "<b>x</b><img src=...>";
    ASSERT_EQ(openWithin(writeFile("markup.dat", std::string("GRAPH_TITLE=") + title + "\n1\n")), 1);
    EXPECT_EQ(graph()->titleText(), QString::fromUtf8(title));
}

/* ---- reads that fail ---- */

/* Puts the reader's buffer and reads back as they were, however the test ends. */
struct ReaderRestorer {
    ~ReaderRestorer()
    {
        reader_hooks.read_file = read;
        reader_hooks.read_buffer_size = READ_BUFFER_CAPACITY;
    }
};

/* Opened through the menu command, a file whose reads fail: after the key
 * scan has read it all, the rows read so far stay drawn and the message says
 * not all could be read; at the first read, nothing changes and it says the
 * file cannot be opened. */
TEST_F(BadInputTest, AFailedReadSaysWhetherWhatWasReadIsDrawn)
{
    ReaderRestorer restorer;
    std::string rows;
    for (int r = 0; r < 20000; r++)
        rows += std::to_string(r) + " 0.5\n";
    const std::string path = writeFile("flaky.dat", rows);
    reader_hooks.read_buffer_size = READ_BUFFER_MIN;  /* so the rows are read from the disk again after the scan */
    struct Case {
        const char *when;
        size_t failAfter;
        const char *message;
        bool rowsDrawn;
    };
    const Case cases[] = {
        {"while the rows are read", rows.size() + 49997, "Could not read all of", true},  /* in "5678 0.5" */
        {"at the first read", 0, "Cannot open", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        openGoodFileFirst();
        const Snapshot before = snapshot();
        QString title, text;
        WhenModal answer([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                title = box->windowTitle();
                text = box->text();
                box->accept();
            } else {
                typePathIntoFileDialog(modal, path);
            }
        }, WhenModal::Each);
        bytes_read = 0;
        bytes_before_failure = c.failAfter;
        reader_hooks.read_file = read_failing_later;
        mnuOpen(0, 0, nullptr, panelHandle);
        reader_hooks.read_file = read;
        EXPECT_EQ(title, "Open Data File");
        EXPECT_EQ(text.toStdString(), std::string(c.message) + " \"" + path + "\":\n" + strerror(EIO));
        if (!c.rowsDrawn) {
            EXPECT_EQ(statusText(), std::string("Cannot open flaky.dat: ") + strerror(EIO));
            expectUnchanged(before);
            continue;
        }
        EXPECT_EQ(statusText(), "flaky.dat: " + std::to_string(data.num_points) +
                                    " rows x 2 columns; could not read all of it: " + strerror(EIO) +
                                    "; column 1 looks like x: File > Setting > X data draws the others against it");
        EXPECT_GT(data.num_points, 1000);
        EXPECT_LT(data.num_points, 20000);
        for (int r = 0; r < data.num_points; r++) {  /* the line the failure cut is no row */
            ASSERT_EQ(data.column[0][r], r);
            ASSERT_EQ(data.column[1][r], 0.5);
        }
        expectConsistent();
    }
    reader_hooks.read_buffer_size = READ_BUFFER_CAPACITY;
    expectGoodFileReads();
}

/* ---- big files: read in bounded memory ---- */

TEST_F(BadInputTest, OneLineOf100MBWithoutNewline)
{
    std::string block;
    while (block.size() < (1 << 20))
        for (int c = 0; c < 12; c++)
            block += std::to_string(c) + ".5 ";
    std::string path = writeRepeated("one_line.dat", block, 100);

    ASSERT_TRUE(resetPeakRss()) << "cannot reset the peak RSS";
    long before = peakRssKiB();
    ASSERT_EQ(openWithin(path), 1) << Read_failure_reason(open_outcome);
    EXPECT_LT(peakRssKiB() - before, MEMORY_BOUND_KIB) << "KiB more at the peak";

    EXPECT_EQ(data.num_points, 1);
    ASSERT_EQ(data.num_columns, MAX_COLUMNS);
    for (int c = 0; c < MAX_COLUMNS; c++)
        EXPECT_EQ(data.column[c][0], c + 0.5f) << "column " << c;
    expectConsistent();
    expectGoodFileReads();
}

TEST_F(BadInputTest, OneGigabyteWithoutKeyLines)
{
    struct statvfs disk;
    ASSERT_EQ(statvfs(dir.path().c_str(), &disk), 0);
    double free_gb = double(disk.f_bavail) * disk.f_frsize / 1e9;
    if (free_gb < 3)
        GTEST_SKIP() << "needs 3 GB free on the temporary disk, has " << free_gb << " GB";

    /* 65536 rows of 16 bytes make 1 MiB; row r holds r % 65536, 1.5, -2.5. */
    std::string block;
    char row[17];
    for (int r = 0; r < 65536; r++) {
        snprintf(row, sizeof row, "%06d 1.5 -2.5\n", r);
        block += row;
    }
    ASSERT_EQ(block.size(), size_t{1} << 20);
    std::string path = writeRepeated("gigabyte.dat", block, 1024);

    ASSERT_TRUE(resetPeakRss()) << "cannot reset the peak RSS";
    long before = peakRssKiB();
    ASSERT_EQ(openWithin(path, 100), 1) << Read_failure_reason(open_outcome);
    EXPECT_LT(peakRssKiB() - before, MEMORY_BOUND_KIB) << "KiB more at the peak";
    std::filesystem::remove(path);

    EXPECT_EQ(data.num_points, MAX_POINTS);
    ASSERT_EQ(data.num_columns, 3);
    EXPECT_EQ(data.column[0][65535], 65535.0f);
    EXPECT_EQ(data.column[0][65536], 0.0f);
    EXPECT_EQ(data.column[0][MAX_POINTS - 1], float((MAX_POINTS - 1) % 65536));
    EXPECT_EQ(data.column[1][MAX_POINTS - 1], 1.5f);
    EXPECT_EQ(data.column[2][MAX_POINTS - 1], -2.5f);
    EXPECT_STREQ(status.graph_title, "");
    expectConsistent();
    expectGoodFileReads();
}

/* ---- files that change under the viewer ---- */

/* The file dialog lists a file of 100000 rows; by the time it is read the
 * file holds 3.  Opened through the menu command, as the user does it. */
TEST_F(BadInputTest, FileShrunkBetweenTheDialogAndTheRead)
{
    std::string rows;
    for (int r = 0; r < MAX_POINTS; r++)
        rows += std::to_string(r) + " 0.25\n";
    std::string path = writeFile("shrinks.dat", rows);

    bool chosen = false;
    WhenModal answer([&](QWidget *modal) {
        ASSERT_EQ(truncate(path.c_str(), 3 * 7), 0);   // "0 0.25\n1 0.25\n2 0.25\n"
        chosen = typePathIntoFileDialog(modal, path);
    });
    mnuOpen(0, 0, nullptr, panelHandle);

    ASSERT_TRUE(chosen);
    EXPECT_EQ(data.num_points, 3);
    EXPECT_EQ(data.column[0][2], 2.0f);
    EXPECT_EQ(data.column[1][2], 0.25f);
    expectConsistent();
    expectGoodFileReads();
}

/* A second thread cuts the file to 1000 rows and a piece of the next while
 * Open reads it.  When the cut falls is up to the scheduler, so only what
 * holds at every moment is checked: Open returns, the rows it read are the
 * file's (but the last, which may be cut), and nothing faults. */
TEST_F(BadInputTest, FileTruncatedWhileRead)
{
    std::string block;
    char row[17];
    for (int r = 0; r < 65536; r++) {
        snprintf(row, sizeof row, "%06d 1.5 -2.5\n", r);
        block += row;
    }
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string path = writeRepeated("cut.dat", block, 64);
        std::atomic<bool> go = false;
        int cut = 0;
        std::thread cutter([&] {
            while (!go)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(round * 5));
            cut = truncate(path.c_str(), 1000 * 16 + 7);
        });
        go = true;
        int result = openWithin(path);
        cutter.join();
        EXPECT_EQ(cut, 0);
        EXPECT_TRUE(result == 1 || Read_failure_reason(open_outcome)[0] != '\0');
        expectConsistent();
        for (int r = 0; r + 1 < data.num_points; r++)
            if (data.column[0][r] != float(r % 65536) || data.column[2][r] != -2.5f) {
                ADD_FAILURE() << "row " << r << " is not the file's";
                break;
            }
    }
    expectGoodFileReads();
}

} // namespace
