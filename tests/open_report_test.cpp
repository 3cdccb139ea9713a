// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window says after an Open: the status line for a table of
// files (each thing left out or read oddly has its words), the window title,
// and the names the traces get in the legend and the readout, which follow
// the settings window's rows and a heading row's words.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "graph_interaction.h"
#include "viewer_fixture.h"

namespace {

using namespace std::string_literals;

// The line has to bring its own newline, since none is added between the copies. lines(MAX_POINTS
// + 1, "1\n") thus gives a file one row longer than the store, and a count of 0 gives an empty
// string.
std::string lines(int count, const std::string &line)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

class OpenReportTest : public ViewerTest {
protected:
    // Asked of the Qt widget behind the panel handle, so a test sees the title the window really
    // carries.
    std::string windowTitle() const { return PanelWidget(panelHandle)->windowTitle().toStdString(); }

    // The names in the graph's own trace order, as the last Open or Refresh_Graph_all left them.
    // With X data on, column 1 is no trace and the list starts at "Trace 2". Comparing the whole
    // list also checks how many traces there are.
    std::vector<std::string> traceNames() const
    {
        std::vector<std::string> names;
        for (int t = 0; t < graph()->traceCount(); ++t)
            names.push_back(graph()->traceName(t).toStdString());
        return names;
    }
};

// One file and the status line it must give. The name becomes part of the test's name, so it has
// to be unique in the table and hold letters and digits without blanks.
struct StatusCase {
    const char *name;
    std::string contents;
    std::string status;  // after "case.dat: "
};

// gtest finds this through the argument's type, so it has to stay in the namespace of StatusCase.
// It keeps a failure message to the case's name, where some contents run to 100000 lines and more.
void PrintTo(const StatusCase &c, std::ostream *os) { *os << c.name; }

// Five values more than the ten columns that are shown. It has to stand above the table, which
// copies it while the file's globals are set up in order.
const std::string fifteen = "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n";

const StatusCase status_cases[] = {
    {"Plain", "1 2 3\n4 5 6\n", "2 rows x 3 columns"},
    {"OneValue", "7\n", "1 row x 1 column"},
    {"AsManyRowsAsTheStore", lines(MAX_POINTS, "1\n"), "100000 rows x 1 column"},
    {"RowsPastTheStore", lines(MAX_POINTS + 1, "1\n"),
     "100000 rows x 1 column; the file holds more rows: the first 100000 are shown"},
    {"FifteenValues", fifteen + fifteen, "2 rows x 10 columns; rows hold 15 values: the first 10 are shown"},
    {"LaterRowsWider", "1 2\n3 4 5\n",
     "2 rows x 2 columns; rows hold up to 3 values, but the first row sets the column count to 2: only those are shown"},
    {"WordsAndShortRows", "1 x 3\n4 5 nan\n6\n",
     "3 rows x 3 columns; 2 values are not numbers (shown as gaps); 2 values are missing from short rows (shown as gaps); "
     "column 1 looks like x: File > Setting > X data draws the others against it"},
    {"OneWord", "1 2\n3 x\n", "2 rows x 2 columns; 1 value is not a number (shown as a gap)"},
    {"TextAfterNumbers", "8 7kg\n3 04/10/93\n4 12abc\n",
     "3 rows x 2 columns; 3 values have text after the number and are read as the number before it "
     "(row 0, line 1: \"7kg\" read as 7)"},
    {"TextAfterANumberBelowKeyLines", "X_AXIS_NAME=t\n5 1\n3 4.5V\n",
     "2 rows x 2 columns; 1 value has text after the number and is read as the number before it "
     "(row 1, line 3: \"4.5V\" read as 4.5)"},
    {"TextAfterNumbersBelowRowsPastTheStoreAboveCommas", lines(MAX_POINTS + 1, "1,5 2kg\n"),
     "100000 rows x 2 columns; the file holds more rows: the first 100000 are shown; 100000 values have text "
     "after the number and are read as the number before it (row 0, line 1: \"2kg\" read as 2); the values "
     "look separated by commas, but this format separates them by blanks or tabs"},
    {"Commas", "1,2,3\n4,5,6\n",
     "2 rows x 1 column; the values look separated by commas, but this format separates them by blanks or tabs"},
    {"Semicolons", "1;2\n3;4\n",
     "2 rows x 1 column; the values look separated by semicolons, but this format separates them by blanks or tabs"},
    {"Heading", "time min max\n1 2 3\n2 3 4\n", "3 rows x 3 columns; the first row is a heading"},
    {"CommentLine", "# time value\n1 2\n3 4\n",
     "3 rows x 3 columns; the first row looks like a comment line: its words name the traces; "
     "the first row sets the column count to 3, but the rows below it hold up to 2 values: trace 3 is empty"},
    {"OneWordComment", "#comment\n1 2\n3 4\n",
     "3 rows x 1 column; the first row looks like a comment line, but its 1 word does not match the 2 values of "
     "the rows below: it names no trace; the first row sets the column count to 1, but the rows below it hold up "
     "to 2 values: only the first is shown"},
    {"ShortRowsBelowAHeading", "a b c\n1 2 3\n4\n", "3 rows x 3 columns; the first row is a heading; "
     "2 values are missing from short rows (shown as gaps)"},
    {"Empty", "", "the file is empty"},
    {"KeyLinesOnly", "GRAPH_TITLE=t\n", "no rows of numbers found"},
    {"BlankLineBeforeTheRows", "\n1 2\n",
     "no rows of numbers found; the data ends at the blank line on line 1; 1 more line follows it"},
    {"BlankLineAfterTheKeyLines", "GRAPH_TITLE=t\n \t\n1 2\n3 4\n",
     "no rows of numbers found; the data ends at the blank line on line 2; 2 more lines follow it"},
    {"ThreeBlocks", "1 2\n3 4\n\n5 6\n7 8\n\n9 10\n",
     "2 rows x 2 columns; the data ends at the blank line on line 3; 4 more lines follow it"},
    {"LastLineWithoutNewline", "1\n\n2", "1 row x 1 column; the data ends at the blank line on line 2; "
     "1 more line follows it"},
    {"OnlyBlankLinesAfterTheRows", "1 2\n3 4\n\n  \n\n", "2 rows x 2 columns"},
    {"ABlankLineAfterAFullStore", lines(MAX_POINTS, "1\n") + "\n\n2\n",
     "100000 rows x 1 column; the data ends at the blank line on line 100001; 2 more lines follow it"},
    {"BlankLineBelowKeyLinesAndAHeading", "X_AXIS_NAME=t\nY_AXIS_NAME=v\nt v\n1 2\n\n3 4\n",
     "2 rows x 2 columns; the data ends at the blank line on line 5; 1 more line follows it; "
     "the first row is a heading"},
    {"OnlyWords", "a b\nc d\n", "no rows of numbers found (2 rows x 2 columns of other items)"},
    {"Binary", "\x7f" "ELF\x02\x01\x01\0\0\0\n"s,
     "does not look like a text file (it holds NUL or control bytes); read as 1 row x 1 column"},
};

// The parameter comes from WithParamInterface and not from TestWithParam, because the fixture
// already is a gtest Test and would otherwise inherit that base twice.
class StatusLineTest : public OpenReportTest, public testing::WithParamInterface<StatusCase> {};

// The file has the same name in each case, so the contents alone make the difference between the
// status lines.
TEST_P(StatusLineTest, SaysWhatWasReadAndWhatWasLeftOut)
{
    // Open gives 1 for a file it could read, even an empty one or one without any numbers: what
    // was wrong with the contents is told by the status line, not by the result.
    ASSERT_EQ(Open(writeFile("case.dat", GetParam().contents).c_str()), 1);
    EXPECT_EQ(statusText(), "case.dat: " + GetParam().status);
    EXPECT_EQ(windowTitle(), "case.dat - Lumetra2");
}

// The lambda ends the test's name with the case's name; without it gtest would number the cases,
// and a failure would be harder to find in the table.
INSTANTIATE_TEST_SUITE_P(Files, StatusLineTest, testing::ValuesIn(status_cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A failed Open may change the status line and nothing else. The file shown before it gives the
// title and the trace names to compare with.
TEST_F(OpenReportTest, AFileThatCannotBeOpenedIsSaidSoAndTheFileShownKeepsItsTitleAndNames)
{
    EXPECT_EQ(windowTitle(), "Lumetra2") << "before any Open, the program's name";
    ASSERT_EQ(Open(writeFile("first.dat", "day max\n1 2\n").c_str()), 1);
    // The name lies in the test's own folder, where no such file was written, so the open fails
    // with ENOENT. The status line then gives the file's name without its folder.
    EXPECT_EQ(Open(dir.file("gone.dat").c_str()), 0);
    EXPECT_EQ(statusText(), "Cannot open gone.dat: "s + strerror(ENOENT));
    EXPECT_EQ(windowTitle(), "first.dat - Lumetra2");
    // The traces are named anew from what is stored, so the check below also fails if the failed
    // Open lost the heading's words while the graph still showed the old names.
    Refresh_Graph_all();
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 1: day", "Trace 2: max"}));
}

/* A read that fails after the open keeps the rows read so far; the status
 * line says what was read and that the rest could not be. */
TEST_F(OpenReportTest, AReadErrorAfterTheOpenIsSaidAfterWhatWasRead)
{
    // This read succeeds and supplies the 2 rows and 3 columns that the report counts; the failure
    // is put in by hand through the outcome below.
    ASSERT_EQ(Open(writeFile("sines.dat", "1 2 3\n4 5 6\n").c_str()), 1);
    const ReadOutcome cut_short = {READ_CUT_SHORT, EIO};
    char text[256];
    // Of the path, just the part after the last slash gets into the text. The counts come from the
    // data opened above, not from the file this path names.
    Open_report_text("/some/folder/sines.dat", cut_short, text, sizeof text);
    // The read error stands on a line of its own, after a newline, while the other remarks are
    // joined by "; ".
    EXPECT_EQ(std::string(text), "sines.dat: 2 rows x 3 columns\ncould not read all of it: "s + strerror(EIO));

    // Eight bytes leave room for seven characters and the terminating NUL, which gives "sines.d".
    char small[8];
    Open_report_text("/some/folder/sines.dat", cut_short, small, sizeof small);
    EXPECT_EQ(std::string(small), "sines.d") << "cut to the buffer, and ended";
}

// The number in a trace's name is that of its column, so it stays the same when X data takes
// column 1 away. The test goes on through files without a heading, where the words of the earlier
// one must be gone.
TEST_F(OpenReportTest, TracesAreNamedAsTheSettingsRowsWithTheHeadingsWords)
{
    ASSERT_EQ(Open(writeFile("heading.dat", "day min max\n1 -2 6\n2 -1 7\n3 0 9\n").c_str()), 1);
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 1: day", "Trace 2: min", "Trace 3: max"}));
    EXPECT_TRUE(graph()->legendDrawn());

    // Column 1, "day", becomes the x values and stops being a trace. The other two keep their
    // numbers 2 and 3 and do not move up to 1 and 2.
    setting.x_data = 1;
    Refresh_Graph_all();
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 2: min", "Trace 3: max"}));

    /* The readout names a sample's trace as the legend does: row 3 of "max". */
    ASSERT_TRUE(QTest::qWaitForWindowExposed(PanelWidget(panelHandle)));
    // The pixel positions below depend on the axes' ranges and on the layout for the window's real
    // size. The replot, done once the window is exposed, brings both up to date before
    // coordToPixel is asked.
    graph()->replot();
    const QPoint sample(qRound(graph()->xAxis->coordToPixel(3)), qRound(graph()->yAxis->coordToPixel(9)));
    QTest::mouseMove(graph(), sample);
    // The readout has several lines; its first one names the trace and the row.
    EXPECT_EQ(graphReadoutText(graph()).section('\n', 0, 0).toStdString(), "Trace 3: max   row 3 (line 4)");

    // X data is still on, as an Open does not reset it, so column 1 gives x again. This file has
    // no heading, and the names must fall back to bare numbers instead of keeping "min" and "max".
    ASSERT_EQ(Open(writeFile("plain.dat", "1 2 3\n4 5 6\n").c_str()), 1);
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 2", "Trace 3"}));
    // Two columns with X data on leave a single trace, still named after column 2.
    ASSERT_EQ(Open(writeFile("one.dat", "1 2\n3 4\n").c_str()), 1);
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 2"}));
    EXPECT_FALSE(graph()->legendDrawn()) << "one trace needs no legend";
}

/* The lines after the blank line are counted past what the buffer holds:
 * the rest of the file is read again for its newlines only. */
TEST_F(OpenReportTest, LinesAfterTheBlankLineAreCountedPastTheBuffer)
{
    // The smallest buffer makes the tail of 40000 lines of 6 bytes, 240000 bytes in all, outrun
    // it.
    reader_hooks.read_buffer_size = READ_BUFFER_MIN;
    const std::string path = writeFile("long_tail.dat", "1 2\n\n" + lines(40000, "3 4 5\n"));
    const int opened = Open(path.c_str());
    // The hook is global, so it is put back before the first assertion: a failing ASSERT_EQ leaves
    // the test at once, and later tests would then read with the small buffer. That is why the
    // result of Open is kept in a variable.
    reader_hooks.read_buffer_size = READ_BUFFER_CAPACITY;
    ASSERT_EQ(opened, 1);
    EXPECT_EQ(statusText(), "long_tail.dat: 1 row x 2 columns; the data ends at the blank line on line 2; "
                            "40000 more lines follow it");
}

/* A heading row names the traces only when its words, after a comment mark,
 * are as many as the values of the rows below: then word c is column c's.
 * Otherwise no word names a trace, since it might be another column's. */
struct HeadingCase {
    // Ends the test's name, so it must be unique in the table and free of blanks and punctuation.
    const char *name;
    std::string contents;
    // One entry for each trace, those without a word included, so a column too many or too few
    // also fails the case.
    std::vector<std::string> names;  // the traces', against the row number
    std::string status;              // after "case.dat: "
};

// Shows a failed case by its name instead of the bytes of the struct.
void PrintTo(const HeadingCase &c, std::ostream *os) { *os << c.name; }

// The usual rows below the heading in the table: two values each, so that a heading needs two
// words to name the traces.
const std::string two_rows_of_2 = "1 2\n3 4\n";
// A mark set apart by a blank is an item of its own: "# t v" has three items and sets three
// columns. The two words after the mark match the two values, so they name traces 1 and 2, and
// column 3 has nothing below it.
const std::string comment_two_words = "3 rows x 3 columns; the first row looks like a comment line: its words name "
                                      "the traces; the first row sets the column count to 3, but the rows below it "
                                      "hold up to 2 values: trace 3 is empty";
// A mark glued to its word adds no item: "#time v" sets two columns, and the mark is taken off the
// name. So no column is left empty and nothing is said of one.
const std::string glued_two_words = "3 rows x 2 columns; the first row looks like a comment line: its words name "
                                    "the traces";

// GroupLineOverColumns has 3 words over 5 values, so no trace is named; the words "r b free" of
// its second line lie in the three columns kept and are the 3 values that are not numbers.
// CommentWithNumbers holds 4 and 6, so it is read as data: "#", "run" and "of" are its 3 gaps, and
// the two rows below lack 3 values each, 6 together. In NumbersAreNoHeading the row with the mark
// is not the first, so "#3" is just a value that is not a number.
const HeadingCase heading_cases[] = {
    {"Plain", "t v\n" + two_rows_of_2, {"Trace 1: t", "Trace 2: v"}, "3 rows x 2 columns; the first row is a heading"},
    {"HashAlone", "# t v\n" + two_rows_of_2, {"Trace 1: t", "Trace 2: v", "Trace 3"}, comment_two_words},
    {"PercentAlone", "% t v\n" + two_rows_of_2, {"Trace 1: t", "Trace 2: v", "Trace 3"}, comment_two_words},
    {"SlashesAlone", "// t v\n" + two_rows_of_2, {"Trace 1: t", "Trace 2: v", "Trace 3"}, comment_two_words},
    {"SemicolonAlone", "; t v\n" + two_rows_of_2, {"Trace 1: t", "Trace 2: v", "Trace 3"}, comment_two_words},
    {"BangAlone", "! t v\n" + two_rows_of_2, {"Trace 1: t", "Trace 2: v", "Trace 3"}, comment_two_words},
    {"MarksRepeated", "## t v\n" + two_rows_of_2, {"Trace 1: t", "Trace 2: v", "Trace 3"}, comment_two_words},
    {"HashGlued", "#time v\n" + two_rows_of_2, {"Trace 1: time", "Trace 2: v"}, glued_two_words},
    {"SlashesGlued", "//time v\n" + two_rows_of_2, {"Trace 1: time", "Trace 2: v"}, glued_two_words},
    {"OneSlashIsAWord", "/ t v\n" + two_rows_of_2, {"Trace 1", "Trace 2", "Trace 3"},
     "3 rows x 3 columns; the first row is a heading, but its 3 words do not match the 2 values of the rows "
     "below: they name no trace; the first row sets the column count to 3, but the rows below it hold up to 2 "
     "values: trace 3 is empty"},
    {"MoreWordsThanValues", "time min max\n" + two_rows_of_2, {"Trace 1", "Trace 2", "Trace 3"},
     "3 rows x 3 columns; the first row is a heading, but its 3 words do not match the 2 values of the rows "
     "below: they name no trace; the first row sets the column count to 3, but the rows below it hold up to 2 "
     "values: trace 3 is empty"},
    {"FewerWordsThanValues", "# t\n1 2 3\n4 5 6\n", {"Trace 1", "Trace 2"},
     "3 rows x 2 columns; the first row looks like a comment line, but its 1 word does not match the 3 values of "
     "the rows below: it names no trace; the first row sets the column count to 2, but the rows below it hold up "
     "to 3 values: only the first 2 are shown"},
    {"GroupLineOverColumns", "procs ---memory--- --cpu--\n r b free us sy\n 1 0 6822 2 1\n",
     {"Trace 1", "Trace 2", "Trace 3"},
     "3 rows x 3 columns; the first row is a heading, but its 3 words do not match the 5 values of the rows "
     "below: they name no trace; the first row sets the column count to 3, but the rows below it hold up to 5 "
     "values: only the first 3 are shown; 3 values are not numbers (shown as gaps)"},
    {"CommentWithNumbers", "# run 4 of 6\n" + two_rows_of_2, {"Trace 1", "Trace 2", "Trace 3", "Trace 4", "Trace 5"},
     "3 rows x 5 columns; the first row looks like a comment line; 3 values are not numbers (shown as gaps); "
     "6 values are missing from short rows (shown as gaps)"},
    {"MarkAlone", "#\n" + two_rows_of_2, {"Trace 1"},
     "3 rows x 1 column; the first row looks like a comment line; the first row sets the column count to 1, but "
     "the rows below it hold up to 2 values: only the first is shown"},
    {"NumbersAreNoHeading", "1 2\n#3 4\n", {"Trace 1", "Trace 2"},
     "2 rows x 2 columns; 1 value is not a number (shown as a gap)"},
};

// Joins the fixture with the case's values in the same way as StatusLineTest.
class HeadingRuleTest : public OpenReportTest, public testing::WithParamInterface<HeadingCase> {};

// Names and status line are checked on the same Open, since the two must agree: a status line
// saying that the words name the traces would mislead if the legend showed bare numbers.
TEST_P(HeadingRuleTest, WordsNameTheTracesOnlyWhenAsManyAsTheValues)
{
    ASSERT_EQ(Open(writeFile("case.dat", GetParam().contents).c_str()), 1);
    // X data is off here, so column 1 is drawn too and the list starts with Trace 1.
    EXPECT_EQ(traceNames(), GetParam().names);
    EXPECT_EQ(statusText(), "case.dat: " + GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Headings, HeadingRuleTest, testing::ValuesIn(heading_cases),
                         [](const auto &info) { return std::string(info.param.name); });

/* Files as other programs write them (tests/data). */
struct WrittenFileCase {
    // The name inside the data folder. It also opens the expected status line and, with its dot
    // replaced, ends the test's name.
    const char *file;
    std::vector<std::string> names;
    std::string status;  // after the file's name and ": "
};

// Shows a failed case by its file's name.
void PrintTo(const WrittenFileCase &c, std::ostream *os) { *os << c.file; }

// The counts belong to the files as they stand, so an edit to one of them needs its entry here
// changed too. In trajectory_heading.dat the mark and the five words t, x, y, vx and vy make 6
// columns over rows of 5 values, which leaves trace 6 empty; savetxt_heading.dat does the same
// with 4 over 3. The 6 words of vmstat.txt do not match 17 values, so its traces have bare
// numbers.
const WrittenFileCase written_file_cases[] = {
    {"gnuplot_blocks.dat", {"Trace 1", "Trace 2", "Trace 3"},
     "4 rows x 3 columns; the data ends at the blank line on line 5; 9 more lines follow it"},
    {"trajectory_heading.dat", {"Trace 1: t", "Trace 2: x", "Trace 3: y", "Trace 4: vx", "Trace 5: vy", "Trace 6"},
     "10 rows x 6 columns; the first row looks like a comment line: its words name the traces; the first row sets "
     "the column count to 6, but the rows below it hold up to 5 values: trace 6 is empty; column 1 looks like x: "
     "File > Setting > X data draws the others against it"},
    {"savetxt_heading.dat", {"Trace 1: t", "Trace 2: x", "Trace 3: y", "Trace 4"},
     "7 rows x 4 columns; the first row looks like a comment line: its words name the traces; the first row sets "
     "the column count to 4, but the rows below it hold up to 3 values: trace 4 is empty; column 1 looks like x: "
     "File > Setting > X data draws the others against it"},
    {"vmstat.txt", {"Trace 1", "Trace 2", "Trace 3", "Trace 4", "Trace 5", "Trace 6"},
     "7 rows x 6 columns; the first row is a heading, but its 6 words do not match the 17 values of the rows "
     "below: they name no trace; the first row sets the column count to 6, but the rows below it hold up to 17 "
     "values: only the first 6 are shown; 6 values are not numbers (shown as gaps)"},
    {"energy.xvg", {"Trace 1", "Trace 2", "Trace 3", "Trace 4", "Trace 5", "Trace 6", "Trace 7", "Trace 8", "Trace 9",
                    "Trace 10"},
     "24 rows x 10 columns; the first row looks like a comment line; rows hold up to 13 values: the first 10 are "
     "shown; 1 value has text after the number and is read as the number before it (row 0, line 1: \"10:12:11\" "
     "read as 10); 76 values are not numbers (shown as gaps); 143 values are missing from short rows (shown as gaps); the "
     "values look separated by commas, but this format separates them by blanks or tabs"},
};

// The same joining of fixture and parameter, for files read from the data folder.
class WrittenFileTest : public OpenReportTest, public testing::WithParamInterface<WrittenFileCase> {};

TEST_P(WrittenFileTest, NamesAndStatusSayWhatTheFileHolds)
{
    // TEST_DATA_DIR has to be a string literal, since it is joined to "/"s when compiled. The
    // files are opened where they are and not copied into the test's folder.
    ASSERT_EQ(Open((TEST_DATA_DIR "/"s + GetParam().file).c_str()), 1);
    EXPECT_EQ(traceNames(), GetParam().names);
    EXPECT_EQ(statusText(), GetParam().file + ": "s + GetParam().status);
}

// A gtest name may not hold a dot, so "vmstat.txt" becomes "vmstat_txt".
INSTANTIATE_TEST_SUITE_P(Files, WrittenFileTest, testing::ValuesIn(written_file_cases), [](const auto &info) {
    std::string name = info.param.file;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

/* With X data on, x values that all look like seconds since 1970 (from 1e8
 * to 4.1e9, gaps aside) make the status line suggest the Time axis. */
TEST_F(OpenReportTest, OnlyUnixTimesOnXSuggestTheTimeAxis)
{
    // Both limits belong to the range: 100000000 and 4100000000 pass, 99999999 and 4100000001 do
    // not, and one value outside is enough to refuse. A gap is passed over, but some finite x must
    // be left, so "inf" alone suggests nothing. A heading does not count as an x value either.
    const struct {
        const char *contents;
        bool suggested;
    } cases[] = {
        {"1765801200 1\n1765801230 2\n", true},
        {"100000000 1\n4100000000 2\n", true},
        {"99999999 1\n1765801200 2\n", false},
        {"1765801200 1\n4100000001 2\n", false},
        {"1765801200 1\n-1765801200 2\n", false},
        {"1765801200 1\nnan 2\n1765801260 3\n", true},
        {"t v\n1765801200 1\n", true},
        {"inf 1\n", false},
        {"1765801200\n1765801230\n", false},  // x alone: nothing is drawn against it
        {"t v\n", false},
    };
    // The remark is made during Open, so the setting has to be on before the files are read.
    setting.x_data = 1;
    for (const auto &c : cases) {
        ASSERT_EQ(Open(writeFile("case.dat", c.contents).c_str()), 1);
        // Both outcomes are checked by one comparison: whether the words are found must equal what
        // the case expects. The contents and the whole status line are added to the message, as
        // these cases have no names.
        EXPECT_EQ(statusText().find("x looks like seconds since 1970") != std::string::npos, c.suggested)
            << c.contents << statusText();
    }
    // The same kind of value in column 1, but now drawn as a trace, so the time axis must not be
    // suggested.
    setting.x_data = 0;
    ASSERT_EQ(Open(writeFile("case.dat", "1765801200 1\n").c_str()), 1);
    EXPECT_EQ(statusText().find("seconds since 1970"), std::string::npos) << "x is the row number";
}

/* With X data off, a first column that rises or falls over every row (every
 * value finite, two steps at least) makes the status line suggest X data;
 * the axis name stays as the file sets it. */
TEST_F(OpenReportTest, AFirstColumnThatRunsSteadilySuggestsXData)
{
    // Two steps need three rows of numbers, so 1, 2 is too short while 1, 2, 3 is enough; a
    // heading above them is left out of the count. Equal neighbours, as in 1, 2, 2, end the run. A
    // gap refuses the suggestion here, unlike in the check for Unix times, which passes over it.
    const struct {
        const char *name, *contents;
        bool suggested;
    } cases[] = {
        {"rising", "1 5\n2 3\n3 8\n", true},
        {"falling", "9 1\n5 2\n-1 3\n", true},
        {"below a heading", "t v\n1 5\n2 3\n3 8\n", true},
        {"a gap", "1 5\nnan 3\n3 8\n", false},
        {"a word", "1 5\nx 3\n3 8\n", false},
        {"an infinity", "1 5\n2 3\ninf 8\n", false},
        {"flat", "1 5\n1 3\n1 8\n", false},
        {"rising, then flat", "1 5\n2 3\n2 8\n", false},
        {"up and down", "1 5\n3 3\n2 8\n", false},
        {"one row", "1 5\n", false},
        {"two rows: no telling", "1 5\n2 6\n", false},
        {"one column: nothing to draw against it", "1\n2\n3\n", false},
    };
    // Searched for within the line, because some of the cases add remarks about a heading or a
    // gap.
    const std::string suggestion = "column 1 looks like x: File > Setting > X data draws the others against it";
    for (const auto &c : cases) {
        ASSERT_EQ(Open(writeFile("case.dat", c.contents).c_str()), 1);
        EXPECT_EQ(statusText().find(suggestion) != std::string::npos, c.suggested) << c.name << ": " << statusText();
    }
    // The file names its x axis itself, and 400, 401, 402 rise steadily. The suggestion must come
    // all the same, and the name must stay on the axis although the rows are still drawn against
    // their number.
    ASSERT_EQ(Open(writeFile("nm.dat", "X_AXIS_NAME=Wavelength [nm]\n400 0.1\n401 0.5\n402 0.2\n").c_str()), 1);
    EXPECT_EQ(statusText(), "nm.dat: 3 rows x 2 columns; " + suggestion);
    EXPECT_EQ(graph()->xAxisName(), "Wavelength [nm]");
    // The values of the first case again, this time compared as a whole line, so that no remark of
    // any kind may follow the counts.
    setting.x_data = 1;
    ASSERT_EQ(Open(writeFile("case.dat", "1 5\n2 3\n3 8\n").c_str()), 1);
    EXPECT_EQ(statusText(), "case.dat: 3 rows x 2 columns") << "X data is on";
}

/* A file is shown, yet nothing of it can be drawn: the plot area says why,
 * not how to open a file. */
TEST_F(OpenReportTest, TheGraphSaysWhyAFileDrawsNothing)
{
    // A heading or comment row is no data, so "#" above a single column leaves that column alone
    // to be drawn. 1e999 is too large for a double and counts as a gap like inf. In "1 a" and "b
    // 2" each column has a number, but the first row lacks its y and the second its x, so no point
    // comes of them.
    const struct {
        std::string contents;
        int x_data;
        const char *why;  // "": it draws, and no hint shows
    } cases[] = {
        {"1 2\n3 4\n", 0, ""},
        {"1 2\n3 4\n", 1, ""},
        {"#\n" + lines(20, "5\n"), 1, "X data is on and the file has one column: there is nothing to draw against it"},
        {"#\n5\n6\n", 0, ""},
        {"nan nan\ninf 1e999\n", 0, "every value is a gap"},
        {"a 1\nb 2\nc 3\n", 1, "every x (column 1) is a gap: there is nothing to draw the others against"},
        {"1 a\n2 b\n3 c\n", 1, "every y value is a gap"},
        {"1 a\nb 2\n", 1, "no row holds both an x (column 1) and a y value"},
        {"", 0, "the file is empty"},
        {"GRAPH_TITLE=t\n", 1, "the file holds no rows of numbers"},
        {"t v\n", 0, "the file holds a heading and no rows of numbers below it"},
    };
    // The hint stands before any Open and tells how to open a file; the cases below must replace
    // it with a reason or hide it.
    EXPECT_TRUE(graph()->hintShown());
    EXPECT_EQ(graph()->hintText(), "File > Open (Ctrl+O) to view a data file") << "before any file";
    for (const auto &c : cases) {
        // Set for each case before its Open, since the reason depends on whether column 1 is x or
        // a trace.
        setting.x_data = c.x_data;
        ASSERT_EQ(Open(writeFile("case.dat", c.contents).c_str()), 1);
        EXPECT_EQ(graph()->hintShown(), c.why[0] != '\0') << c.contents;
        // When the hint is hidden its text does not matter, so it is compared just for the cases
        // that show one.
        if (c.why[0] != '\0') {
            EXPECT_EQ(graph()->hintText().toStdString(), c.why) << c.contents;
        }
    }
}

/* Each thing the status line says is one point of its list: a line break in
 * the file's name does not start another. */
TEST_F(OpenReportTest, EachRemarkIsOnePointOfTheStatusLine)
{
    // The second row lacks one value, which gives a second remark to be kept apart from the name
    // with the newline in it.
    ASSERT_EQ(Open(writeFile("two\nlines.dat", "1 2\n3\n").c_str()), 1);
    // The cast is unchecked: it relies on the control MAIN_STATUS being a StatusLine.
    auto *line = static_cast<StatusLine *>(CtrlWidget(panelHandle, MAIN_STATUS));
    // The newline in the name has become a blank, so the list has two points and not three.
    EXPECT_EQ(line->points(), (QStringList{"two lines.dat: 2 rows x 2 columns",
                                           "1 value is missing from short rows (shown as a gap)"}));
}
