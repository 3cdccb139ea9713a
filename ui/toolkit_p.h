// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * toolkit_p.h - what the toolkit's own files share and nobody else sees: the
 * record of a loaded panel and its controls, the handle registry, the way an
 * event reaches a callback, the helpers of start-up and of LoadPanel, and
 * the text helpers.  Each declaration names the file that holds it.
 *
 * A panel handle names one PanelRecord in the registry; every event looks the
 * panel up again by its handle, so a panel discarded in the middle of a
 * callback is simply not found any more instead of being touched.
 */
#ifndef LUMETRA2_TOOLKIT_P_H
#define LUMETRA2_TOOLKIT_P_H

#include <map>

#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "status_line.h"
#include "toolkit.h"

class QApplication;
class QLabel;
class QMenuBar;

/* Results of the toolkit's operations other than success (0). */
enum ToolkitError {
    ERR_BAD_PANEL = -1,       /* no such panel handle (never loaded, or discarded) */
    ERR_BAD_CONTROL = -2,     /* no such control on the panel */
    ERR_BAD_ATTRIBUTE = -3,   /* attribute unknown, or not one this control has */
    ERR_BAD_VALUE = -4,       /* value out of range, e.g. a ring holds no item with it */
    ERR_BAD_ARGUMENT = -5,    /* null pointer, negative count, unsupported array type */
    ERR_NO_FIT = -6,          /* a path does not fit the caller's buffer */
    ERR_LOAD_FAILED = -7      /* LoadPanel could not build the panel */
};

enum class ControlKind { Graph, CheckBox, Ring, Color, Button, Label, Status };

struct ControlRecord {
    ControlKind kind;
    QPointer<QWidget> widget;
    CtrlCallbackPtr callback;  /* may be null */
};

struct PanelRecord {
    int resource;
    QPointer<QWidget> window;
    QPointer<QMenuBar> menuBar;  /* null when the panel has none */
    PanelCallbackPtr callback;   /* may be null */
    bool shownBefore;
    std::map<int, ControlRecord> controls;
};

/* The text of a label control, cut with an ellipsis (whole in its tooltip)
 * when it is too long for a row's or a column's name (panel_build.cpp). */
void setLabelText(QLabel *label, const QString &text);

/* The colour control: a flat button painted in its colour (0xRRGGBB), with
 * a frame in the highlight colour while it has the focus. */
class ColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColorButton(QWidget *parent);
    unsigned rgb() const { return rgb_; }
    void setRgb(unsigned rgb);

signals:
    void rgbChanged(unsigned rgb);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    unsigned rgb_ = 0;
};

/* The registry (panel_registry.cpp).  addPanel gives a new panel's handle
 * and its empty record; removePanel takes a panel out and deletes its window
 * once no callback runs.  Null when the handle is not a live panel. */
PanelRecord *addPanel(int *handle);
void removePanel(int panel);
PanelRecord *findPanel(int panel);
ControlRecord *findControl(int panel, int control);
/* The oldest other panel on screen: the main window, in the viewer. */
QWidget *firstShownPanel(int panel);

/* Hands an event to the callback bound to a panel, a control or a menu item.
 * Nothing happens when the panel is gone or nothing is bound. */
void raisePanelEvent(int panel, int event);
void raiseControlEvent(int panel, int control, int event);
/* A menu bar's handle is the handle of the panel it belongs to. */
void raiseMenuEvent(int panel, MenuCallbackPtr callback, int item);

/* While one lives (around every callback and every modal dialog the toolkit
 * runs), a discarded panel's window is kept; the last one to go hands the
 * windows to deleteLater (panel_registry.cpp says why). */
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope &) = delete;
    DispatchScope &operator=(const DispatchScope &) = delete;
};

/* The program's command name, for lines on stderr (toolkit.cpp). */
const char *programCommand();
/* Who the program is, as InitToolkit was told. */
const ProgramIdentity &programIdentity();

/* Start-up (display_check.cpp).  Why no window can be opened with the
 * platforms argv and the environment ask for, or empty when one of them has
 * what it needs as far as the environment tells. */
QString whyNoDisplay(char **argv);
/* The application, made from argc and argv (both kept by Qt, which takes its
 * own options out of argv).  When Qt cannot reach a display it says so in
 * one line on stderr and ends the process with status 255. */
QApplication *makeApplication(int &argc, char **argv);
/* Points every settings file Qt could write at no file (no_settings.cpp);
 * before anything in Qt reads its settings. */
void keepNoSettings();
/* With no D-Bus session bus in the environment, makes sure none is started
 * for the viewer (no_session_bus.cpp); before Qt starts. */
void startNoSessionBus();

/* The path of the panel file `name` (panel_locate.cpp): a bare name beside
 * the program, in ../share/<command> from there, or in the program's data
 * folder.  False, with the reason in *why, when there is none. */
bool locatePanelFile(const QString &name, QString *path, QString *why);

/* The first showing of a panel's window (window_placement.cpp): a size that
 * fits the screen, and a place beside `beside` (the main window) unless that
 * is null. */
void placeFirstTime(QWidget *window, const QWidget *beside);

/* Gives the application the program's icon, unless it has it already: the
 * first window on screen asks for it, and so does the About box
 * (program_icon.cpp). */
void setProgramIcon();
/* Sets the icon once `window` is first on screen, unless it is set already. */
void setProgramIconOnceShown(QWidget *window);

/* The callback table LoadPanel binds names with. */
const CallbackEntry *callbackTable();

/* A caller's text: UTF-8 when it is valid UTF-8, Latin-1 otherwise. */
QString decodeText(const char *text);

/* Copies the local encoding of path, with its NUL, into a buffer of `size`
 * bytes.  Returns 0, or ERR_NO_FIT with nothing written when it does not fit. */
int copyPathOut(const QString &path, char *buffer, int size);

#endif
