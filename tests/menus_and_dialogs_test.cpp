// SPDX-License-Identifier: GPL-3.0-or-later
// Every menu and the dialogs they open, as a user reaches them: the graph's
// context menu opened by a right click, the menu key and Shift+F10, the File
// and Help menus opened by Alt and a letter or by a click on the menu bar;
// each item chosen with the keys and with the mouse, and each dialog answered
// every way (OK, Return, Escape, Cancel, the close box, something wrong and
// then OK).  The menus are walked by their items' places, so an item added
// later is chosen too.  A menu or dialog freed while its own event handling is
// on the stack shows here as a crash or, under scripts/valgrind-check.sh, as
// an invalid read or write.
#include <gtest/gtest.h>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <string>

#include "menu_items.h"
#include "settle.h"
#include "store_filler.h"
#include "viewer_fixture.h"

namespace {

QMenu *openPopup() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

/* The items of a menu a user can choose, in their order. */
QList<QAction *> choosable(const QMenu *menu)
{
    QList<QAction *> items;
    for (QAction *action : menu->actions())
        if (!action->isSeparator() && action->isVisible() && action->isEnabled()) items << action;
    return items;
}

/* Down until the item is the active one (wrapping round), then Return. */
void chooseByKeys(QMenu *menu, QAction *item)
{
    for (int presses = 0; menu->activeAction() != item && presses <= menu->actions().size(); ++presses)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_EQ(menu->activeAction(), item) << "Down never reached " << item->text().toStdString();
    QTest::keyClick(menu, Qt::Key_Return);
}

void chooseByMouse(QMenu *menu, QAction *item)
{
    const QPoint at = menu->actionGeometry(item).center();
    QTest::mouseMove(menu, at);
    QTest::mouseClick(menu, Qt::LeftButton, {}, at);
}

struct Chooser {
    const char *how;
    void (*choose)(QMenu *, QAction *);
};
const Chooser kChoosers[] = {{"by keys", chooseByKeys}, {"by mouse", chooseByMouse}};

/* The ways to end a dialog; each presses or clicks what a user would. */
QPushButton *button(QWidget *dialog, QDialogButtonBox::StandardButton which)
{
    for (auto *box : dialog->findChildren<QDialogButtonBox *>())
        if (QPushButton *b = box->button(which)) return b;
    return nullptr;
}

void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }
QWidget *focusIn(QWidget *dialog) { return dialog->focusWidget() ? dialog->focusWidget() : dialog; }
void pressEscape(QWidget *dialog) { QTest::keyClick(focusIn(dialog), Qt::Key_Escape); }
void pressReturn(QWidget *dialog) { QTest::keyClick(focusIn(dialog), Qt::Key_Return); }
void closeBox(QWidget *dialog) { dialog->windowHandle()->close(); }  /* what the window manager sends */
void clickOk(QWidget *dialog)
{
    QPushButton *ok = button(dialog, QDialogButtonBox::Ok);
    ok = ok ? ok : button(dialog, QDialogButtonBox::Open);
    ASSERT_NE(ok, nullptr) << "no OK button";
    click(ok);
}
void clickCancel(QWidget *dialog)
{
    QPushButton *cancel = button(dialog, QDialogButtonBox::Cancel);
    ASSERT_NE(cancel, nullptr) << "no Cancel button";
    click(cancel);
}

