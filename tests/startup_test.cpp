// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and shutdown: the state right after start-up, how the event loop
// ends, and the ways a start can fail.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "viewer_fixture.h"

namespace {

int ctrlValue(int panel, int control)
{
    int value = -12345;
    EXPECT_EQ(GetCtrlVal(panel, control, &value), 0) << "control " << control;
    return value;
}

bool dimmed(int control)
{
    QWidget *widget = CtrlWidget(panelSetting, control);
    return widget != nullptr && !widget->isEnabled();
}

const int row0_controls[] = { SETTING_ROW0_HEADING, SETTING_ROW0_PLOT_STYLE, SETTING_ROW0_POINT_STYLE,
                              SETTING_ROW0_LINE_STYLE, SETTING_ROW0_COLOR };

} // namespace

TEST_F(ViewerTest, SettingsWindowShowsTheDefaultsWhileHidden)
{
    EXPECT_FALSE(PanelWidget(panelSetting)->isVisible());
    EXPECT_EQ(ctrlValue(panelSetting, SETTING_XDATA), 0);
    const int colors[MAX_COLUMNS] = { 0xFF0000, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF00FF,
                                      0xFFFF00, 0x800000, 0x000080, 0x008000, 0x008080 };
    for (int r = 0; r < MAX_COLUMNS; r++) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(ctrlValue(panelSetting, control_id.plot_style[r]), DEFAULT_PLOT_STYLE);
        EXPECT_EQ(ctrlValue(panelSetting, control_id.point_style[r]), DEFAULT_POINT_STYLE);
        EXPECT_EQ(ctrlValue(panelSetting, control_id.line_style[r]), DEFAULT_LINE_STYLE);
        EXPECT_EQ(ctrlValue(panelSetting, control_id.color[r]), colors[r]);
    }
    for (int control : row0_controls)
        EXPECT_FALSE(dimmed(control)) << control;
}

TEST_F(ViewerTest, XDataDimsRowZeroOnly)
{
    setting.x_data = 1;
    Refresh_Setting();
    EXPECT_EQ(ctrlValue(panelSetting, SETTING_XDATA), 1);
    for (int control : row0_controls)
        EXPECT_TRUE(dimmed(control)) << control;
    for (int r = 1; r < MAX_COLUMNS; r++)
        for (int control : { control_id.plot_style[r], control_id.point_style[r], control_id.line_style[r],
                             control_id.color[r] })
            EXPECT_FALSE(dimmed(control)) << control;

    setting.x_data = 0;
    Refresh_Setting();
    for (int control : row0_controls)
        EXPECT_FALSE(dimmed(control)) << control;
}

TEST_F(ViewerTest, StartsWithNoTraceNoTextsAndZeroedBuffers)
{
    EXPECT_TRUE(PanelWidget(panelHandle)->isVisible());
    ASSERT_NE(graph(), nullptr);
    EXPECT_EQ(graph()->traceCount(), 0);
    EXPECT_STREQ(status.x_axis_name, "");
    EXPECT_STREQ(status.y_axis_name, "");
    EXPECT_STREQ(status.graph_title, "");
    EXPECT_EQ(data.num_points, 0);
    EXPECT_EQ(data.num_columns, 0);
    for (const double *column : data.column) {
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column[0], 0.0);
        EXPECT_EQ(column[MAX_POINTS - 1], 0.0);
    }
}

// The main window's close box and the Exit command both end the event loop.
TEST_F(ViewerTest, CloseBoxEndsTheEventLoop)
{
    QWidget *window = PanelWidget(panelHandle);
    QTimer::singleShot(0, window, [window] { window->close(); });
    QTimer watchdog;
    watchdog.setSingleShot(true);  /* still active afterwards only if it never fired */
    watchdog.callOnTimeout([] { ADD_FAILURE() << "the loop did not end"; QuitUserInterface(0); });
    watchdog.start(5000);
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_TRUE(watchdog.isActive());
    EXPECT_TRUE(window->isVisible()) << "the toolkit must leave closing to the viewer";
}

