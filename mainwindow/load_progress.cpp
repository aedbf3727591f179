// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow/load_progress.h"

#include <algorithm>
#include <cstdint>

#include <QCoreApplication>
#include <QProgressDialog>

namespace {

// Loads shorter than this show nothing.
constexpr qint64 quietMilliseconds = 300;

}  // namespace

LoadProgress::~LoadProgress() { delete dialog_; }

void LoadProgress::start() { sinceStart_.start(); }

bool LoadProgress::keepGoing(const measurement::MainView::PlotProgress& progress) {
    if (!dialog_) {
        if (!sinceStart_.isValid() || sinceStart_.elapsed() < quietMilliseconds)
            return true;
        dialog_ = new QProgressDialog(window_);
        dialog_->setObjectName(QStringLiteral("LoadProgress"));
        dialog_->setWindowModality(Qt::WindowModal);
        // A full bar is not the end: the last readings are still to be plotted.
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setMinimumDuration(0);
        dialog_->show();
    }
    // A file whose size the system does not tell (as in /proc) shows a busy bar.
    if (progress.fileBytes > 0) {
        dialog_->setRange(0, 100);
        dialog_->setValue(int(std::min<std::uint64_t>(progress.bytesRead * 100 / progress.fileBytes, 100)));
    } else {
        dialog_->setRange(0, 0);
    }
    dialog_->setLabelText(QStringLiteral("%L1 readings").arg(qulonglong(progress.readings)));
    // A click on the window behind makes it the active one, where Escape does
    // nothing: the keyboard goes back to the dialog.
    if (window_->isActiveWindow())
        dialog_->activateWindow();
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}
