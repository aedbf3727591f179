// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QPointer>

#include "measurement/main_view.h"

class QProgressDialog;
class QWidget;

// Progress of a long Load, for as long as the object lives: once plotting the
// chosen file has taken longer than a moment, a window-modal dialog shows the
// share of the file read (0 to 100 %) and counts the readings, and offers
// Cancel (or Escape: the dialog keeps the keyboard while it is up). From the
// start the window paints, and its charts redraw what is plotted so far, up
// to 10 times a second; it takes no input before the dialog is up. The
// dialog goes with the object.
class LoadProgress {
public:
    explicit LoadProgress(QWidget* window) : window_(window) {}
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // The file has been chosen: the moment of quiet counts from now, or else
    // from the first call of keepGoing. Nothing is shown before.
    void start();

    // Called between batches of plotted readings: shows or updates the dialog
    // and lets the window paint when due. False once the user has cancelled.
    bool keepGoing(const measurement::MainView::PlotProgress& progress);

private:
    QWidget* window_;
    QElapsedTimer sinceStart_;
    qint64 paintedAt_ = 0;  // when the window last painted, counted as sinceStart_
    QPointer<QProgressDialog> dialog_;
};
