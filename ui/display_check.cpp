// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * display_check.cpp - start-up without a display.
 *
 * Start-up must never end in Qt's abort.  Before the application is made,
 * whyNoDisplay tells from the environment whether any platform asked for
 * can have a window; when none can, InitToolkit writes one line on stderr
 * and returns 0.  When Qt finds out itself that a display that is set
 * cannot be reached, makeApplication turns Qt's fatal message into one line
 * and status 255.  Start at makeApplication.
 */
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "toolkit_p.h"

namespace {

/* The platform Qt will try: "-platform NAME" on the command line, else
 * QT_QPA_PLATFORM; empty means Qt's own choice (Wayland or X here). */
QString requestedPlatform(char **argv)
{
    for (int i = 1; argv[i]; ++i)
        if (qstrcmp(argv[i], "-platform") == 0 && argv[i + 1])
            return QString::fromLocal8Bit(argv[i + 1]);
    return qEnvironmentVariable("QT_QPA_PLATFORM");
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
    std::fprintf(stderr, "%s: cannot open a window: %s\n", programCommand(),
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

}  // namespace

QString whyNoDisplay(char **argv)
{
    const QString platform = requestedPlatform(argv);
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

QApplication *makeApplication(int &argc, char **argv)
{
    const QtMessageHandler previous = qInstallMessageHandler(startupMessageHandler);
    auto *app = new QApplication(argc, argv);  // takes Qt's own options out of argv
    argv[argc] = nullptr;
    qInstallMessageHandler(previous);
    passOnHeldMessages();
    return app;
}
