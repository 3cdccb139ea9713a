// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit through its C face, on a small panel file of the test's own with
// recording callbacks: values and events of each control kind, the close box,
// Escape and Return, bad handles, texts, and the two dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "graph_control.h"
#include "graph_trace.h"
#include "toolkit.h"
#include "toolkit_p.h"
#include "toolkit_qt.h"
#include "modal_dialogs.h"

namespace {

// Drives the toolkit's C functions against two small panels and checks return values, recorded
// callbacks and the widgets behind the handles. The fixture writes kPanels to a temporary file,
// loads both panels from it with kTable in force, and empties the log. The callbacks append to the
// one global log, so a test clears it just before the action it judges and then compares the whole
// log or the commits alone. Where a call opens a dialog, a WhenModal is set up first, because the
// call returns only once the dialog is answered. The path and start-up tests at the end use no
// panel.
struct Call {
    // An event of the panel itself has control 0. The value is INT_MIN where there is none to
    // read, as for a button.
    int panel, control, event, value;  // value: the control's value as the callback saw it
    bool operator==(const Call &) const = default;
};
// The callbacks are plain C function pointers without a fixture to write to, so the log is global
// and SetUp has to empty it for each test.
std::vector<Call> calls;
std::function<void(int panel, int control, int event)> alsoOnControl;  /* a test's own doings, when set */

int onControl(int panel, int control, int event, void *, int, int)
{
    // GetCtrlVal's result is ignored on purpose: a control without a value, such as a button,
    // leaves INT_MIN in place, and the tests expect exactly that in the log.
    int value = INT_MIN;
    GetCtrlVal(panel, control, &value);
    calls.push_back({panel, control, event, value});
    // The hook runs after the value is read and logged, so it may discard the panel without
    // spoiling the record.
    if (alsoOnControl) alsoOnControl(panel, control, event);
    return 0;
}

int onPanel(int panel, int event, void *, int, int)
{
    calls.push_back({panel, 0, event, INT_MIN});
    return 0;
}

// The names match the "callback" strings in kPanels. A control's function stands in the second
// place, a panel's in the third, and a row of nulls ends the table.
const CallbackEntry kTable[] = {
    {"onControl", onControl, nullptr, nullptr},
    {"onPanel", nullptr, onPanel, nullptr},
    {nullptr, nullptr, nullptr, nullptr},
};

// These three enums repeat the "resource" and "id" numbers in kPanels; a change in one place needs
// the same change in the other.
enum { FORM = 1, MAIN = 2 };
enum { BOX = 2, RING = 3, COLOUR = 4, OK = 5, OTHER = 6, LABEL = 7, GRAPH = 8 };
enum { MAIN_GRAPH_ID = 2, MAIN_STATUS_ID = 3 };

// The ring's values (10, 20, 30) are all different from its indexes (0, 1, 2), so a mix-up of the
// two shows. The first item is current after loading, and "defaultButton" 5 is the OK button.
const char kPanels[] = R"({"panels": [
  {"resource": 1, "title": "Form", "callback": "onPanel", "dialog": true, "defaultButton": 5,
   "controls": [
    {"id": 2, "kind": "checkbox", "text": "Box", "callback": "onControl", "row": 0},
    {"id": 3, "kind": "ring", "callback": "onControl", "row": 1,
     "items": [{"text": "ten", "value": 10}, {"text": "twenty", "value": 20}, {"text": "thirty", "value": 30}]},
    {"id": 4, "kind": "color", "callback": "onControl", "row": 2},
    {"id": 5, "kind": "button", "text": "OK", "callback": "onControl", "row": 3},
    {"id": 6, "kind": "button", "text": "Other", "callback": "onControl", "row": 3, "col": 1},
    {"id": 7, "kind": "label", "text": "Label", "row": 4},
    {"id": 8, "kind": "graph", "row": 5, "colspan": 2}]},
  {"resource": 2, "title": "Main", "callback": "onPanel", "size": [300, 200],
   "controls": [{"id": 2, "kind": "graph", "text": "Nothing yet"}, {"id": 3, "kind": "status", "text": "Ready"}]}]})";

class ToolkitTest : public testing::Test {
protected:
    void SetUp() override
    {
        QFile file(dir.filePath("test.uir"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kPanels);
        // Closing flushes the text to disk; LoadPanel opens the file by its name and would
        // otherwise find it empty or cut.
        file.close();
        // The test's table is in force only while the panels load. Their callbacks still arrive
        // after the old table is back, so the names are bound during loading. The old table is
        // restored before the assertions, so a failed load does not leave the test's table behind.
        previousTable = SetCallbackTable(kTable);
        form = LoadPanel(0, QFile::encodeName(file.fileName()).constData(), FORM);
        main = LoadPanel(0, QFile::encodeName(file.fileName()).constData(), MAIN);
        SetCallbackTable(previousTable);
        ASSERT_GT(form, 0);
        ASSERT_GT(main, 0);
        // Anything raised while loading is dropped, so a test may expect an empty log at its
        // start.
        calls.clear();
    }

    // The hook goes first: it may hold references to locals of a test body that has already ended,
    // and discarding a panel could still raise events. The results of DiscardPanel are ignored,
    // since some tests have discarded the form themselves.
    void TearDown() override
    {
        alsoOnControl = nullptr;
        DiscardPanel(form);
        DiscardPanel(main);
    }

    /* Shows the form as the active window, so that keys and focus behave. */
    void showForm()
    {
        DisplayPanel(form);
        PanelWidget(form)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(PanelWidget(form)));
        // Showing and activating the window can move the focus and so raise events; a test that
        // calls this starts with an empty log.
        calls.clear();
    }

