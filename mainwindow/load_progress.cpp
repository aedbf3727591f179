#include "mainwindow/load_progress.h"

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
        dialog_->setRange(0, 0);  // the number of lines is not known in advance
        dialog_->setMinimumDuration(0);
        dialog_->show();
    }
    dialog_->setLabelText(QStringLiteral("%L1 readings").arg(qulonglong(progress.readings)));
    QCoreApplication::processEvents();
    return !dialog_->wasCanceled();
}