/* Types into a line edit as a user does: all of it selected, then the text. */
void typeInto(QLineEdit *field, const QString &text)
{
    ASSERT_NE(field, nullptr);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

class MenusTest : public ViewerTest {
protected:
    void SetUp() override
    {
        ViewerTest::SetUp();
        main = PanelWidget(panelHandle);
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        fillStore(2, 50, [](int c, int r) { return (c + 1) * r; });
        Refresh_Graph_all();
        settle();
    }

    void TearDown() override
    {
        closeWhatIsOpen();
        ViewerTest::TearDown();
    }

public:  /* for the tables of cases */
    /* Menus, dialogs and windows other than the main window, closed as a
     * user closes them: Escape. */
    void closeWhatIsOpen()
    {
        for (int tries = 0; tries < 5; ++tries) {
            QWidget *open = QApplication::activePopupWidget();
            if (!open) open = QApplication::activeModalWidget();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (!open && w->isVisible() && w != main) open = w;
            if (!open) return;
            QTest::keyClick(open, Qt::Key_Escape);
            settle();
        }
        ADD_FAILURE() << "a window would not close";
    }

    QWidget *main = nullptr;
};

/* ---- the graph's context menu ---- */

struct Opener {
    const char *how;
    void (*open)(GraphControl *);
};
const Opener kOpeners[] = {
    {"right click", [](GraphControl *g) { QTest::mouseClick(g, Qt::RightButton, {}, g->axisRect()->rect().center()); }},
    {"menu key", [](GraphControl *g) { QTest::keyClick(g, Qt::Key_Menu); }},
    {"Shift+F10", [](GraphControl *g) { QTest::keyClick(g, Qt::Key_F10, Qt::ShiftModifier); }},
};

class ContextMenuTest : public MenusTest {
public:
    QMenu *openMenu(const Opener &opener)
    {
        graph()->setFocus();
        opener.open(graph());
        QMenu *menu = openPopup();
        EXPECT_NE(menu, nullptr) << opener.how << " opened no menu";
        return menu;
    }
};

/* Every item, from every way of opening the menu, by keys and by mouse; a
 * dialog an item opens is answered with Escape.  A switch shows the other
 * tick the next time the menu opens. */
TEST_F(ContextMenuTest, EveryItemIsChosenFromEveryOpeningByKeysAndByMouse)
{
    const int count = int(choosable(openMenu(kOpeners[0])).size());
    closeWhatIsOpen();
    ASSERT_GE(count, 7);
    for (int index = 0; index < count; ++index) {
        for (const Opener &opener : kOpeners) {
            for (const Chooser &chooser : kChoosers) {
                QMenu *menu = openMenu(opener);
                ASSERT_NE(menu, nullptr);
                QAction *item = choosable(menu).value(index);
                ASSERT_NE(item, nullptr);
                const std::string name = item->text().remove('&').toStdString();
                SCOPED_TRACE(name + ", " + opener.how + ", " + chooser.how);
                const bool checkable = item->isCheckable(), wasChecked = item->isChecked();
                WhenModal answer(pressEscape, WhenModal::Each);
                chooser.choose(menu, item);
                settle();
                EXPECT_EQ(openPopup(), nullptr) << "the menu is still open";
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog is still open";
                if (!checkable) continue;
                QMenu *again = openMenu(opener);
                ASSERT_NE(again, nullptr);
                EXPECT_NE(choosable(again).value(index)->isChecked(), wasChecked) << "the switch did not switch";
                closeWhatIsOpen();
            }
        }
    }
}

/* Axis ranges..., from each opening and by keys and by mouse, answered every
 * way: what was typed becomes the ranges only when the dialog was accepted. */
TEST_F(ContextMenuTest, AxisRangesDialogIsAnsweredEveryWay)
{
    struct Answer {
        const char *how;
        std::function<void(QWidget *)> answer;
        bool taken;
    };
    const Answer answers[] = {
        {"OK", clickOk, true},
        {"Return", pressReturn, true},
        {"Escape", pressEscape, false},
        {"Cancel", clickCancel, false},
        {"close box", closeBox, false},
        {"a word, then OK",
         [](QWidget *dialog) {
             typeInto(dialog->findChild<QLineEdit *>("xTo"), "seven");
             clickOk(dialog);
             auto *problem = dialog->findChild<QLabel *>("problem");
             EXPECT_TRUE(dialog->isVisible()) << "a word was taken as a limit";
             EXPECT_TRUE(problem->isVisible() && !problem->text().isEmpty()) << "the dialog did not say why";
             typeInto(dialog->findChild<QLineEdit *>("xTo"), "7");
             clickOk(dialog);
         },
         true},
    };
    for (const Opener &opener : kOpeners)
        for (const Chooser &chooser : kChoosers)
            for (const Answer &a : answers) {
                SCOPED_TRACE(std::string(opener.how) + ", " + chooser.how + ", " + a.how);
                graph()->showFullView();
                settle();
                const QCPRange keys = graph()->xAxis->range(), values = graph()->yAxis->range();
                QMenu *menu = openMenu(opener);
                ASSERT_NE(menu, nullptr);
                QAction *item = menuItem(menu, "Axis ranges");
                ASSERT_NE(item, nullptr);
                bool asked = false;
                WhenModal answer([&](QWidget *dialog) {
                    asked = true;
                    typeInto(dialog->findChild<QLineEdit *>("xFrom"), "2");
                    typeInto(dialog->findChild<QLineEdit *>("xTo"), "7");
                    typeInto(dialog->findChild<QLineEdit *>("yFrom"), "-1");
                    typeInto(dialog->findChild<QLineEdit *>("yTo"), "30");
                    a.answer(dialog);
                });
                chooser.choose(menu, item);
                settle();
                EXPECT_TRUE(asked) << "no dialog opened";
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                EXPECT_EQ(graph()->xAxis->range(), a.taken ? QCPRange(2, 7) : keys);
                EXPECT_EQ(graph()->yAxis->range(), a.taken ? QCPRange(-1, 30) : values);
            }
}

/* ---- the File and Help menus ---- */

struct BarOpener {
    const char *how;
    QMenu *(*open)(QWidget *window, QAction *title);
};
const BarOpener kBarOpeners[] = {
    {"Alt and its letter",
     [](QWidget *window, QAction *title) {
         const int letter = title->text().at(title->text().indexOf('&') + 1).toUpper().unicode();
         QCoreApplication::processEvents();  /* a menu or dialog that closed may leave no window active */
         window->activateWindow();
         if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the main window is not active";
         QTest::keyClick(window, Qt::Key(letter), Qt::AltModifier);
         return openPopup();
     }},
    {"F10 and the arrows",
     [](QWidget *window, QAction *title) {
         QCoreApplication::processEvents();
         window->activateWindow();
         if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the main window is not active";
         QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F10);
         const qsizetype index = window->findChild<QMenuBar *>()->actions().indexOf(title);
         for (qsizetype i = 0; i < index && openPopup(); ++i) QTest::keyClick(openPopup(), Qt::Key_Right);
         return openPopup();
     }},
    {"a click on the menu bar",
     [](QWidget *window, QAction *title) {
         QMenuBar *bar = window->findChild<QMenuBar *>();
         QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
         return openPopup();
     }},
};