    // A click or a key may also move the focus, so tests of user actions compare the commits
    // alone, in the order they came.
    std::vector<Call> commits() const
    {
        std::vector<Call> out;
        for (const Call &c : calls)
            if (c.event == EVENT_COMMIT)
                out.push_back(c);
        return out;
    }

    // Reads a control of the form. A refused read fails the test but does not stop it, and gives
    // INT_MIN.
    int value(int control) const
    {
        int v = INT_MIN;
        EXPECT_EQ(GetCtrlVal(form, control, &v), 0);
        return v;
    }

    // Lives as long as the fixture, so a test can load a further panel from the same file or put
    // files of its own beside it.
    QTemporaryDir dir;
    const CallbackEntry *previousTable = nullptr;
    int form = 0, main = 0;
};

/* ---- values ---- */

TEST_F(ToolkitTest, RingValueIsTheItemsValueAndIndexItsPlace)
{
    ASSERT_EQ(SetCtrlVal(form, RING, 20), 0);
    // Starts at a number that is no index, so a call that reports success without writing is
    // noticed.
    int index = -1;
    EXPECT_EQ(GetCtrlAttribute(form, RING, ATTR_RING_INDEX, &index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(value(RING), 20);

    ASSERT_EQ(SetCtrlAttribute(form, RING, ATTR_RING_INDEX, 2), 0);
    EXPECT_EQ(value(RING), 30);

    EXPECT_LT(SetCtrlVal(form, RING, 2), 0) << "2 is an index, not a value of this ring";
    // Three items have the indexes 0 to 2, so 3 is the first one past the end.
    EXPECT_LT(SetCtrlAttribute(form, RING, ATTR_RING_INDEX, 3), 0);
    EXPECT_EQ(value(RING), 30) << "a refused value changes nothing";
    EXPECT_TRUE(calls.empty()) << "setting a value raises no event";
}

TEST_F(ToolkitTest, ValuesSetInCodeRaiseNoEvent)
{
    EXPECT_EQ(SetCtrlVal(form, BOX, 1), 0);
    EXPECT_EQ(SetCtrlVal(form, COLOUR, 0x00ABCDEF), 0);
    EXPECT_EQ(value(BOX), 1);
    EXPECT_EQ(value(COLOUR), 0xABCDEF);
    // The box is set back as well, so that a change in either direction is shown to be silent.
    EXPECT_EQ(SetCtrlVal(form, BOX, 0), 0);
    EXPECT_EQ(value(BOX), 0);
    EXPECT_TRUE(calls.empty());
}

/* ---- user actions ---- */

TEST_F(ToolkitTest, ClickOnTheCheckBoxCommitsTheNewValue)
{
    showForm();
    QWidget *box = CtrlWidget(form, BOX);
    // A check box takes clicks only on its indicator and text, and the layout may make the widget
    // wider than both. The centre could therefore miss; a point 8 pixels from the left edge lies
    // on the indicator.
    const QPoint onTheBox(8, box->height() / 2);
    QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
    EXPECT_EQ(commits(), (std::vector<Call>{{form, BOX, EVENT_COMMIT, 1}}));
    QTest::mouseClick(box, Qt::LeftButton, {}, onTheBox);
    // The log still holds the first click's commit, so only the last entry is compared.
    EXPECT_EQ(commits().back(), (Call{form, BOX, EVENT_COMMIT, 0}));
}

TEST_F(ToolkitTest, RingItemChosenByKeyCommitsItsValue)
{
    showForm();
    CtrlWidget(form, RING)->setFocus();
    // The ring starts at "ten"; one step down reaches "twenty", and the commit must carry that
    // item's value 20, not its index 1.
    QTest::keyClick(CtrlWidget(form, RING), Qt::Key_Down);
    EXPECT_EQ(commits(), (std::vector<Call>{{form, RING, EVENT_COMMIT, 20}}));
}

TEST_F(ToolkitTest, FocusMovesRaiseGotAndLostFocus)
{
    showForm();
    // The focus is put on a known button first, so that the first event in the log below is that
    // button losing it.
    CtrlWidget(form, OTHER)->setFocus();
    calls.clear();
    CtrlWidget(form, BOX)->setFocus();
    CtrlWidget(form, RING)->setFocus();
    // Each move gives the loss before the gain. The values are those at the time of the event:
    // none for the button, 0 for the unchecked box, 10 for the ring's first item.
    EXPECT_EQ(calls, (std::vector<Call>{{form, OTHER, EVENT_LOST_FOCUS, INT_MIN},
                                        {form, BOX, EVENT_GOT_FOCUS, 0},
                                        {form, BOX, EVENT_LOST_FOCUS, 0},
                                        {form, RING, EVENT_GOT_FOCUS, 10}}));
}

TEST_F(ToolkitTest, TabReachesTheCheckBoxAndTheRing)
{
    showForm();
    CtrlWidget(form, OTHER)->setFocus();
    std::vector<QWidget *> reached;
    // The form has seven controls, so eight steps are enough to go round all of them once. The
    // order in which they are reached is left open.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_NE(std::find(reached.begin(), reached.end(), CtrlWidget(form, BOX)), reached.end());
    EXPECT_NE(std::find(reached.begin(), reached.end(), CtrlWidget(form, RING)), reached.end());
}

// One way to answer the colour dialog, with the commits and the control's value that must follow
// from it.
struct ColourCase {
    const char *what;
    bool accept;
    std::vector<Call> commits;
    int valueAfter;
};

TEST_F(ToolkitTest, ColourControlCommitsOnlyAChosenColour)
{
    const ColourCase cases[] = {
        {"chosen", true, {{0, COLOUR, EVENT_COMMIT, 0x123456}}, 0x123456},
        {"cancelled", false, {}, 0x0000FF},
    };
    showForm();
    for (const ColourCase &c : cases) {
        // Each case starts from the same blue, so a cancelled dialog must leave 0x0000FF whatever
        // the case before it chose.
        SetCtrlVal(form, COLOUR, 0x0000FF);
        calls.clear();
        bool sawDialog = false;
        WhenModal answer([&](QWidget *modal) {
            auto *dialog = qobject_cast<QColorDialog *>(modal);
            sawDialog = dialog != nullptr;
            if (dialog && dialog->currentColor() != QColor(0x0000FF))
                ADD_FAILURE() << "the dialog does not start at the control's colour";
            if (dialog && c.accept)
                dialog->setCurrentColor(QColor(0x123456));
            // Every other case ends in a reject, also when the modal window is not a colour
            // dialog: left open, it would hold the click below for good.
            if (dialog && c.accept)
                dialog->accept();
            else
                static_cast<QDialog *>(modal)->reject();
        });
        QTest::mouseClick(CtrlWidget(form, COLOUR), Qt::LeftButton);
        EXPECT_TRUE(sawDialog) << c.what;
        std::vector<Call> expected = c.commits;
        // The table writes 0 for the panel, since handles are given out at run time; the form's
        // own handle is filled in before comparing.
        for (Call &e : expected)
            e.panel = form;
        EXPECT_EQ(commits(), expected) << c.what;
        EXPECT_EQ(value(COLOUR), c.valueAfter) << c.what;
    }
}

TEST_F(ToolkitTest, DimmingDisablesAnyControlAndUndimmingEnablesIt)
{
    showForm();
    // A label and a graph take part too: dimming must work on controls that have no value.
    for (int id : {BOX, RING, COLOUR, OK, LABEL, GRAPH}) {
        int dimmed = -1;
        ASSERT_EQ(SetCtrlAttribute(form, id, ATTR_DIMMED, 1), 0) << id;
        EXPECT_FALSE(CtrlWidget(form, id)->isEnabled()) << id;
        EXPECT_EQ(GetCtrlAttribute(form, id, ATTR_DIMMED, &dimmed), 0);
        EXPECT_EQ(dimmed, 1) << id;
        ASSERT_EQ(SetCtrlAttribute(form, id, ATTR_DIMMED, 0), 0) << id;
        EXPECT_TRUE(CtrlWidget(form, id)->isEnabled()) << id;
    }
    SetCtrlAttribute(form, BOX, ATTR_DIMMED, 1);
    // The same point commits when the box is enabled, as the click test shows, so an empty log
    // here is due to the dimming and not to a missed click.
    QTest::mouseClick(CtrlWidget(form, BOX), Qt::LeftButton, {}, QPoint(8, CtrlWidget(form, BOX)->height() / 2));
    EXPECT_TRUE(commits().empty()) << "a dimmed control takes no input";
    EXPECT_EQ(value(BOX), 0);
}

/* ---- the window ---- */

TEST_F(ToolkitTest, CloseBoxAsksThePanelCallbackAndLeavesTheWindowShown)
{
    for (int panel : {form, main}) {
        DisplayPanel(panel);
        calls.clear();
        // The recording callback does nothing with the event, so the window must still be there:
        // the close box only asks, and hiding or discarding is left to the callback.
        PanelWidget(panel)->close();
        EXPECT_EQ(calls, (std::vector<Call>{{panel, 0, EVENT_CLOSE, INT_MIN}})) << panel;
        EXPECT_TRUE(PanelWidget(panel)->isVisible()) << panel;
    }
}

TEST_F(ToolkitTest, EscapeOnADialogPanelActsAsTheCloseBox)
{
    showForm();
    // The key goes to a control inside the panel, not to the window, so it must find its way up
    // from the focused child.
    QTest::keyClick(CtrlWidget(form, RING), Qt::Key_Escape);
    EXPECT_EQ(calls, (std::vector<Call>{{form, 0, EVENT_CLOSE, INT_MIN}}));
    EXPECT_TRUE(PanelWidget(form)->isVisible());
}

TEST_F(ToolkitTest, ReturnPressesTheDefaultButton)
{
    showForm();
    // The focus is on a control other than the button, so the commit can only come through the
    // panel's "defaultButton". The box itself must not commit.
    CtrlWidget(form, BOX)->setFocus();
    calls.clear();
    QTest::keyClick(CtrlWidget(form, BOX), Qt::Key_Return);
    EXPECT_EQ(commits(), (std::vector<Call>{{form, OK, EVENT_COMMIT, INT_MIN}}));
}

TEST_F(ToolkitTest, ASecondPanelFirstShownStandsBesideTheFirst)
{
    DisplayPanel(form);  // the form was loaded first
    // The first panel gets a known place before the second is shown, since the second takes its
    // position from it.
    PanelWidget(form)->move(40, 40);
    DisplayPanel(main);
    EXPECT_GT(PanelWidget(main)->x(), PanelWidget(form)->frameGeometry().right());
    EXPECT_EQ(PanelWidget(main)->y(), PanelWidget(form)->y());
}

TEST_F(ToolkitTest, HideAndDiscard)
{
    DisplayPanel(form);
    EXPECT_EQ(HidePanel(form), 0);
    EXPECT_FALSE(PanelWidget(form)->isVisible());
    // A QPointer turns null when its widget is deleted. No callback is running here, so the window
    // must be gone as soon as DiscardPanel returns; the next test has the other case.
    QPointer<QWidget> window = PanelWidget(form);
    EXPECT_EQ(DiscardPanel(form), 0);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(PanelWidget(form), nullptr);
    EXPECT_LT(DisplayPanel(form), 0) << "a discarded handle stays invalid";
    EXPECT_LT(DiscardPanel(form), 0);
}

/* A callback may discard its own panel and then ask something in a modal
 * dialog: the window, whose button is still in its click handler, goes only
 * once the callback has returned, not in the dialog's event loop. */
TEST_F(ToolkitTest, APanelDiscardedInItsCallbackGoesWhenTheCallbackHasReturned)
{
    showForm();
    QPointer<QWidget> window = PanelWidget(form), button = CtrlWidget(form, OTHER);
    bool shownDuringMessage = false;
    alsoOnControl = [&](int panel, int control, int event) {
        // The click may also raise focus events, and the hook sees those too; the panel must be
        // discarded once, on the commit.
        if (control != OTHER || event != EVENT_COMMIT) return;
        DiscardPanel(panel);
        WhenModal answer([&](QWidget *box) {
            QTest::qWait(50);  /* time for a deferred delete to be done, if it were */
            shownDuringMessage = !window.isNull() && !button.isNull();
            QTest::keyClick(box, Qt::Key_Return);
        });
        // This runs an event loop inside the callback, where a deletion that was merely posted
        // could be carried out too early.
        MessagePopup("Discarded", "The window is gone.");
    };
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_TRUE(shownDuringMessage) << "the window was deleted while its callback ran";
    // The handle is dead at once, although the window itself had to outlive the callback.
    EXPECT_EQ(PanelWidget(form), nullptr);
    // The test body runs in no event loop, and deferred deletions are not carried out by ordinary
    // event processing at this level, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the discarded window was never deleted";
    // The handle is used up; TearDown must not take it for a live panel.
    form = 0;
}

/* ---- bad handles and arguments ---- */

TEST_F(ToolkitTest, BadHandlesAndArgumentsGiveNegativeResults)
{
    int v = 0;
    float y[2] = {1, 2};
    // A handle that was valid once, which is a different case from a number that never named a
    // panel.
    const int gone = LoadPanel(0, QFile::encodeName(dir.filePath("test.uir")).constData(), MAIN);
    DiscardPanel(gone);
    // Each case is a function, so nothing is called while the table is built. The other arguments
    // are kept valid, for instance two samples with a count of 2, so that the named fault is the
    // reason for the refusal. The naming cases for plot 1 rely on the graph being empty.
    const std::pair<const char *, std::function<int()>> cases[] = {
        {"panel 0", [] { return DisplayPanel(0); }},
        {"negative panel", [] { return HidePanel(-3); }},
        {"discarded panel", [&] { return SetCtrlVal(gone, 2, 1); }},
        {"no such control", [&] { return SetCtrlVal(form, 99, 1); }},
        {"value of a label", [&] { return GetCtrlVal(form, LABEL, &v); }},
        {"value of a button", [&] { return SetCtrlVal(form, OK, 1); }},
        {"null destination", [&] { return GetCtrlVal(form, BOX, nullptr); }},
        {"unknown attribute", [&] { return SetCtrlAttribute(form, BOX, 12345, 1); }},
        {"ring index of a check box", [&] { return GetCtrlAttribute(form, BOX, ATTR_RING_INDEX, &v); }},
        {"graph title as a number", [&] { return SetCtrlAttribute(form, GRAPH, ATTR_GRAPH_TITLE, 1); }},
        {"graph title on a label", [&] { return SetCtrlAttribute(form, LABEL, ATTR_GRAPH_TITLE, "x"); }},
        {"null title", [&] { return SetCtrlAttribute(form, GRAPH, ATTR_GRAPH_TITLE, nullptr); }},
        {"plot on a ring", [&] { return PlotY(form, RING, y, 2, TYPE_FLOAT, 1, 12, 0, 1, 0); }},
        {"samples of no known type", [&] { return PlotY(form, GRAPH, y, 2, 5, 1, 12, 0, 1, 0); }},
        {"negative count", [&] { return PlotY(form, GRAPH, y, -1, TYPE_FLOAT, 1, 12, 0, 1, 0); }},
        {"null samples", [&] { return PlotY(form, GRAPH, nullptr, 2, TYPE_FLOAT, 1, 12, 0, 1, 0); }},
        {"plot style 10", [&] { return PlotY(form, GRAPH, y, 2, TYPE_FLOAT, 10, 12, 0, 1, 0); }},
        {"point style -1", [&] { return PlotXY(form, GRAPH, y, y, 2, TYPE_FLOAT, TYPE_FLOAT, 1, -1, 0, 1, 0); }},
        {"x missing", [&] { return PlotXY(form, GRAPH, nullptr, y, 2, TYPE_FLOAT, TYPE_FLOAT, 1, 12, 0, 1, 0); }},
        {"x of no known type", [&] { return PlotXY(form, GRAPH, y, y, 2, 5, TYPE_FLOAT, 1, 12, 0, 1, 0); }},
        {"one plot handle", [&] { return DeleteGraphPlot(form, GRAPH, 1, 1); }},
        {"delete on a discarded panel", [&] { return DeleteGraphPlot(gone, 2, ALL_PLOTS, 1); }},
        {"text of a check box", [&] { return SetCtrlVal(form, BOX, "x"); }},
        {"null text", [&] { return SetCtrlVal(form, LABEL, static_cast<const char *>(nullptr)); }},
        {"title of a discarded panel", [&] { return SetPanelAttribute(gone, ATTR_TITLE, "x"); }},
        {"unknown panel attribute", [&] { return SetPanelAttribute(form, 12345, "x"); }},
        {"null panel title", [&] { return SetPanelAttribute(form, ATTR_TITLE, nullptr); }},
        {"name of no plot", [&] { return SetPlotAttribute(form, GRAPH, 1, ATTR_PLOT_LG_TEXT, "x"); }},
        {"name of plot 0", [&] { return SetPlotAttribute(form, GRAPH, 0, ATTR_PLOT_LG_TEXT, "x"); }},
        {"plot name on a ring", [&] { return SetPlotAttribute(form, RING, 1, ATTR_PLOT_LG_TEXT, "x"); }},
        {"unknown plot attribute", [&] { return SetPlotAttribute(form, GRAPH, 1, 12345, "x"); }},
    };
    for (const auto &[what, call] : cases)
        EXPECT_LT(call(), 0) << what;
    EXPECT_EQ(GraphWidget(form, GRAPH)->traceCount(), 0) << "no refused plot was drawn";
}

/* ---- the graph and texts ---- */

TEST_F(ToolkitTest, PlotsReachTheGraphAndGoAllTogether)
{
    const float x[3] = {1, 2, 3}, y[3] = {4, 5, 6};
    EXPECT_GT(PlotY(form, GRAPH, y, 3, TYPE_FLOAT, 2, 5, 1, 1, 0x11223344), 0);
    EXPECT_GT(PlotXY(form, GRAPH, x, y, 3, TYPE_FLOAT, TYPE_FLOAT, 0, 12, 4, 1, 0xFF0000), 0);
    // Null samples are accepted with a count of 0, while null with a count of 2 is refused in the
    // table of bad arguments above.
    EXPECT_GT(PlotY(form, GRAPH, nullptr, 0, TYPE_FLOAT, 1, 12, 0, 1, 0), 0) << "an empty trace is a trace";
    GraphControl *graph = GraphWidget(form, GRAPH);
    ASSERT_EQ(graph->traceCount(), 3);
    const TraceInfo first = graph->traceInfo(0), second = graph->traceInfo(1);
    // The numbers are those passed to the first PlotY in order: plot style 2, point style 5, line
    // style 1 and three samples.
    EXPECT_EQ((std::vector<int>{first.plotStyle, first.pointStyle, first.lineStyle, first.count}),
              (std::vector<int>{2, 5, 1, 3}));
    // The top byte of the colour is dropped: 0x11223344 is drawn as 0x223344.
    EXPECT_EQ(first.rgb, 0x223344u);
    EXPECT_FALSE(first.hasX);
    EXPECT_TRUE(second.hasX);
    EXPECT_EQ(graph->traceInfo(2).count, 0);
    EXPECT_EQ(DeleteGraphPlot(form, GRAPH, ALL_PLOTS, 1), 0);
    EXPECT_EQ(graph->traceCount(), 0);
}

/* Floats are widened, doubles kept as they are: a time stamp in hundredths of
 * a second survives, and both types mix in one PlotXY. */
TEST_F(ToolkitTest, PlotsKeepDoublesAndWidenFloats)
{
    // Near 1.7e9 neighbouring floats lie 128 apart, so both stamps would become the same number if
    // they passed through a float. The comparisons below are therefore exact, not approximate.
    const double stamps[2] = {1700000000.01, 1700000000.02};
    const float levels[2] = {0.1f, 2.5f};
    ASSERT_GT(PlotXY(form, GRAPH, stamps, levels, 2, TYPE_DOUBLE, TYPE_FLOAT, 2, 12, 0, 1, 0), 0);
    ASSERT_GT(PlotY(form, GRAPH, stamps, 2, TYPE_DOUBLE, 2, 12, 0, 1, 0), 0);
    GraphControl *graph = GraphWidget(form, GRAPH);
    const auto *xy = static_cast<const graph::TracePlottable *>(graph->tracePlottable(0));
    const auto *y = static_cast<const graph::TracePlottable *>(graph->tracePlottable(1));
    EXPECT_EQ(xy->key(1), 1700000000.02);
    // The float nearest to 0.1 is not the double 0.1; widening must keep the float's own value.
    EXPECT_EQ(xy->value(0), double(0.1f));
    EXPECT_EQ(y->value(0), 1700000000.01);
    // PlotY is given no x, so a sample's key is its index: the second sample stands at 1.
    EXPECT_EQ(y->key(1), 1.0);
}

TEST_F(ToolkitTest, TitlesTextsAndPlotNamesReachTheirWidgets)
{
    EXPECT_EQ(SetPanelAttribute(main, ATTR_TITLE, "data.dat - Main"), 0);
    EXPECT_EQ(PanelWidget(main)->windowTitle(), "data.dat - Main");
    // A lone 0xE9 is not valid UTF-8, so the text is read as Latin-1, where that byte is an e with
    // an acute accent.
    EXPECT_EQ(SetCtrlVal(form, LABEL, "caf\xe9"), 0);
    EXPECT_EQ(static_cast<QLabel *>(CtrlWidget(form, LABEL))->text(), QString::fromUtf8("caf\xc3\xa9"));

    const float y[2] = {1, 2};
    const int plot = PlotY(form, GRAPH, y, 2, TYPE_FLOAT, 1, 12, 0, 1, 0);
    ASSERT_GT(plot, 0);
    // Plot handles count from 1 and traces from 0, so the graph's first plot has handle 1 and is
    // trace 0.
    EXPECT_EQ(GraphWidget(form, GRAPH)->traceName(plot - 1), "Trace 1") << "until it is named";
    EXPECT_EQ(SetPlotAttribute(form, GRAPH, plot, ATTR_PLOT_LG_TEXT, "Trace 2: max"), 0);
    EXPECT_EQ(GraphWidget(form, GRAPH)->traceName(plot - 1), "Trace 2: max");
}

/* The main window's status line: under the graph, its message's points (one
 * a line) joined, and the graph's cursor place on the right.  How a long
 * message shows is in status_line_test.cpp. */
TEST_F(ToolkitTest, TheStatusLineShowsItsTextAndWhereTheMouseIsOnTheGraph)
{
    auto *line = static_cast<StatusLine *>(CtrlWidget(main, MAIN_STATUS_ID));
    auto *window = qobject_cast<QMainWindow *>(PanelWidget(main));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->statusBar()->isAncestorOf(line));
    EXPECT_EQ(line->message(), "Ready");
    EXPECT_TRUE(GraphWidget(main, MAIN_GRAPH_ID)->hintShown());

    EXPECT_EQ(SetCtrlVal(main, MAIN_STATUS_ID, "data.dat: 3 rows x 2 columns\nthe first row is a heading"), 0);
    EXPECT_EQ(line->points(), (QStringList{"data.dat: 3 rows x 2 columns", "the first row is a heading"}));
    EXPECT_EQ(line->wholeText(), "data.dat: 3 rows x 2 columns; the first row is a heading");

    // The text is set on the graph and read from the status line, which shows that loading the
    // panel has connected the two.
    GraphWidget(main, MAIN_GRAPH_ID)->setCursorText("x = 1   y = 2");
    EXPECT_EQ(line->cursorText(), "x = 1   y = 2");
    GraphWidget(main, MAIN_GRAPH_ID)->setCursorText("");
    EXPECT_EQ(line->cursorText(), "");
}

/* The program's suggestions are a part of the status line of their own:
 * after the message's points, kept when the message changes, gone when set
 * empty.  Only a status line takes them. */
TEST_F(ToolkitTest, TheStatusLinesSuggestionsFollowItsMessageAndOutliveIt)
{
    auto *line = static_cast<StatusLine *>(CtrlWidget(main, MAIN_STATUS_ID));
    EXPECT_EQ(SetCtrlVal(main, MAIN_STATUS_ID, "data.dat: 3 rows x 2 columns"), 0);
    EXPECT_EQ(SetCtrlAttribute(main, MAIN_STATUS_ID, ATTR_STATUS_SUGGESTIONS, "try the time axis\ntry a log axis"), 0);
    EXPECT_EQ(line->points(), (QStringList{"data.dat: 3 rows x 2 columns", "try the time axis", "try a log axis"}));
    EXPECT_EQ(SetCtrlVal(main, MAIN_STATUS_ID, "Cannot open gone.dat: No such file or directory"), 0);
    EXPECT_EQ(line->wholeText(), "Cannot open gone.dat: No such file or directory; try the time axis; try a log axis");
    EXPECT_EQ(SetCtrlAttribute(main, MAIN_STATUS_ID, ATTR_STATUS_SUGGESTIONS, ""), 0);
    EXPECT_EQ(line->points(), QStringList{"Cannot open gone.dat: No such file or directory"});

    // Null is not a way to clear the suggestions, as the empty text is: it is a bad argument. The
    // two calls after it pass a valid text with an attribute that the control's kind does not
    // have, which gives a different error.
    EXPECT_EQ(SetCtrlAttribute(main, MAIN_STATUS_ID, ATTR_STATUS_SUGGESTIONS, nullptr), ERR_BAD_ARGUMENT);
    EXPECT_EQ(SetCtrlAttribute(main, MAIN_GRAPH_ID, ATTR_STATUS_SUGGESTIONS, "no"), ERR_BAD_ATTRIBUTE);
    EXPECT_EQ(SetCtrlAttribute(main, MAIN_STATUS_ID, ATTR_GRAPH_TITLE, "no"), ERR_BAD_ATTRIBUTE);
}

// A text as a C caller passes it, in either encoding, and what the graph must show for it.
struct TextCase {
    const char *bytes;
    const char *shown;  // UTF-8
};

// The first two rows would change if the text were taken as markup. The fallback is for the text
// as a whole: in "ab\xc3" the last byte opens a two-byte sequence that never ends, so all three
// bytes are read as Latin-1 and 0xC3 becomes U+00C3, which is C3 83 in UTF-8. The empty row comes
// after others, so it also shows that an empty text replaces the one before.
const TextCase kTexts[] = {
    {"<b>x</b>", "<b>x</b>"},
    {"&amp; done", "&amp; done"},
    {"caf\xc3\xa9 \xce\xbcV", "caf\xc3\xa9 \xce\xbcV"},   // valid UTF-8
    {"caf\xe9 \xb5V", "caf\xc3\xa9 \xc2\xb5V"},            // Latin-1
    {"ab\xc3", "ab\xc3\x83"},                            // a cut UTF-8 sequence is Latin-1 too
    {"", ""},
};

TEST_F(ToolkitTest, GraphTextsArePlainAndFallBackToLatin1)
{
    GraphControl *graph = GraphWidget(form, GRAPH);
    for (const TextCase &t : kTexts) {
        const QString shown = QString::fromUtf8(t.shown);
        ASSERT_EQ(SetCtrlAttribute(form, GRAPH, ATTR_GRAPH_TITLE, t.bytes), 0);
        ASSERT_EQ(SetCtrlAttribute(form, GRAPH, ATTR_X_AXIS_NAME, t.bytes), 0);
        ASSERT_EQ(SetCtrlAttribute(form, GRAPH, ATTR_Y_AXIS_NAME, t.bytes), 0);
        EXPECT_EQ(graph->titleText(), shown) << t.shown;
        EXPECT_EQ(graph->xAxisName(), shown) << t.shown;
        EXPECT_EQ(graph->yAxisName(), shown) << t.shown;
    }
}

/* ---- dialogs ---- */

TEST_F(ToolkitTest, MessagePopupShowsPlainDecodedTexts)
{
    QString title, text;
    // Starts at a format other than the one expected, so PlainText below must have been read from
    // the box.
    Qt::TextFormat format = Qt::AutoText;
    WhenModal answer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
        }
        // Stands outside the check of the type, so that a dialog of another kind is closed too and
        // the test fails instead of hanging.
        static_cast<QDialog *>(modal)->reject();
    });
    EXPECT_EQ(MessagePopup("Caf\xe9", "<i>Memory</i> not allocated!"), 0);
    EXPECT_EQ(title, QString::fromUtf8("Caf\xc3\xa9"));
    EXPECT_EQ(text, "<i>Memory</i> not allocated!");
    EXPECT_EQ(format, Qt::PlainText);
}