TEST_F(ViewerTest, ExitEndsTheEventLoop)
{
    QTimer::singleShot(0, [] { mnuExit(0, 0, nullptr, panelHandle); });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.callOnTimeout([] { ADD_FAILURE() << "the loop did not end"; QuitUserInterface(0); });
    watchdog.start(5000);
    EXPECT_EQ(RunUserInterface(), 0);
    EXPECT_TRUE(watchdog.isActive());
}

// Help > About names the program, its version, what it does, its licence
// and the Qt it runs on.
TEST_F(ViewerTest, AboutBoxNamesVersionPurposeLicenceAndQt)
{
    QString title, text;
    WhenModal answer([&](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            title = box->windowTitle(), text = box->text();
        static_cast<QDialog *>(modal)->reject();
    });
    mnuAbout(0, 0, nullptr, panelHandle);
    EXPECT_EQ(title, "About Lumetra2");
    for (const QString &part : {QString("Lumetra2 ") + lumetra2_program.version, QString("numeric data files"),
                                QString("GPL-3.0-or-later"), QString("Qt ") + qVersion()})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << " not in " << text.toStdString();
}

// The program's icon: the main window has it soon after it is on screen,
// for the window manager's title bar and task list.
TEST_F(ViewerTest, TheMainWindowHasTheProgramsIconOnceOnScreen)
{
    QWidget *main = PanelWidget(panelHandle);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    EXPECT_TRUE(QTest::qWaitFor([main] { return !main->windowIcon().isNull(); }));
    EXPECT_TRUE(main->windowIcon().availableSizes().contains(QSize(256, 256)));
}

// The About box shows the program's icon, also when it comes before the
// main window has taken it.
TEST_F(ViewerTest, AboutBoxShowsTheProgramsIcon)
{
    QPixmap icon;
    WhenModal answer([&icon](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal))
            icon = box->iconPixmap();
        static_cast<QDialog *>(modal)->reject();
    });
    mnuAbout(0, 0, nullptr, panelHandle);
    EXPECT_EQ(icon.size(), QSize(64, 64));
}

// Memory for the buffers cannot be had: the message is shown, then the
// process ends with a failure status.
TEST(StartupDeathTest, AllocationFailureShowsTheMessageAndFails)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto failing_alloc = [](size_t, size_t) -> void * { return nullptr; };
    auto run = [&] {
        panelHandle = LoadPanel(0, PANEL_FILE, MAIN_PANEL);
        DisplayPanel(panelHandle);
        store_alloc = failing_alloc;
        // Report the box's texts on stderr, then dismiss it.
        WhenModal answer([](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                fprintf(stderr, "[%s] %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
            static_cast<QDialog *>(modal)->accept();
        });
        Initialize_DATA();
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(255),
                "\\[Memory Allocation Error\\] Memory not allocated!\nProgram will exit");
}

namespace {

struct ProcessResult {
    int exitCode;
    QString errors;
    bool finished;
};

ProcessResult runViewer(const QString &program, const QProcessEnvironment &env, const QStringList &arguments = {})
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    bool finished = process.waitForFinished(15000);
    if (!finished)
        process.kill(), process.waitForFinished();
    return { process.exitCode(), QString::fromLocal8Bit(process.readAllStandardError()), finished };
}

/* Lines the viewer wrote itself, apart from the GUI library's own notes. */
int viewerLines(const QString &errors, const QString &start = "lumetra2:")
{
    int lines = 0;
    for (const QString &line : errors.split('\n'))
        lines += line.startsWith(start);
    return lines;
}

const char noArguments[] = "lumetra2: takes no arguments; open files with File > Open (Ctrl+O)";

/* The program alone in a folder of its own, without its panel file: it gets
 * past the arguments and then ends at once with status 255. */