class MainMenuTest : public MenusTest {
public:
    QList<QAction *> titles() const { return PanelMenuBar(panelHandle)->actions(); }

    /* Runs `steps` inside the viewer's event loop; the loop's result, or
     * kStillRunning when nothing ended it. */
    static constexpr int kStillRunning = 77;
    int runInLoop(const std::function<void()> &steps)
    {
        QTimer start, stop;
        start.setSingleShot(true);
        stop.setSingleShot(true);
        start.callOnTimeout([&] {
            steps();
            stop.start(50);
        });
        stop.callOnTimeout([] { QuitUserInterface(kStillRunning); });
        start.start(0);
        const int result = RunUserInterface();
        start.stop();
        stop.stop();
        return result;
    }
};

/* Every item of every menu of the menu bar, opened both ways, chosen by keys
 * and by mouse; a dialog is answered with Escape, a window it opens closed
 * with Escape.  Only Exit ends the program, with status 0. */
TEST_F(MainMenuTest, EveryItemIsChosenByKeysAndByMouse)
{
    for (QAction *title : titles()) {
        for (int index = 0; index < choosable(title->menu()).size(); ++index) {
            for (const BarOpener &opener : kBarOpeners) {
                for (const Chooser &chooser : kChoosers) {
                    QAction *item = choosable(title->menu()).value(index);
                    const std::string name = item->text().remove('&').toStdString();
                    SCOPED_TRACE(title->text().remove('&').toStdString() + " > " + name + ", " + opener.how + ", "
                                 + chooser.how);
                    const int result = runInLoop([&] {
                        QMenu *menu = opener.open(main, title);
                        ASSERT_EQ(menu, title->menu());
                        WhenModal answer(pressEscape, WhenModal::Each);
                        chooser.choose(menu, item);
                        settle();
                    });
                    EXPECT_EQ(openPopup(), nullptr) << "the menu is still open";
                    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a dialog is still open";
                    EXPECT_EQ(result, name == "Exit" ? 0 : kStillRunning);
                    /* The program would end here; in-process, the menu that Exit
                     * closed stays the application's active window. */
                    if (result == 0) QApplication::setActiveWindow(main);
                    closeWhatIsOpen();
                }
            }
        }
    }
}

