// SPDX-License-Identifier: GPL-3.0-or-later
/*
 * modal_dialogs.h - answering the dialog a test is about to open.  A modal
 * dialog runs its own event loop, so the answer has to come from inside it:
 * WhenModal polls for the dialog and acts on it there.
 */
#ifndef LUMETRA2_MODAL_DIALOGS_H
#define LUMETRA2_MODAL_DIALOGS_H

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

/* How many times longer than usual a dialog may take: more under valgrind
 * (LUMETRA2_TEST_TIME_FACTOR, set by scripts/valgrind-check.sh). */
inline int dialogTimeFactor()
{
    const int factor = qEnvironmentVariableIntValue("LUMETRA2_TEST_TIME_FACTOR");
    return factor > 1 ? factor : 1;
}

/* Acts on the modal dialogs that open while it lives, from inside their
 * event loops: on the first one only, or on each one once (a file dialog and
 * then the message its choice leads to, say).  After the limit it stops and
 * fails the test if a dialog is still open, rejecting it, so that a broken
 * test fails instead of hanging; its timers go with the object. */
class WhenModal {
public:
    enum Dialogs { First, Each };

    explicit WhenModal(std::function<void(QWidget *)> act, Dialogs dialogs = First, int limitMs = 20000)
    {
        limitMs *= dialogTimeFactor();
        poll_.setInterval(10);
        QObject::connect(&poll_, &QTimer::timeout, [this, act, dialogs] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || modal == answered_)
                return;
            answered_ = modal;
            if (dialogs == First)
                poll_.stop();
            act(modal);
        });
        poll_.start();
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [this, limitMs] {
            poll_.stop();
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "a dialog was still open after " << limitMs / 1000 << " s";
                dialog->reject();
            }
        });
        watchdog_.start(limitMs);
    }

private:
    QTimer poll_, watchdog_;
    QPointer<QWidget> answered_;
};

/* Types path into the file dialog's name field and presses Return, as a
 * user does.  Rejects anything that is not a file dialog with a name field. */
inline bool typePathIntoFileDialog(QWidget *modal, const std::string &path)
{
    auto *dialog = qobject_cast<QFileDialog *>(modal);
    auto *name = dialog ? dialog->findChild<QLineEdit *>("fileNameEdit") : nullptr;
    if (name == nullptr) {
        ADD_FAILURE() << "expected a file dialog with a file name field";
        static_cast<QDialog *>(modal)->reject();
        return false;
    }
    name->setText(QString::fromStdString(path));
    QTest::keyClick(name, Qt::Key_Return);
    return true;
}

#endif
