// SPDX-License-Identifier: GPL-3.0-or-later

#include "load_progress.h"

#include <algorithm>
#include <cstdint>

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>

namespace {

// Loads shorter than this show no dialog.
constexpr qint64 quietMilliseconds = 300;
// How often a Load lets the window paint, and so the charts redraw what is
// plotted so far: often enough to be seen growing, seldom enough to cost
// the Load little.
constexpr qint64 paintIntervalMilliseconds = 100;

}  // namespace

LoadProgress::~LoadProgress() { delete dialog_; }

void LoadProgress::start() { sinceStart_.start(); }

bool LoadProgress::keepGoing(const measurement::MainView::PlotProgress& progress) {
    // A file chosen other than through the dialog counts from its first readings.
    if (!sinceStart_.isValid())
        sinceStart_.start();
    const qint64 now = sinceStart_.elapsed();
    if (!dialog_) {
        if (now < quietMilliseconds) {
            // Paints and the charts' redraws only: without the dialog the
            // window would take clicks in the middle of the Load.
            if (now >= paintedAt_ + paintIntervalMilliseconds) {
                paintedAt_ = now;
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
            return true;
        }
        dialog_ = new QProgressDialog(window_);
        dialog_->setObjectName(QStringLiteral("LoadProgress"));
        dialog_->setWindowModality(Qt::WindowModal);
        // A full bar is not the end: the last readings are still to be plotted.
        dialog_->setAutoReset(false);
        dialog_->setAutoClose(false);
        dialog_->setMinimumDuration(0);
        dialog_->show();
        paintedAt_ = now - paintIntervalMilliseconds;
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
    if (now >= paintedAt_ + paintIntervalMilliseconds) {
        paintedAt_ = now;
        QCoreApplication::processEvents();
    }
    return !dialog_->wasCanceled();
}