QAction *itemNamed(QMenu *menu, const QString &name)
{
    for (QAction *action : choosable(menu))
        if (action->text().remove('&').startsWith(name)) return action;
    ADD_FAILURE() << "no item " << name.toStdString();
    return nullptr;
}

/* What the viewer holds and shows of the file opened last. */
struct Shown {
    int rows, columns, traces;
    std::string labels, windowTitle, graphTitle, statusLine;
    bool operator==(const Shown &) const = default;
};
void PrintTo(const Shown &s, std::ostream *out)
{
    *out << s.rows << " x " << s.columns << ", " << s.traces << " traces, \"" << s.labels << "\", \""
         << s.windowTitle << "\", \""
         << s.graphTitle << "\", \"" << s.statusLine << "\"";
}

/* File > Open answered every way: only a file chosen is read; a name that
 * is no file is refused in the dialog, which stays open; Escape, Cancel and
 * the close box change nothing of what the window shows. */
TEST_F(MainMenuTest, OpenDialogIsAnsweredEveryWay)
{
    const std::string file = writeFile("three.dat", "GRAPH_TITLE=Three\n1 2\n3 4\n5 6\n");
    struct Answer {
        const char *how;
        std::function<void(QWidget *)> answer;
        bool opens;
    };
    const Answer answers[] = {
        {"a name and Return", [&](QWidget *d) { typePathIntoFileDialog(d, file); }, true},
        {"a name and Open",
         [&](QWidget *d) {
             d->findChild<QLineEdit *>("fileNameEdit")->setText(QString::fromStdString(file));
             clickOk(d);
         },
         true},
        {"Escape", pressEscape, false},
        {"Cancel", clickCancel, false},
        {"close box", closeBox, false},
        {"no such file, then a name that is one",
         [&](QWidget *d) {
             WhenModal refusal([](QWidget *box) { pressReturn(box); });
             typePathIntoFileDialog(d, file + ".missing");
             EXPECT_TRUE(d->isVisible()) << "a missing file was taken";
             typePathIntoFileDialog(d, file);
         },
         true},
    };
    auto shown = [this] {
        const std::string labels = std::string(status.graph_title) + "|" + status.x_axis_name + "|" + status.y_axis_name;
        return Shown{data.num_points, data.num_columns, graph()->traceCount(), labels, main->windowTitle().toStdString(),
                     graph()->titleText().toStdString(), statusText()};
    };
    QAction *open = itemNamed(titles().value(0)->menu(), "Open");
    ASSERT_NE(open, nullptr);
    for (const Chooser &chooser : kChoosers)
        for (const Answer &a : answers) {
            SCOPED_TRACE(std::string(chooser.how) + ", " + a.how);
            const std::string other = writeFile("other.dat", "GRAPH_TITLE=Other\n7 8 9\n");
            WhenModal first([&](QWidget *d) { typePathIntoFileDialog(d, other); });
            mnuOpen(0, 0, nullptr, panelHandle);
            const Shown before = shown();
            ASSERT_EQ(before.rows, 1);
            bool asked = false;
            WhenModal answer([&](QWidget *dialog) {
                asked = qobject_cast<QFileDialog *>(dialog) != nullptr;
                a.answer(dialog);
            });
            QMenu *menu = kBarOpeners[0].open(main, titles().value(0));
            ASSERT_NE(menu, nullptr);
            chooser.choose(menu, open);
            settle();
            EXPECT_TRUE(asked);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            if (a.opens) {
                EXPECT_EQ(data.num_points, 3);
                EXPECT_EQ(graph()->titleText(), "Three");
            } else {
                EXPECT_EQ(shown(), before);
            }
        }
}

/* A file opened over another is drawn once, with all its traces: never the
 * empty graph between the two files, and no second drawing of the same
 * picture. */
