// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * toolkit.cpp - the application object, the panel registry and the event
 * loop: InitToolkit, LoadPanel, Display/Hide/DiscardPanel, Run/Quit.
 *
 * Start-up must never end in Qt's abort: without a display the user gets one
 * line on stderr and InitToolkit returns 0 (or, when Qt finds out itself
 * that a set display cannot be reached, the process ends with status 255).
 * Panels live in a map from handle to PanelRecord; handles count up from 1
 * and are never given out twice, so a discarded handle stays an error.
 * Controls and attributes are in controls.cpp, dialogs in dialogs.cpp, the
 * panel file in panel_file.cpp and panel_build.cpp, and where and how large
 * a window first shows in window_placement.cpp.
 */
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "graph_control.h"
#include "panel_file_p.h"
#include "toolkit_qt.h"

namespace {

ProgramIdentity program = {"toolkit", "Toolkit", "", nullptr};  // until InitToolkit is told

QApplication *app;
int appArgc;  // QApplication keeps a reference to it
const CallbackEntry *callbacks;
int nextHandle = 1;
int dispatchDepth;  // callbacks and the toolkit's own dialogs running now
std::vector<QPointer<QWidget>> discardedWhileBusy;  // deleted once dispatchDepth is back to 0

std::map<int, PanelRecord> &panels()
{
    static auto *registry = new std::map<int, PanelRecord>;  // outlives every widget
    return *registry;
}

/* ---- start-up without a display ---- */

/* The platform Qt will try: "-platform NAME" on the command line, else
 * QT_QPA_PLATFORM; empty means Qt's own choice (Wayland or X here). */
QString requestedPlatform(char **argv)
{
    for (int i = 1; argv[i]; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 && argv[i + 1])
            return QString::fromLocal8Bit(argv[i + 1]);
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

/* Why no window can be opened, or empty when one of the platforms asked for
 * has what it needs as far as the environment tells. */
QString missingDisplay(const QString &platform)
{
    const bool x = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    const QStringList names = platform.split(';', Qt::SkipEmptyParts);
    if (names.isEmpty())
        return x || wayland ? QString()
                            : "no X or Wayland display is set (DISPLAY and WAYLAND_DISPLAY are empty)";
    QStringList unset;
    for (const QString &name : names) {
        const bool needsX = name.startsWith("xcb"), needsWayland = name.startsWith("wayland");
        if ((!needsX || x) && (!needsWayland || wayland))
            return QString();
        const char *variable = needsX ? "DISPLAY" : "WAYLAND_DISPLAY";
        if (!unset.contains(variable))
            unset << variable;
    }
    return QStringLiteral("no display for the platform \"%1\" (%2 %3 empty)")
        .arg(platform, unset.join(" and "), unset.size() > 1 ? "are" : "is");
}

/* While QApplication is being made, Qt's messages are held back: a fatal one
 * (a display that cannot be reached) becomes one line and status 255; the
 * rest are passed on once the application stands. */
std::vector<std::pair<QtMsgType, QString>> heldMessages;

void startupMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg) {
        heldMessages.emplace_back(type, message);
        return;
    }
    // A warning before Qt's fatal names the cause ("could not connect to display :9").
    QString cause = message;
    for (auto it = heldMessages.rbegin(); it != heldMessages.rend(); ++it)
        if (it->second.contains("display", Qt::CaseInsensitive))
            cause = it->second;
    std::fprintf(stderr, "%s: cannot open a window: %s\n", program.command,
                 qPrintable(cause.section('\n', 0, 0)));
    std::fflush(stderr);
    std::_Exit(255);
}

void passOnHeldMessages()
{
    for (const auto &[type, message] : heldMessages) {
        if (type == QtDebugMsg)
            qDebug("%s", qPrintable(message));
        else if (type == QtInfoMsg)
            qInfo("%s", qPrintable(message));
        else
            qWarning("%s", qPrintable(message));
    }
    heldMessages.clear();
}

/* ---- nothing kept between runs ---- */

/* The viewer writes no file and keeps nothing between runs, and Qt would:
 * its file dialog saves its history, last folder and layout, its colour
 * dialog the custom colours, all through QSettings.  Every settings file Qt
 * could use is put inside /dev/null, which is no folder on any Unix: reading
 * finds nothing, writing fails quietly (for root too), and what the dialogs
 * keep lives in memory for the run.  Set before anything in Qt reads them. */
