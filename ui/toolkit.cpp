// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * toolkit.cpp - who the program is, the application object and the panel
 * operations: InitToolkit, LoadPanel, Display/Hide/DiscardPanel,
 * SetPanelAttribute, Run/QuitUserInterface.
 *
 * Each operation leans on a room of its own: start-up without a display in
 * display_check.cpp, keeping no settings in no_settings.cpp, starting no
 * session bus in no_session_bus.cpp, finding a panel file in
 * panel_locate.cpp, the program's icon in program_icon.cpp, the handles and
 * the way events reach callbacks in panel_registry.cpp.
 * Controls and attributes are in controls.cpp, dialogs in dialogs.cpp, the
 * panel file in panel_file.cpp and panel_build.cpp, where and how large a
 * window first shows in window_placement.cpp, and the widgets behind the
 * handles, for tests, in toolkit_qt.cpp.
 */
#include <QApplication>
#include <QFile>

#include <cstdio>
#include <utility>

#include "panel_file_p.h"
#include "toolkit_qt.h"

namespace {

ProgramIdentity program = {"toolkit", "Toolkit", "", nullptr};  // until InitToolkit is told

QApplication *app;
int appArgc;  // QApplication keeps a reference to it
const CallbackEntry *callbacks;

int reportLoadFailure(int resource, const QString &file, const QString &why)
{
    std::fprintf(stderr, "%s: cannot load panel %d from \"%s\": %s\n", program.command, resource,
                 qPrintable(file), qPrintable(why));
    return ERR_LOAD_FAILED;
}

}  // namespace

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

int InitToolkit(const ProgramIdentity *identity, char **argv, const CallbackEntry *table)
{
    if (identity)
        program = *identity;
    callbacks = table;
    if (app)
        return 1;
    const QString missing = whyNoDisplay(argv);
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", program.command, qPrintable(missing));
        return 0;
    }
    while (argv[appArgc])
        ++appArgc;
    keepNoSettings();  // before anything in Qt reads its settings
    startNoSessionBus();  // before anything in Qt asks for the bus
    app = makeApplication(appArgc, argv);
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
    int handle;
    PanelRecord *record = addPanel(&handle);
    buildPanel(handle, description, record);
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
    if (record->window->isVisible()) {
        // Shown again while open, perhaps behind another: to the front, with
        // the keys, so what the user types next goes to it.
        record->window->raise();
        record->window->activateWindow();
    } else {
        record->window->show();
    }
    setProgramIconOnceShown(record->window);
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
    if (!findPanel(panel))
        return ERR_BAD_PANEL;
    removePanel(panel);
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
