// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * panel_locate.cpp - where LoadPanel finds a panel file named by its bare
 * name: beside the program, then in ../share/<command> from the program's
 * folder, so that an installed tree may be moved as a whole, then in the
 * data folder the program was built for.  A name with a folder in it is
 * taken as it is.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "toolkit_p.h"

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
    const ProgramIdentity &program = programIdentity();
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