void keepNoSettings()
{
    const QString nowhere = QStringLiteral("/dev/null/lumetra2-keeps-no-settings");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

/* ---- panel files ---- */

/* A bare name is looked for beside the program, then in the data folder. */
bool locatePanelFile(const QString &name, QString *path, QString *why)
{
    if (name.isEmpty()) {
        *why = "no file name given";
        return false;
    }
    if (name.contains('/')) {
        *path = name;
        if (QFileInfo::exists(name))
            return true;
        *why = "no such file";
        return false;
    }
    const QString beside = QCoreApplication::applicationDirPath();
    QStringList folders{beside, QDir::cleanPath(beside + "/../share/" + program.command)};
    if (program.dataFolder && *program.dataFolder)
        folders << QFile::decodeName(program.dataFolder);
    folders.removeDuplicates();
    for (const QString &folder : folders) {
        *path = QDir(folder).filePath(name);
        if (QFileInfo::exists(*path))
            return true;
    }
    *why = "no such file in " + folders.join(", ");
    return false;
}

/* The desktop entry's icon, looked for as panel files are: beside the
 * program, then in the installed tree around it, then in the icon theme.
 * Read as the PNG it is: a reader left to guess the format first asks
 * every image plugin (jpeg, gif, ico...), loading each of them. */
QIcon programIcon()
{
    const QString name = QString::fromUtf8(program.command) + ".png";
    const QString beside = QCoreApplication::applicationDirPath();
    for (const QString &path : {beside + '/' + name, beside + "/../share/icons/hicolor/256x256/apps/" + name}) {
        QImageReader png(path, "png");
        png.setAutoDetectImageFormat(false);
        const QImage image = png.read();
        if (!image.isNull())
            return QIcon(QPixmap::fromImage(image));
    }
    return QIcon::fromTheme(QString::fromUtf8(program.command));
}

bool programIconSet = false;

/* The program's icon goes on once the first window is on screen, on the
 * event loop's next turn: decoding it is a few milliseconds the window
 * need not wait for (a window manager shows the icon when it comes). */
class IconOnceShown : public QObject {
public:
    explicit IconOnceShown(QWindow *window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            QTimer::singleShot(0, qApp, setProgramIcon);
            deleteLater();
        }
        return false;
    }
};

int reportLoadFailure(int resource, const QString &file, const QString &why)
{
    std::fprintf(stderr, "%s: cannot load panel %d from \"%s\": %s\n", program.command, resource,
                 qPrintable(file), qPrintable(why));
    return ERR_LOAD_FAILED;
}

/* The oldest other panel on screen: the main window, in the viewer. */
QWidget *firstShownPanel(int panel)
{
    for (const auto &[handle, record] : panels())
        if (handle != panel && record.window && record.window->isVisible())
            return record.window;
    return nullptr;
}

}  // namespace

/* ---- the registry, for the toolkit's own files ---- */

void setProgramIcon()
{
    if (programIconSet)
        return;
    programIconSet = true;
    QApplication::setWindowIcon(programIcon());
}

PanelRecord *findPanel(int panel)
{
    const auto it = panels().find(panel);
    return it == panels().end() || !it->second.window ? nullptr : &it->second;
}

ControlRecord *findControl(int panel, int control)
{
    PanelRecord *record = findPanel(panel);
    if (!record)
        return nullptr;
    const auto it = record->controls.find(control);
    return it == record->controls.end() || !it->second.widget ? nullptr : &it->second;
}

/* Why a discarded window waits.  A callback runs inside a widget's own event
 * handler (a button's click, a menu item's), and it may open a modal dialog,
 * whose event loop also runs deferred deletes posted before it.  A window
 * deleted there would take the widget whose handler is still on the stack.
 * So a window discarded while any callback or toolkit dialog runs is only
 * handed to deleteLater once the outermost of them has returned: then no
 * nested event loop of ours is left above its widgets' handlers. */
DispatchScope::DispatchScope()
{
    ++dispatchDepth;
}

DispatchScope::~DispatchScope()
{
    if (--dispatchDepth > 0)
        return;
    for (const QPointer<QWidget> &window : std::exchange(discardedWhileBusy, {}))
        if (window)
            window->deleteLater();
}

void raisePanelEvent(int panel, int event)
{
    const PanelRecord *record = findPanel(panel);
    if (!record || !record->callback)
        return;
    const DispatchScope scope;
    record->callback(panel, event, nullptr, 0, 0);
}

void raiseControlEvent(int panel, int control, int event)
{
    const ControlRecord *record = findControl(panel, control);
    if (!record || !record->callback)
        return;
    const DispatchScope scope;
    record->callback(panel, control, event, nullptr, 0, 0);
}