TEST_F(MainMenuTest, OpenDrawsTheNewFileOnceWithAllItsTraces)
{
    /* Its first column is no x, so the status line suggests nothing and keeps its height. */
    const std::string file = writeFile("three.dat", "1 2 3\n7 5 6\n4 8 9\n");
    ASSERT_EQ(graph()->traceCount(), 2);
    std::vector<int> tracesAtEachDrawing;
    QObject::connect(graph(), &QCustomPlot::beforeReplot, main,
                     [&] { tracesAtEachDrawing.push_back(graph()->traceCount()); });
    WhenModal answer([&](QWidget *dialog) { typePathIntoFileDialog(dialog, file); });
    QMenu *menu = kBarOpeners[0].open(main, titles().value(0));
    ASSERT_NE(menu, nullptr);
    kChoosers[0].choose(menu, itemNamed(menu, "Open"));
    settle();
    ASSERT_EQ(data.num_columns, 3);
    EXPECT_EQ(tracesAtEachDrawing, std::vector<int>{3});
}

/* Help > About answered every way it can be. */
TEST_F(MainMenuTest, AboutBoxIsAnsweredEveryWay)
{
    const std::pair<const char *, std::function<void(QWidget *)>> answers[] = {
        {"OK", clickOk}, {"Return", pressReturn}, {"Escape", pressEscape}, {"close box", closeBox}};
    QAction *about = itemNamed(titles().value(1)->menu(), "About");
    ASSERT_NE(about, nullptr);
    for (const Chooser &chooser : kChoosers)
        for (const auto &[how, respond] : answers) {
            SCOPED_TRACE(std::string(chooser.how) + ", " + how);
            QString title;
            WhenModal answer([&](QWidget *box) {
                title = box->windowTitle();
                respond(box);
            });
            QMenu *menu = kBarOpeners[1].open(main, titles().value(1));
            ASSERT_NE(menu, nullptr);
            chooser.choose(menu, about);
            settle();
            EXPECT_EQ(title, "About Lumetra2");
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        }
}

/* ---- the colour dialog of the settings window ---- */

/* A swatch pressed with the mouse or with the space bar, the colour typed
 * into the dialog's HTML field, and the dialog answered every way: the
 * colour is taken only when the dialog was accepted. */
TEST_F(MainMenuTest, ColourDialogIsAnsweredEveryWay)
{
    const std::pair<const char *, std::function<void(QWidget *)>> answers[] = {
        {"OK", clickOk}, {"Return", pressReturn}, {"Escape", pressEscape}, {"Cancel", clickCancel},
        {"close box", closeBox}};
    const std::pair<const char *, std::function<void(QWidget *)>> presses[] = {
        {"a click", [](QWidget *swatch) { click(swatch); }},
        {"the space bar",
         [](QWidget *swatch) {
             swatch->setFocus();
             QTest::keyClick(swatch, Qt::Key_Space);
         }},
    };
    QMenu *file = kBarOpeners[0].open(main, titles().value(0));
    ASSERT_NE(file, nullptr);
    chooseByKeys(file, itemNamed(file, "Setting"));
    settle();
    QWidget *settings = PanelWidget(panelSetting);
    ASSERT_TRUE(settings->isVisible());
    QWidget *swatch = CtrlWidget(panelSetting, control_id.color[1]);
    int expected = setting.color[1];
    int next = 0x102030;
    for (const auto &[how, press] : presses)
        for (const auto &[answerHow, answer] : answers) {
            SCOPED_TRACE(std::string(how) + ", " + answerHow);
            const bool taken = std::string(answerHow) == "OK" || std::string(answerHow) == "Return";
            const QString typed = QString("#%1").arg(next, 6, 16, QChar('0'));
            bool asked = false;
            WhenModal respond([&](QWidget *dialog) {
                asked = qobject_cast<QColorDialog *>(dialog) != nullptr;
                QLineEdit *html = nullptr;
                for (auto *field : dialog->findChildren<QLineEdit *>())
                    if (field->text().startsWith('#')) html = field;
                typeInto(html, typed);
                answer(dialog);
            });
            press(swatch);
            settle();
            EXPECT_TRUE(asked);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            if (taken) expected = next;
            EXPECT_EQ(setting.color[1], expected);
            next += 0x010101;
        }
}

}  // namespace
