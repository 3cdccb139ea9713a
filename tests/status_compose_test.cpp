// SPDX-License-Identifier: GPL-3.0-or-later
// What the status line says, put together from its parts: the program's
// report, its suggestions, the window's notes and the cursor's place, each
// combination in one table, and each of them once more with the mouse on the
// graph.  How the points are laid out is in status_line_test.cpp.
#include <gtest/gtest.h>

#include <string>

#include "status_compose.h"

namespace {

struct ComposeCase {
    const char *name;
    StatusParts parts;  // the cursor is added by the test
    QStringList points;
};

void PrintTo(const ComposeCase &c, std::ostream *os) { *os << c.name; }

const QString kReport = "sines.dat: 400 rows x 3 columns";
const QString kHeading = "the first row is a heading";
const QString kTimeAxis = "x looks like seconds since 1970: right-click > Time axis";
const QString kColumnOne = "column 1 looks like x";
const QString kLogNote = "2 samples at or below zero are not shown on the log y axis";
const QString kHiddenNote = "2 traces hidden";

const ComposeCase kCases[] = {
    {"Nothing", {}, {}},
    {"EmptyReport", {"", "", {""}, ""}, {}},
    {"ReportOnly", {kReport + "\n" + kHeading, "", {}, ""}, {kReport, kHeading}},
    {"ReportsEmptyLinesAreNoPoints", {"\n" + kReport + "\n\n" + kHeading + "\n", "", {}, ""}, {kReport, kHeading}},
    {"SuggestionAfterTheReport", {kReport, kTimeAxis, {}, ""}, {kReport, kTimeAxis}},
    {"SuggestionsOneALine", {kReport, kTimeAxis + "\n" + kColumnOne, {}, ""}, {kReport, kTimeAxis, kColumnOne}},
    {"ReportThenSuggestionThenNote", {kReport + "\n" + kHeading, kTimeAxis, {kLogNote}, ""},
     {kReport, kHeading, kTimeAxis, kLogNote}},
    {"NoteAlone", {"", "", {kLogNote}, ""}, {kLogNote}},
    {"SuggestionAlone", {"", kTimeAxis, {}, ""}, {kTimeAxis}},
    {"NotesInTheOrderTheirPartsFirstSpoke", {kReport, "", {kHiddenNote, kLogNote}, ""},
     {kReport, kHiddenNote, kLogNote}},
    {"ANoteTakenAwayLeavesNoGap", {kReport, "", {"", kLogNote}, ""}, {kReport, kLogNote}},
};

class ComposeTest : public testing::TestWithParam<ComposeCase> {};

TEST_P(ComposeTest, PointsInTheirOrderJoinedAndTheCursorApart)
{
    for (const QString &cursor : {QString(), QString("x = 1.5   y = -2")}) {
        SCOPED_TRACE(cursor.isEmpty() ? "no cursor" : "the cursor on the graph");
        StatusParts parts = GetParam().parts;
        parts.cursor = cursor;
        const StatusText text = composeStatus(parts);
        EXPECT_EQ(text.points, GetParam().points);
        EXPECT_EQ(text.whole, GetParam().points.join("; "));
        EXPECT_EQ(text.cursor, cursor);
    }
}

INSTANTIATE_TEST_SUITE_P(Parts, ComposeTest, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
