// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <utility>

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// Progress of a long job of the window (a Load, an export of data), for as
// long as the object lives. From the start the window paints up to 10 times
// a second, taking no input; once the job has run longer than a moment, a
// window-modal dialog named `name` shows how far it has come and offers
// Cancel (or Escape: the dialog keeps the keyboard while it is up). The
// dialog goes with the object.
class JobProgress {
public:
    JobProgress(QWidget* window, QString name) : window_(window), name_(std::move(name)) {}
    ~JobProgress();
    JobProgress(const JobProgress&) = delete;
    JobProgress& operator=(const JobProgress&) = delete;

    // The moment of quiet counts from now, or else from the first call of
    // keepGoing. Nothing is shown before.
    void start();

    // Called between batches of work with the share done in percent, 0 to
    // 100 (none when unknown: a busy bar), and the dialog's text: shows or
    // updates the dialog and lets the window paint when due. False once the
    // user has cancelled.
    bool keepGoing(std::optional<int> percent, const QString& label);

private:
    QWidget* window_;
    QString name_;
    QElapsedTimer sinceStart_;
    qint64 paintedAt_ = 0;  // when the window last painted, counted as sinceStart_
    QPointer<QProgressDialog> dialog_;
};