TEST_F(ToolkitTest, AboutPopupShowsTheTextAsPlainParagraphsUnderTheName)
{
    QString text;
    WhenModal answer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            text = box->text();
        static_cast<QDialog *>(modal)->reject();
    });
    EXPECT_EQ(AboutPopup("Draws <b>graphs</b>\nof data.\n\nCaf\xe9 & more."), 0);
    const QString name = QString("<h3>%1 %2</h3>").arg(programIdentity().title, programIdentity().version);
    // A blank line in the text starts a new paragraph and a single line end becomes a break.
    // Markup characters are escaped, because the box's text is itself markup, with the name as a
    // heading.
    const QString paragraphs = QString::fromUtf8("<p>Draws &lt;b&gt;graphs&lt;/b&gt;<br>of data.</p>"
                                                 "<p>Caf\xc3\xa9 &amp; more.</p>");
    EXPECT_EQ(text, name + paragraphs + "<p>Running on Qt " + qVersion() + "</p>");
}

TEST_F(ToolkitTest, FileSelectPopupGivesTheChosenPath)
{
    const QString chosen = dir.filePath("run 1.dat");
    // Creates an empty file, so that the path typed into the dialog names one that exists. Its
    // name has a blank in it, which must come back unchanged.
    QFile(chosen).open(QIODevice::WriteOnly);
    QStringList filters;
    QString title;
    WhenModal answer([&](QWidget *modal) {
        title = modal->windowTitle();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal))
            filters = dialog->nameFilters();
        typePathIntoFileDialog(modal, chosen.toStdString());
    });
    char path[MAX_PATHNAME_LEN];
    const QByteArray start = QFile::encodeName(dir.path());
    // The result is 1 for a chosen file and 0 for a cancelled dialog, as the next test shows.
    EXPECT_EQ(FileSelectPopup(start.constData(), "*.dat", "*.dat", "Open Data File", BUTTON_LOAD, 0, 0, 1, 0,
                              path),
              1);
    EXPECT_STREQ(path, QFile::encodeName(chosen).constData());
    EXPECT_EQ(title, "Open Data File");
    // The pattern "*.dat" is given a readable name, and a filter for all files is added to it.
    EXPECT_EQ(filters, (QStringList{"Data files (*.dat)", "All files (*)"}));
}

