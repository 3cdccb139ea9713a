// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window says after an Open: the status line for a table of
// files (each thing left out or read oddly has its words), the window title,
// and the names the traces get in the legend and the readout, which follow
// the settings window's rows and a heading row's words.
#include <gtest/gtest.h>

#include <QTest>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "graph_interaction.h"
#include "viewer_fixture.h"

namespace {

using namespace std::string_literals;

std::string lines(int count, const std::string &line)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

class OpenReportTest : public ViewerTest {
protected:
    std::string windowTitle() const { return PanelWidget(panelHandle)->windowTitle().toStdString(); }

    std::vector<std::string> traceNames() const
    {
        std::vector<std::string> names;
        for (int t = 0; t < graph()->traceCount(); ++t)
            names.push_back(graph()->traceName(t).toStdString());
        return names;
    }
};

struct StatusCase {
    const char *name;
    std::string contents;
    std::string status;  // after "case.dat: "
};

void PrintTo(const StatusCase &c, std::ostream *os) { *os << c.name; }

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
     "3 rows x 3 columns; 2 values are not numbers (shown as gaps); 2 values are missing from short rows (shown as gaps)"},
    {"OneWord", "1 2\n3 x\n", "2 rows x 2 columns; 1 value is not a number (shown as a gap)"},
    {"Commas", "1,2,3\n4,5,6\n",
     "2 rows x 1 column; the values look separated by commas, but this format separates them by blanks or tabs"},
    {"Semicolons", "1;2\n3;4\n",
     "2 rows x 1 column; the values look separated by semicolons, but this format separates them by blanks or tabs"},
    {"Heading", "time min max\n1 2 3\n2 3 4\n", "3 rows x 3 columns; the first row is a heading"},
    {"CommentLine", "# time value\n1 2\n3 4\n",
     "3 rows x 3 columns; the first row holds no number, yet sets the column count to 3 (a heading or comment line?); "
     "the rows below it hold up to 2 values; 2 values are missing from short rows (shown as gaps)"},
    {"OneWordComment", "#comment\n1 2\n3 4\n",
     "3 rows x 1 column; the first row holds no number, yet sets the column count to 1 (a heading or comment line?); "
     "the rows below it hold up to 2 values: only the first is shown"},
    {"Empty", "", "the file is empty"},
    {"KeyLinesOnly", "GRAPH_TITLE=t\n", "no rows of numbers found"},
    {"BlankLineBeforeTheRows", "\n1 2\n", "no rows of numbers found"},
    {"OnlyWords", "a b\nc d\n", "no rows of numbers found (2 rows x 2 columns of other items)"},
    {"Binary", "\x7f" "ELF\x02\x01\x01\0\0\0\n"s,
     "does not look like a text file (it holds NUL or control bytes); read as 1 row x 1 column"},
};

class StatusLineTest : public OpenReportTest, public testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLineTest, SaysWhatWasReadAndWhatWasLeftOut)
{
    ASSERT_EQ(Open(writeFile("case.dat", GetParam().contents).c_str()), 1);
    EXPECT_EQ(statusText(), "case.dat: " + GetParam().status);
    EXPECT_EQ(windowTitle(), "case.dat - Lumetra2");
}

INSTANTIATE_TEST_SUITE_P(Files, StatusLineTest, testing::ValuesIn(status_cases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

TEST_F(OpenReportTest, AFileThatCannotBeOpenedIsSaidSoAndTheFileShownKeepsItsTitleAndNames)
{
    EXPECT_EQ(windowTitle(), "Lumetra2") << "before any Open, the program's name";
    ASSERT_EQ(Open(writeFile("first.dat", "day max\n1 2\n").c_str()), 1);
    EXPECT_EQ(Open(dir.file("gone.dat").c_str()), 0);
    EXPECT_EQ(statusText(), "Cannot open gone.dat: "s + strerror(ENOENT));
    EXPECT_EQ(windowTitle(), "first.dat - Lumetra2");
    Refresh_Graph_all();
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 1: day", "Trace 2: max"}));
}

/* A read that fails after the open keeps the rows read so far; the status
 * line says what was read and that the rest could not be. */
TEST_F(OpenReportTest, AReadErrorAfterTheOpenIsSaidAfterWhatWasRead)
{
    ASSERT_EQ(Open(writeFile("sines.dat", "1 2 3\n4 5 6\n").c_str()), 1);
    open_report.read_error = EIO;
    char text[256];
    Open_report_text("/some/folder/sines.dat", 0, text, sizeof text);
    EXPECT_EQ(std::string(text), "sines.dat: 2 rows x 3 columns\ncould not read all of it: "s + strerror(EIO));

    char small[8];
    Open_report_text("/some/folder/sines.dat", 0, small, sizeof small);
    EXPECT_EQ(std::string(small), "sines.d") << "cut to the buffer, and ended";
}

TEST_F(OpenReportTest, TracesAreNamedAsTheSettingsRowsWithTheHeadingsWords)
{
    ASSERT_EQ(Open(writeFile("heading.dat", "day min max\n1 -2 6\n2 -1 7\n3 0 9\n").c_str()), 1);
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 1: day", "Trace 2: min", "Trace 3: max"}));
    EXPECT_TRUE(graph()->legendDrawn());

    setting.x_data = 1;
    Refresh_Graph_all();
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 2: min", "Trace 3: max"}));

    /* The readout names a sample's trace as the legend does: row 3 of "max". */
    ASSERT_TRUE(QTest::qWaitForWindowExposed(PanelWidget(panelHandle)));
    graph()->replot();
    const QPoint sample(qRound(graph()->xAxis->coordToPixel(3)), qRound(graph()->yAxis->coordToPixel(9)));
    QTest::mouseMove(graph(), sample);
    EXPECT_EQ(graphReadoutText(graph()).section('\n', 0, 0).toStdString(), "Trace 3: max   row 3 (line 4)");

    ASSERT_EQ(Open(writeFile("plain.dat", "1 2 3\n4 5 6\n").c_str()), 1);
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 2", "Trace 3"}));
    ASSERT_EQ(Open(writeFile("one.dat", "1 2\n3 4\n").c_str()), 1);
    EXPECT_EQ(traceNames(), (std::vector<std::string>{"Trace 2"}));
    EXPECT_FALSE(graph()->legendDrawn()) << "one trace needs no legend";
}

/* Each thing the status line says is one point of its list: a line break in
 * the file's name does not start another. */
TEST_F(OpenReportTest, EachRemarkIsOnePointOfTheStatusLine)
{
    ASSERT_EQ(Open(writeFile("two\nlines.dat", "1 2\n3\n").c_str()), 1);
    auto *line = static_cast<StatusLine *>(CtrlWidget(panelHandle, MAIN_STATUS));
    EXPECT_EQ(line->points(), (QStringList{"two lines.dat: 2 rows x 2 columns",
                                           "1 value is missing from short rows (shown as a gap)"}));
}
