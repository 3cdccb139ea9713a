// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * no_settings.cpp - nothing kept between runs.
 *
 * The viewer writes no file and keeps nothing between runs, and Qt would:
 * its file dialog saves its history, last folder and layout, its colour
 * dialog the custom colours, all through QSettings.  Every settings file Qt
 * could use is put inside /dev/null, which is no folder on any Unix: reading
 * finds nothing, writing fails quietly (for root too), and what the dialogs
 * keep lives in memory for the run.
 */
#include <QSettings>

#include "toolkit_p.h"

void keepNoSettings()
{
    const QString nowhere = QStringLiteral("/dev/null/lumetra2-keeps-no-settings");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}
