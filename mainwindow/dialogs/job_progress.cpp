// SPDX-License-Identifier: GPL-3.0-or-later

#include "job_progress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>

namespace {

// Jobs shorter than this show no dialog.
constexpr qint64 quietMilliseconds = 300;
// How often a job lets the window paint, and so the charts redraw what a
// Load has plotted so far: often enough to be seen growing, seldom enough to
// cost the job little.
constexpr qint64 paintIntervalMilliseconds = 100;

}  // namespace

JobProgress::~JobProgress() { delete dialog_; }

void JobProgress::start() { sinceStart_.start(); }

bool JobProgress::keepGoing(std::optional<int> percent, const QString& label) {
    if (!sinceStart_.isValid())
        sinceStart_.start();
    const qint64 now = sinceStart_.elapsed();
    if (!dialog_) {
        if (now < quietMilliseconds) {
            // Paints and the charts' redraws only: without the dialog the
            // window would take clicks in the middle of the job.
            if (now >= paintedAt_ + paintIntervalMilliseconds) {
                paintedAt_ = now;
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            return true;
        }
        dialog_ = new QProgressDialog(window_);
        dialog_->setObjectName(name_);
        dialog_->setWindowModality(Qt::WindowModal);
        // A full bar is not the end: the job still has its last steps to do.
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setMinimumDuration(0);
        dialog_->show();
        paintedAt_ = now - paintIntervalMilliseconds;
    }
    if (percent) {
        dialog_->setRange(0, 100);
        dialog_->setValue(*percent);
    } else {
        dialog_->setRange(0, 0);
    }
    dialog_->setLabelText(label);
    // A click on the window behind makes it the active one, where Escape does
    // nothing: the keyboard goes back to the dialog.
    if (window_->isActiveWindow())
        dialog_->activateWindow();
    if (now >= paintedAt_ + paintIntervalMilliseconds) {
        paintedAt_ = now;
        QCoreApplication::processEvents();
    }
    return !dialog_->wasCanceled();
}
