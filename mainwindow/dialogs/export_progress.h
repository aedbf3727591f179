// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

// Progress of a long export, for as long as the object lives: once writing
// has taken longer than a moment, a window-modal dialog named
// "ExportProgress" shows the share written (0 to 100 %) and offers Cancel (or
// Escape). The window keeps painting meanwhile. The dialog goes with the
// object.
class ExportProgress {
public:
    // The moment of quiet counts from now.
    explicit ExportProgress(QWidget* window);
    ~ExportProgress();
    ExportProgress(const ExportProgress&) = delete;
    ExportProgress& operator=(const ExportProgress&) = delete;

    // Called between batches of lines with the share written, 0 to 1: shows
    // or updates the dialog when due and lets the window paint. False once
    // the user has cancelled.
    bool keepGoing(double share);

private:
    QWidget* window_;
    QElapsedTimer sinceStart_;
    QPointer<QProgressDialog> dialog_;
};
