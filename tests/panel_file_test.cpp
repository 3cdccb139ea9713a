// SPDX-License-Identifier: GPL-3.0-or-later
// LoadPanel against panel files: every bad file gives a negative handle and
// one stderr line naming the file and the fault; the real Lumetra2.uir gives
// both panels with the controls and callbacks the viewer counts on.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

#include "graph_control.h"
#include "lumetra2.h"
#include "toolkit_qt.h"
#include "modal_dialogs.h"

namespace {

/* Every callback the panel file names, recording which one ran. */
struct Call {
    std::string name;
    // The meaning shifts with the recorder: panel callbacks leave control at 0, and menu callbacks
    // put the item in control and the menu bar's handle in event.
    int panel, control, event;
    // Compares all four members, so comparing calls with an expected vector checks the number of
    // calls, their order and their arguments at once.
    bool operator==(const Call &) const = default;
};
// Global because the callbacks are plain functions with no object to write to. SetUp empties it,
// and the tests empty it again before each action they check.
std::vector<Call> calls;

// The template argument of a recorder is an index into one of these three lists, so their order
// must match the numbers used in kRecordingTable.
const char *const kControlNames[] = {"chkXdata", "ringPlotStyle", "ringPointStyle", "ringLineStyle",
                                     "colorNum", "cmdOK", "cmdCancel", "cmdApply", "graphMain"};
const char *const kPanelNames[] = {"Panel_Proc", "P_Setting_Proc"};
const char *const kMenuNames[] = {"mnuOpen", "mnuSetting", "mnuExit", "mnuAbout", "mnuKeys"};

// A callback isn't told the name it was looked up by. One instance per name supplies it:
// recordControl<5> records "cmdOK".
template <int I>
int recordControl(int panel, int control, int event, void *, int, int)
{
    // Other control events are dropped, so an expected list holding one commit isn't upset by
    // whatever else the control sends.
    if (event == EVENT_COMMIT)
        calls.push_back({kControlNames[I], panel, control, event});
    return 0;
}

template <int I>
int recordPanel(int panel, int event, void *, int, int)
{
    // Unlike the control recorder, this one filters nothing: any event the panel sends is
    // recorded.
    calls.push_back({kPanelNames[I], panel, 0, event});
    return 0;
}

template <int I>
void recordMenu(int menuBar, int item, void *, int panel)
{
    calls.push_back({kMenuNames[I], panel, item, menuBar});
}

// Each named row fills one of the three function slots, for a control, a panel or a menu callback.
// The case "callback of another form" relies on this: "cmdOK" is found here, but its panel slot is
// null. The table is passed without a length, so the row of nulls must stay last.
const CallbackEntry kRecordingTable[] = {
    {"chkXdata", recordControl<0>, nullptr, nullptr},
    {"ringPlotStyle", recordControl<1>, nullptr, nullptr},
    {"ringPointStyle", recordControl<2>, nullptr, nullptr},
    {"ringLineStyle", recordControl<3>, nullptr, nullptr},
    {"colorNum", recordControl<4>, nullptr, nullptr},
    {"cmdOK", recordControl<5>, nullptr, nullptr},
    {"cmdCancel", recordControl<6>, nullptr, nullptr},
    {"cmdApply", recordControl<7>, nullptr, nullptr},
    {"graphMain", recordControl<8>, nullptr, nullptr},
    {"Panel_Proc", nullptr, recordPanel<0>, nullptr},
    {"P_Setting_Proc", nullptr, recordPanel<1>, nullptr},
    {"mnuOpen", nullptr, nullptr, recordMenu<0>},
    {"mnuSetting", nullptr, nullptr, recordMenu<1>},
    {"mnuExit", nullptr, nullptr, recordMenu<2>},
    {"mnuAbout", nullptr, nullptr, recordMenu<3>},
    {"mnuKeys", nullptr, nullptr, recordMenu<4>},
    {nullptr, nullptr, nullptr, nullptr},
};

// Swaps the recording table in for the length of a test and discards the panels loaded through
// load(), so neither reaches the next test in the same process.
class PanelFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // SetCallbackTable hands back the table it replaces, which is kept so that TearDown can
        // restore it.
        viewerTable = SetCallbackTable(kRecordingTable);
        calls.clear();
    }
    // Runs also after a failed ASSERT has left the test body early, so the cleanup belongs here
    // and not at the end of each test.
    void TearDown() override
    {
        for (int panel : loaded)
            DiscardPanel(panel);
        SetCallbackTable(viewerTable);
    }

    // Tests load through this rather than LoadPanel directly, so that a panel that did load is
    // discarded afterwards. A negative handle is returned unchanged and leaves nothing to discard.
    int load(const char *file, int resource)
    {
        const int panel = LoadPanel(0, file, resource);
        if (panel > 0)
            loaded.push_back(panel);
        return panel;
    }

    const CallbackEntry *viewerTable = nullptr;
    std::vector<int> loaded;
};