struct LoneViewer {
    LoneViewer()
    {
        EXPECT_TRUE(QFile::copy(LUMETRA2_EXE, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        env.insert("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir dir;
    QString path = dir.filePath("lumetra2");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

} // namespace

TEST(ViewerProcess, MissingPanelFileFailsWithOneLine)
{
    LoneViewer viewer;
    ProcessResult result = runViewer(viewer.path, viewer.env);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_TRUE(result.errors.contains("Lumetra2.uir")) << result.errors.toStdString();
    EXPECT_TRUE(result.errors.contains(viewer.dir.path())) << "names the folders searched: "
                                                    << result.errors.toStdString();
    EXPECT_EQ(viewerLines(result.errors), 1) << result.errors.toStdString();
}

/* A panel file that holds the main window but not the settings window: the
 * start fails as a whole, with one line that names the panel. */
TEST(ViewerProcess, MissingSettingsPanelFailsWithOneLine)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath("lumetra2");
    ASSERT_TRUE(QFile::copy(LUMETRA2_EXE, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::ExeOwner);
    QFile full(QFileInfo(LUMETRA2_EXE).dir().filePath("Lumetra2.uir"));
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    QJsonObject panelFile = QJsonDocument::fromJson(full.readAll()).object();
    QJsonArray panels;
    for (const QJsonValue panel : panelFile["panels"].toArray())
        if (panel["resource"].toInt() != SETTING_PANEL) panels.append(panel);
    ASSERT_EQ(panels.size(), 1);
    panelFile["panels"] = panels;
    QFile cut(dir.filePath("Lumetra2.uir"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(QJsonDocument(panelFile).toJson());
    cut.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");

    ProcessResult result = runViewer(copy, env);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_TRUE(result.errors.contains(QString("panel %1").arg(SETTING_PANEL))) << result.errors.toStdString();
    EXPECT_EQ(viewerLines(result.errors), 1) << result.errors.toStdString();
}

TEST(ViewerProcess, NoDisplayFailsWithOneLine)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");

    ProcessResult result = runViewer(LUMETRA2_EXE, env);
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.exitCode, 255);
    EXPECT_TRUE(result.errors.contains("display", Qt::CaseInsensitive)) << result.errors.toStdString();
    EXPECT_EQ(viewerLines(result.errors), 1) << result.errors.toStdString();
}

/* What is left of the command line once Qt took its own options is said in
 * one line, however many arguments there are. */
TEST(ViewerProcess, ArgumentsTheToolkitDoesNotTakeAreSaidOnce)
{
    struct Case { QStringList arguments; int said; };
    const Case cases[] = {
        {{}, 0},
        {{"sines.dat"}, 1},
        {{"a.dat", "b.dat", "--help"}, 1},
        {{"-platform", "offscreen"}, 0},             // Qt's own, with its value
        {{"--platform", "offscreen", "-reverse"}, 0},
        {{"-style", "Fusion", "sines.dat"}, 1},      // Qt takes the style, the file is left
        {{""}, 1},
    };
    LoneViewer viewer;
    for (const Case &c : cases) {
        SCOPED_TRACE(("arguments: " + c.arguments.join(' ')).toStdString());
        ProcessResult result = runViewer(viewer.path, viewer.env, c.arguments);
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.exitCode, 255);
        EXPECT_EQ(result.errors.count(noArguments), c.said) << result.errors.toStdString();
        EXPECT_EQ(viewerLines(result.errors, "lumetra2: cannot load"), 1) << "went on to the panels: "
                                                                         << result.errors.toStdString();
        EXPECT_EQ(viewerLines(result.errors), 1 + c.said) << result.errors.toStdString();
    }
}

TEST(ViewerProcess, AFileOnTheCommandLineIsSaidAndTheViewerStartsAsUsual)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess process;
    process.setProcessEnvironment(env);
    process.setReadChannel(QProcess::StandardError);
    process.start(LUMETRA2_EXE, {QDir(EXAMPLES_DIR).filePath("sines.dat")});
    QString errors;
    while (!errors.contains(noArguments) && process.waitForReadyRead(15000))
        errors += QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_FALSE(process.waitForFinished(2000)) << "ended with status " << process.exitCode();
    process.kill();
    process.waitForFinished();
    errors += QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(errors.count(noArguments), 1) << errors.toStdString();
    EXPECT_EQ(viewerLines(errors), 1) << errors.toStdString();
}
