// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * dialogs.cpp - the modal dialogs the viewer asks for: choosing a file to
 * open (FileSelectPopup), a message (MessagePopup) and the About box
 * (AboutPopup).
 *
 * The file dialog is Qt's own, not the desktop's, so that it looks the same
 * everywhere and tests and a bare X server can drive it.  Each dialog runs in
 * a DispatchScope, so a window discarded while it is open (its parent, say)
 * is deleted only after it has returned; it is still made on the heap and
 * held by QPointer, so that a parent deleted some other way cannot leave it
 * deleted twice.
 */
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>
#include <cstring>

#include "toolkit_p.h"

namespace {

struct TypeName {
    const char *extension;
    const char *name;
};

const TypeName kTypeNames[] = {
    {"dat", "Data files"}, {"txt", "Text files"}, {"csv", "CSV files"},
};

/* "*.dat" -> "Data files", "*.xyz" -> "XYZ files". */
QString typeName(const QString &pattern)
{
    if (!pattern.startsWith("*."))
        return QStringLiteral("Matching files");
    const QString extension = pattern.mid(2);
    for (const TypeName &t : kTypeNames)
        if (extension.compare(QLatin1String(t.extension), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.name);
    return extension.toUpper() + " files";
}

/* "*.dat;*.txt" -> "Data files (*.dat)", "Text files (*.txt)", then all files
 * unless the caller restricts the choice to the listed types. */
QStringList nameFilters(const QString &typeList, bool restrictExtension)
{
    QStringList filters;
    for (const QString &item : typeList.split(';', Qt::SkipEmptyParts)) {
        const QString pattern = item.trimmed();
        if (!pattern.isEmpty() && pattern != "*" && pattern != "*.*")
            filters << QStringLiteral("%1 (%2)").arg(typeName(pattern), pattern);
    }
    if (!restrictExtension || filters.isEmpty())
        filters << QStringLiteral("All files (*)");
    return filters;
}

/* A default pattern with a wildcard picks the filter that holds it; any
 * other is a file name to start with. */
void selectDefault(QFileDialog *dialog, const QString &pattern)
{
    if (pattern.isEmpty())
        return;
    if (!pattern.contains('*') && !pattern.contains('?')) {
        dialog->selectFile(pattern);
        return;
    }
    for (const QString &filter : dialog->nameFilters())
        if (filter.contains('(' + pattern + ')'))
            dialog->selectNameFilter(filter);
}

QString startFolder(const char *directory)
{
    const QString folder = directory ? QFile::decodeName(directory) : QString();
    return folder.isEmpty() ? QDir::currentPath() : folder;
}

/* Plain paragraphs as rich text, so that the name can stand out above them. */
QString paragraphsAsHtml(const QString &text)
{
    QString html;
    for (const QString &paragraph : text.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts))
        html += "<p>" + paragraph.trimmed().toHtmlEscaped().replace('\n', "<br>") + "</p>";
    return html;
}

}  // namespace

/* The window under a modal dialog gets the keyboard back when the dialog
 * has closed.  The window manager may give it back while Qt still runs the
 * dialog: Qt then takes the window as the focus window but, as the dialog
 * still blocks it, not as the active window of its widgets, and no later
 * activation comes, as to the window manager the window is active.  Its
 * widgets would have no focus (no focus frame, no focus a screen reader is
 * told of) until the user clicked it.  So once the dialog has gone, a window
 * that holds the keyboard but is not active is made active. */
class ActiveAgain {
public:
    ActiveAgain() : window_(QApplication::activeWindow()) {}
    ~ActiveAgain()
    {
        QCoreApplication::processEvents();  // the window manager's own activation, if it comes
        if (!window_ || !window_->isVisible() || QApplication::activeWindow())
            return;
        if (QGuiApplication::focusWindow() == window_->windowHandle())
            QApplication::setActiveWindow(window_);
        else
            window_->activateWindow();
    }
    ActiveAgain(const ActiveAgain &) = delete;
    ActiveAgain &operator=(const ActiveAgain &) = delete;

private:
    QPointer<QWidget> window_;
};

int copyPathOut(const QString &path, char *buffer, int size)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() + 1 > size)
        return ERR_NO_FIT;
    std::memcpy(buffer, encoded.constData(), size_t(encoded.size()) + 1);  // with its NUL
    return 0;
}

/* The button label, restrictDirectory and allowCancel are not honoured: the
 * dialog always says Open, may wander anywhere and can always be cancelled. */
int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec,
                    const char *fileTypeList, const char *title, int, int,
                    int restrictExtension, int, int allowMakeDirectory, char *pathName)
{
    if (!pathName || !qApp)
        return ERR_BAD_ARGUMENT;
    const DispatchScope scope;
    const ActiveAgain afterwards;
    QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow(),
                                                   decodeText(title ? title : ""),
                                                   startFolder(defaultDirectory));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ReadOnly, !allowMakeDirectory);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setNameFilters(nameFilters(decodeText(fileTypeList ? fileTypeList : ""),
                                       restrictExtension != 0));
    selectDefault(dialog, decodeText(defaultFileSpec ? defaultFileSpec : ""));
    const bool chosen = dialog->exec() == QDialog::Accepted;
    const QStringList files = dialog ? dialog->selectedFiles() : QStringList();
    delete dialog;
    if (!chosen || files.isEmpty())
        return 0;
    const QString path = QFileInfo(files.first()).absoluteFilePath();
    return copyPathOut(path, pathName, MAX_PATHNAME_LEN) == 0 ? 1 : ERR_NO_FIT;
}

int MessagePopup(const char *title, const char *message)
{
    const QString titleText = decodeText(title ? title : "");
    const QString messageText = decodeText(message ? message : "");
    if (!qApp) {  // no window can be shown; the user should still learn of it
        std::fprintf(stderr, "%s: %s: %s\n", programCommand(), qPrintable(titleText),
                     qPrintable(messageText));
        return ERR_BAD_ARGUMENT;
    }
    const DispatchScope scope;
    const ActiveAgain afterwards;
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Information, titleText, messageText,
                                                QMessageBox::Ok, QApplication::activeWindow());
    box->setTextFormat(Qt::PlainText);
    box->exec();
    delete box;  // null when it went with its parent
    return 0;
}

int AboutPopup(const char *text)
{
    if (!qApp)
        return ERR_BAD_ARGUMENT;
    const DispatchScope scope;
    const ActiveAgain afterwards;
    const ProgramIdentity &program = programIdentity();
    const QString title = decodeText(program.title), version = decodeText(program.version);
    QPointer<QMessageBox> box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(QStringLiteral("About %1").arg(title));
    box->setTextFormat(Qt::RichText);
    box->setText(QStringLiteral("<h3>%1 %2</h3>").arg(title.toHtmlEscaped(), version.toHtmlEscaped())
                 + paragraphsAsHtml(decodeText(text ? text : ""))
                 + QStringLiteral("<p>Running on Qt %1</p>").arg(QString::fromLatin1(qVersion())));
    setProgramIcon();
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        box->setIconPixmap(icon.pixmap(64, 64));
    box->exec();
    delete box;  // null when it went with its parent
    return 0;
}