/* ---- bad files ---- */

struct BadFile {
    // Also becomes the test's name, so it must be unique and hold just letters, digits and spaces.
    const char *what;
    const char *contents;  // null: no file at all; "<dir>": a folder in its place
    // The resource number asked for, which the error line repeats whether or not the file has such
    // a panel.
    int resource;
    const char *reason;    // what the line says after the file's name
};

const char kPanel[] = R"({"resource": 2, "title": "T", "callback": "P_Setting_Proc", "controls": [)";

const BadFile kBadFiles[] = {
    {"missing", nullptr, 1, "no such file"},
    {"a folder", "<dir>", 1, "cannot read it: "},
    {"malformed", "{\"panels\": [\n{\"resource\": 1,\n", 1, "not valid JSON at line 3: "},
    {"not an object", "[1, 2]", 1, "not a panel file: the document is not a JSON object"},
    {"no panel list", "{\"panel\": []}", 1, "no \"panels\" list"},
    {"absent resource", R"({"panels": [{"resource": 1}, {"resource": 3}]})", 2,
     "no panel with resource number 2 (the file has: 1, 3)"},
    {"panel without resource", R"({"panels": [{"title": "x"}]})", 1,
     "a panel without a \"resource\" number"},
    {"unknown panel callback", R"({"panels": [{"resource": 1, "callback": "Main_Proc"}]})", 1,
     "panel 1: callback \"Main_Proc\" is not one of the program's callbacks"},
    {"callback of another form", R"({"panels": [{"resource": 1, "callback": "cmdOK"}]})", 1,
     "panel 1: callback \"cmdOK\" is not a panel callback"},
    {"control without id", R"({"panels": [{"resource": 1, "controls": [{"kind": "button"}]}]})", 1,
     "panel 1, control number 1 in the list: no \"id\""},
    {"fractional id", R"({"panels": [{"resource": 1, "controls": [{"id": 2.5, "kind": "label"}]}]})", 1,
     "panel 1, control number 1 in the list: \"id\" is not a whole number"},
    {"duplicate id", R"({"panels": [{"resource": 1, "controls": [{"id": 3, "kind": "label"},
                                                                 {"id": 3, "kind": "button"}]}]})", 1,
     "panel 1, control 3: a second control with this id"},
    {"unknown pictures", R"({"panels": [{"resource": 1, "controls": [{"id": 3, "kind": "ring", "items": ["a"],
                                                                       "pictures": "colour"}]}]})", 1,
     "panel 1, control 3: unknown \"pictures\" \"colour\""},
    {"pictures coloured by no colour control",
     R"({"panels": [{"resource": 1, "controls": [{"id": 3, "kind": "ring", "items": ["a"], "pictures": "lineStyle",
                                                  "pictureColour": 4}, {"id": 4, "kind": "label"}]}]})", 1,
     "panel 1, control 3: \"pictureColour\" 4 is not a colour control of the panel"},
    {"unknown kind", R"({"panels": [{"resource": 1, "controls": [{"id": 3, "kind": "slider"}]}]})", 1,
     "panel 1, control 3: unknown kind \"slider\""},
    {"unknown control callback",
     R"({"panels": [{"resource": 1, "controls": [{"id": 3, "kind": "button", "callback": "cmdHelp"}]}]})", 1,
     "panel 1, control 3: callback \"cmdHelp\" is not one of the program's callbacks"},
    {"ring without items", R"({"panels": [{"resource": 1, "controls": [{"id": 3, "kind": "ring"}]}]})", 1,
     "panel 1, control 3: a ring needs \"items\""},
    {"ring naming no list",
     R"({"panels": [{"resource": 1, "controls": [{"id": 3, "kind": "ring", "items": "sizes"}]}]})", 1,
     "panel 1, control 3: no item list \"sizes\" in \"itemLists\""},
    {"negative grid place",
     R"({"panels": [{"resource": 1, "controls": [{"id": 3, "kind": "label", "row": -1}]}]})", 1,
     "panel 1, control 3: a grid position below 0 or a span below 1"},
    {"default button no button",
     R"({"panels": [{"resource": 1, "defaultButton": 3, "controls": [{"id": 3, "kind": "label"}]}]})", 1,
     "panel 1: \"defaultButton\" 3 is not a button of the panel"},
    {"unknown menu callback",
     R"({"panels": [{"resource": 1, "menuBar": [{"text": "&File", "items": [{"text": "Go", "callback": "mnuGo"}]}]}]})",
     1,
     "panel 1, menu 1: callback \"mnuGo\" is not one of the program's callbacks"},
};

