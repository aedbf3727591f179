// SPDX-License-Identifier: GPL-3.0-or-later

#include "export_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

// Exports shorter than this show nothing.
constexpr qint64 quietMilliseconds = 300;

}  // namespace

ExportProgress::ExportProgress(QWidget* window) : window_(window) { sinceStart_.start(); }

ExportProgress::~ExportProgress() { delete dialog_; }

bool ExportProgress::keepGoing(double share) {
    if (!dialog_) {
        if (sinceStart_.elapsed() < quietMilliseconds)
            return true;
        dialog_ = new QProgressDialog(window_);
        dialog_->setObjectName(QStringLiteral("ExportProgress"));
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setLabelText(QStringLiteral("Exporting data\u2026"));
        dialog_->setRange(0, 100);
        // A full bar is not the end: the file is still to be completed.
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setMinimumDuration(0);
        dialog_->show();
    }
    dialog_->setValue(qBound(0, int(share * 100), 100));
    // A click on the window behind makes it the active one, where Escape does
    // nothing: the keyboard goes back to the dialog.
    if (window_->isActiveWindow())
        dialog_->activateWindow();
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}