void raiseMenuEvent(int panel, MenuCallbackPtr callback, int item)
{
    if (!findPanel(panel) || !callback)
        return;
    const DispatchScope scope;
    callback(panel, item, nullptr, panel);
}

const char *programCommand()
{
    return program.command;
}

const ProgramIdentity &programIdentity()
{
    return program;
}

const CallbackEntry *callbackTable()
{
    return callbacks;
}

const CallbackEntry *SetCallbackTable(const CallbackEntry *table)
{
    return std::exchange(callbacks, table);
}

/* ---- the operations ---- */

int InitToolkit(const ProgramIdentity *identity, char **argv, const CallbackEntry *table)
{
    if (identity)
        program = *identity;
    callbacks = table;
    if (app)
        return 1;
    const QString missing = missingDisplay(requestedPlatform(argv));
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", program.command, qPrintable(missing));
        return 0;
    }
    while (argv[appArgc])
        ++appArgc;
    keepNoSettings();
    const QtMessageHandler previous = qInstallMessageHandler(startupMessageHandler);
    app = new QApplication(appArgc, argv);  // takes Qt's own options out of argv
    argv[appArgc] = nullptr;
    qInstallMessageHandler(previous);
    passOnHeldMessages();
    QApplication::setQuitOnLastWindowClosed(false);  // only QuitUserInterface ends the loop
    QApplication::setApplicationName(QString::fromUtf8(program.title));
    QApplication::setApplicationVersion(QString::fromUtf8(program.version));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(program.command));
    return 1;
}

/* Every panel is a window of its own: the parent handle is not used. */
int LoadPanel(int, const char *fileName, int resource)
{
    const QString name = fileName ? QFile::decodeName(fileName) : QString();
    if (!app)
        return reportLoadFailure(resource, name, "the toolkit was not started (InitToolkit)");
    QString path, why;
    if (!locatePanelFile(name, &path, &why))
        return reportLoadFailure(resource, name, why);
    PanelDescription description;
    if (!readPanelFile(path, resource, callbacks, &description, &why))
        return reportLoadFailure(resource, path, why);
    const int handle = nextHandle++;
    buildPanel(handle, description, &panels()[handle]);
    return handle;
}

int DisplayPanel(int panel)
{
    PanelRecord *record = findPanel(panel);
    if (!record)
        return ERR_BAD_PANEL;
    if (!record->shownBefore)
        placeFirstTime(record->window, firstShownPanel(panel));
    record->shownBefore = true;
    if (record->window->isVisible())
        record->window->raise();  // shown again while open: bring it to the front
    else
        record->window->show();
    if (!programIconSet && record->window->windowHandle())
        new IconOnceShown(record->window->windowHandle());
    return 0;
}

int HidePanel(int panel)
{
    PanelRecord *record = findPanel(panel);
    if (!record)
        return ERR_BAD_PANEL;
    record->window->hide();
    return 0;
}

int DiscardPanel(int panel)
{
    PanelRecord *record = findPanel(panel);
    if (!record)
        return ERR_BAD_PANEL;
    QWidget *window = record->window;
    panels().erase(panel);
    window->hide();
    if (dispatchDepth > 0)
        discardedWhileBusy.emplace_back(window);  // see DispatchScope
    else
        delete window;
    return 0;
}

int SetPanelAttribute(int panel, int attribute, const char *text)
{
    PanelRecord *record = findPanel(panel);
    if (!record)
        return ERR_BAD_PANEL;
    if (attribute != ATTR_TITLE)
        return ERR_BAD_ATTRIBUTE;
    if (!text)
        return ERR_BAD_ARGUMENT;
    record->window->setWindowTitle(decodeText(text));
    return 0;
}

int RunUserInterface(void)
{
    return app ? QApplication::exec() : ERR_BAD_ARGUMENT;
}

int QuitUserInterface(int code)
{
    QCoreApplication::exit(code);
    return 0;
}

/* ---- toolkit_qt.h ---- */

QWidget *PanelWidget(int panel)
{
    const PanelRecord *record = findPanel(panel);
    return record ? record->window.data() : nullptr;
}

QWidget *CtrlWidget(int panel, int control)
{
    const ControlRecord *record = findControl(panel, control);
    return record ? record->widget.data() : nullptr;
}

GraphControl *GraphWidget(int panel, int control)
{
    const ControlRecord *record = findControl(panel, control);
    if (!record || record->kind != ControlKind::Graph)
        return nullptr;
    return static_cast<GraphControl *>(record->widget.data());
}

QMenuBar *PanelMenuBar(int panel)
{
    const PanelRecord *record = findPanel(panel);
    return record ? record->menuBar.data() : nullptr;
}