// Inherits the recording table too, so callback names in the bad files are looked up there and not
// among the viewer's own.
class BadPanelFileTest : public PanelFileTest, public testing::WithParamInterface<BadFile> {};

TEST_P(BadPanelFileTest, GivesANegativeHandleAndOneLine)
{
    const BadFile &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("panels.uir");
    // QByteArray makes this a comparison of text, where == on the two pointers would compare
    // addresses. The null test comes first because null stands for no file.
    if (c.contents && QByteArray(c.contents) == "<dir>") {
        ASSERT_TRUE(QDir().mkpath(path));
    } else if (c.contents) {
        // Local to this branch, so its destructor flushes and closes the file before load() reads
        // it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
    }

    // Capturing surrounds nothing but the load, so the captured text is what loading wrote.
    testing::internal::CaptureStderr();
    const int handle = load(QFile::encodeName(path).constData(), c.resource);
    const std::string line = testing::internal::GetCapturedStderr();

    EXPECT_LT(handle, 0);
    // For the absent resource this gives: lumetra2: cannot load panel 2 from "<path>": no panel
    // with resource number 2 (the file has: 1, 3).
    const std::string start = "lumetra2: cannot load panel " + std::to_string(c.resource) + " from \""
                            + path.toStdString() + "\": " + c.reason;
    // Compares the beginning alone, since some reasons are followed by text from the system or the
    // JSON parser. The whole line is printed on failure.
    EXPECT_EQ(line.substr(0, start.size()), start) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(line.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Faults, BadPanelFileTest, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile> &info) {
                             // GoogleTest accepts no spaces in a parameter's name, so "a folder"
                             // becomes "a_folder".
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(PanelFileTest, ABareNameNotFoundNamesTheFoldersSearched)
{
    testing::internal::CaptureStderr();
    EXPECT_LT(load("NoSuchPanels.uir", 1), 0);
    const std::string line = testing::internal::GetCapturedStderr();

    // The program's own folder must come first in the list. The ", /" after it requires a second,
    // absolute folder without fixing which, as that depends on the installation.
    const std::string start = "lumetra2: cannot load panel 1 from \"NoSuchPanels.uir\": no such file in "
                            + QCoreApplication::applicationDirPath().toStdString() + ", /";
    EXPECT_EQ(line.substr(0, start.size()), start) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
}

/* ---- the real file ---- */

TEST_F(PanelFileTest, TheRealFileLoadsWithTheViewersOwnTable)
{
    // Undoes the swap made in SetUp, so this load fails if the file names a callback the viewer's
    // table lacks. The recorders would hide that.
    SetCallbackTable(viewerTable);
    testing::internal::CaptureStderr();
    EXPECT_GT(load(PANEL_FILE, MAIN_PANEL), 0);
    EXPECT_GT(load(PANEL_FILE, SETTING_PANEL), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(PanelFileTest, MainPanelHasTheGraphAndTheFileAndHelpMenus)
{
    const int panel = load(PANEL_FILE, MAIN_PANEL);
    ASSERT_GT(panel, 0);
    EXPECT_NE(GraphWidget(panel, MAIN_GRAPH), nullptr);
    EXPECT_FALSE(PanelWidget(panel)->isVisible()) << "panels are created hidden";
    ASSERT_NE(PanelMenuBar(panel), nullptr);

    struct Item {
        const char *menu;
        const char *callback;
        QKeySequence shortcut;
    };
    // In menu order, as the loop below compares by position. An empty QKeySequence means that the
    // item must have no shortcut.
    const Item expected[] = {{"&File", "mnuOpen", QKeySequence("Ctrl+O")},
                             {"&File", "mnuSetting", QKeySequence()},
                             {"&File", "mnuExit", QKeySequence("Ctrl+Q")},
                             {"&Help", "mnuKeys", QKeySequence("F1")},
                             {"&Help", "mnuAbout", QKeySequence()}};
    // Both menus flattened into one list. Separators are left out, so moving one doesn't break the
    // test.
    std::vector<std::pair<QString, QAction *>> items;  // menu title, item
    for (QAction *menu : PanelMenuBar(panel)->actions())
        for (QAction *a : menu->menu()->actions())
            if (!a->isSeparator())
                items.emplace_back(menu->text(), a);
    // Must stop the test on a mismatch, because the loop indexes items by the length of expected.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        calls.clear();
        const auto &[menu, item] = items[i];
        EXPECT_EQ(menu, expected[i].menu) << expected[i].callback;
        EXPECT_EQ(item->shortcut(), expected[i].shortcut) << item->shortcut().toString().toStdString();
        // Activates the item without opening its menu. The single recorded call then shows that it
        // is wired to the right callback and passes this panel's handle.
        item->trigger();
        ASSERT_EQ(calls.size(), 1u) << expected[i].callback;
        EXPECT_EQ(calls[0].name, expected[i].callback);
        EXPECT_EQ(calls[0].panel, panel);
    }

    /* The graph's callback hears of its time axis switched, from the event
     * loop: not inside the call that switched it. */
    calls.clear();
    GraphWidget(panel, MAIN_GRAPH)->setTimeAxis(true);
    EXPECT_TRUE(calls.empty());
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, (std::vector<Call>{{"graphMain", panel, MAIN_GRAPH, EVENT_COMMIT}}));
}

TEST_F(PanelFileTest, SettingsPanelHasEveryControlTheViewerNames)
{
    const int panel = load(PANEL_FILE, SETTING_PANEL);
    ASSERT_GT(panel, 0);
    // Panels are created hidden; showing this one gives its widgets the laid-out sizes that the
    // mouse clicks below depend on.
    DisplayPanel(panel);
    // Relies on the ids running without a gap between these two constants.
    for (int id = SETTING_XDATA; id <= SETTING_ROW0_HEADING; ++id)
        EXPECT_NE(CtrlWidget(panel, id), nullptr) << "control " << id;

    // What the rings of one kind share: the id of the one in row 0, the length of the list, the
    // callback, and one entry whose place and text are known.
    struct Ring {
        int firstId;
        int items;
        const char *callback;
        int sampleIndex;
        const char *sampleText;
    };
    const Ring rings[] = {
        {SETTING_ROW0_PLOT_STYLE, PLOT_STYLE_COUNT, "ringPlotStyle", PLOT_HORIZONTAL_BARS_FROM_ZERO,
         "Horizontal bars from zero"},
        {SETTING_ROW0_POINT_STYLE, POINT_STYLE_COUNT, "ringPointStyle", POINT_SOLID_CIRCLE, "Solid circle"},
        {SETTING_ROW0_LINE_STYLE, LINE_STYLE_COUNT, "ringLineStyle", LINE_DASH_DOT_DOT, "Dash-dot-dot"}};
    for (const Ring &ring : rings)
        for (int row = 0; row < MAX_COLUMNS; ++row) {
            // Ids fall as rows rise: row 0 has firstId itself, row 1 is one SETTING_ROW_STEP below
            // it, row 2 two steps below.
            const int id = ring.firstId - SETTING_ROW_STEP * row;
            auto *box = qobject_cast<QComboBox *>(CtrlWidget(panel, id));
            ASSERT_NE(box, nullptr) << id;
            ASSERT_EQ(box->count(), ring.items) << id;
            EXPECT_EQ(box->itemText(ring.sampleIndex), ring.sampleText) << id;
            // The stored value must equal the index, so that a style constant serves as either.
            EXPECT_EQ(box->itemData(ring.sampleIndex).toInt(), ring.sampleIndex) << id;
            calls.clear();
            // Qt sends activated for a user's choice and not for a change made by the program, so
            // emitting it stands in for picking an entry without opening the list.
            emit box->activated(0);
            EXPECT_EQ(calls, (std::vector<Call>{{ring.callback, panel, id, EVENT_COMMIT}}));
        }

    const std::pair<int, const char *> buttons[] = {
        {SETTING_OK, "cmdOK"}, {SETTING_CANCEL, "cmdCancel"}, {SETTING_APPLY, "cmdApply"}};
    for (const auto &[id, callback] : buttons) {
        calls.clear();
        QTest::mouseClick(CtrlWidget(panel, id), Qt::LeftButton);
        EXPECT_EQ(calls, (std::vector<Call>{{callback, panel, id, EVENT_COMMIT}}));
    }
    EXPECT_TRUE(qobject_cast<QPushButton *>(CtrlWidget(panel, SETTING_OK))->isDefault());
    // The button loop leaves its last call behind, which would otherwise be counted with the check
    // box's.
    calls.clear();
    QWidget *box = CtrlWidget(panel, SETTING_XDATA);
    // Without a position the click would go to the widget's centre, which may lie beyond the box
    // and its label, where a check box ignores it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));  // on the box itself
    EXPECT_EQ(calls, (std::vector<Call>{{"chkXdata", panel, SETTING_XDATA, EVENT_COMMIT}}));

    // Rows count from 0, so the last is MAX_COLUMNS - 1 steps below row 0; with ten rows, that is
    // nine steps.
    const int lastRowColour = SETTING_ROW0_COLOR - SETTING_ROW_STEP * (MAX_COLUMNS - 1);
    // The cast gives both values the same type, which the braced list needs.
    for (int id : {int(SETTING_ROW0_COLOR), lastRowColour}) {
        calls.clear();
        // Set up before the click, because the colour dialog is modal and the click doesn't return
        // until it is closed. Accepting it unchanged must still give one commit.
        WhenModal answer([](QWidget *modal) { static_cast<QDialog *>(modal)->accept(); });
        QTest::mouseClick(CtrlWidget(panel, id), Qt::LeftButton);
        EXPECT_EQ(calls, (std::vector<Call>{{"colorNum", panel, id, EVENT_COMMIT}}));
    }
}

}  // namespace
