// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * program_icon.cpp - the program's icon, the desktop entry's: looked for as
 * panel files are, beside the program, then in the installed tree around it,
 * then in the icon theme.  It goes on once the first window is on screen
 * (setProgramIconOnceShown), or when the About box asks for it.
 */
#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include "toolkit_p.h"

namespace {

bool programIconSet = false;

/* Read as the PNG it is: a reader left to guess the format first asks
 * every image plugin (jpeg, gif, ico...), loading each of them. */
QIcon programIcon()
{
    const QString command = QString::fromUtf8(programCommand());
    const QString name = command + ".png";
    const QString beside = QCoreApplication::applicationDirPath();
    for (const QString &path : {beside + '/' + name, beside + "/../share/icons/hicolor/256x256/apps/" + name}) {
        QImageReader png(path, "png");
        png.setAutoDetectImageFormat(false);
        const QImage image = png.read();
        if (!image.isNull())
            return QIcon(QPixmap::fromImage(image));
    }
    return QIcon::fromTheme(command);
}

/* On the event loop's next turn after the window is exposed: decoding the
 * icon is a few milliseconds the window need not wait for (a window manager
 * shows the icon when it comes). */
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

}  // namespace

void setProgramIcon()
{
    if (programIconSet)
        return;
    programIconSet = true;
    QApplication::setWindowIcon(programIcon());
}

void setProgramIconOnceShown(QWidget *window)
{
    if (!programIconSet && window->windowHandle())
        new IconOnceShown(window->windowHandle());
}