TEST_F(ToolkitTest, FileSelectPopupCancelledGivesZeroAndLeavesTheBuffer)
{
    WhenModal answer([](QWidget *modal) { static_cast<QDialog *>(modal)->reject(); });
    char path[MAX_PATHNAME_LEN];
    // A known text in the buffer shows whether a cancelled dialog writes to it, even just a
    // closing NUL.
    std::strcpy(path, "untouched");
    EXPECT_EQ(FileSelectPopup("", "*.dat", "*.dat", "Open Data File", BUTTON_LOAD, 0, 0, 1, 0, path), 0);
    EXPECT_STREQ(path, "untouched");
}

TEST(ToolkitPathTest, APathIsCopiedOnlyWhenItAndItsNulFit)
{
    // The lengths are without the closing NUL, so MAX_PATHNAME_LEN - 1 is the longest path that
    // fits and MAX_PATHNAME_LEN is too long by one byte.
    const struct {
        int length;
        int result;
    } cases[] = {{0, 0}, {MAX_PATHNAME_LEN - 1, 0}, {MAX_PATHNAME_LEN, ERR_NO_FIT}, {5000, ERR_NO_FIT}};
    for (const auto &c : cases) {
        // The 16 bytes past the stated size are a guard zone: a write beyond the limit changes a
        // '#' there and lowers the count at the end of the loop.
        std::vector<char> buffer(MAX_PATHNAME_LEN + 16, '#');
        // The slash counts as one character, so it is followed by length - 1 letters. Length 0 has
        // no such path and uses an empty string instead.
        const QString path = "/" + QString(c.length > 0 ? c.length - 1 : 0, 'a');
        const QString used = c.length == 0 ? QString() : path;
        EXPECT_EQ(copyPathOut(used, buffer.data(), MAX_PATHNAME_LEN), c.result) << c.length;
        if (c.result == 0)
            EXPECT_EQ(std::string(buffer.data()), used.toStdString()) << c.length;
        else
            EXPECT_EQ(buffer[0], '#') << "nothing is written when it does not fit";
        EXPECT_EQ(std::count(buffer.begin() + MAX_PATHNAME_LEN, buffer.end(), '#'), 16)
            << "no byte past the buffer";
    }
}

/* ---- start-up ---- */

TEST(ToolkitStartTest, AnUnreachableDisplayEndsWithOneLineAndStatus255)
{
    // The start is tried in a process of its own, because a failure ends the program. The test
    // program may itself run offscreen, and the child would inherit that, so the platform is set
    // here. The display number has no server behind it, and the Wayland variable is removed so
    // that no other display is offered.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("DISPLAY", ":4242");
    env.remove("WAYLAND_DISPLAY");
    QProcess viewer;
    viewer.setProcessEnvironment(env);
    viewer.start(LUMETRA2_EXE, {});
    ASSERT_TRUE(viewer.waitForFinished(15000));
    const QString errors = QString::fromLocal8Bit(viewer.readAllStandardError());
    EXPECT_EQ(viewer.exitCode(), 255);
    EXPECT_TRUE(errors.startsWith("lumetra2: cannot open a window: ")) << errors.toStdString();
    EXPECT_TRUE(errors.contains("display")) << errors.toStdString();
    // One line end means one message: further lines of Qt's own about the failed platform must not
    // reach the user.
    EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
}

}  // namespace
