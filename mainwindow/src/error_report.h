// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <exception>
#include <functional>
#include <string_view>

#include <QObject>
#include <QString>

// The application's error report: a modal critical message box, owned by the
// application, with one OK button.

// What the user reads for `message` (single-byte text): measurement::reportText.
QString errorReportText(std::string_view message);

// The application's title: the executable's file name without its folder, cut
// at its first full stop, every character after the first lower-cased
// ("/usr/bin/MemBaca.bin" -> "Membaca"). applicationTitle() is this program's.
QString applicationTitleOf(const QString& executablePath);
QString applicationTitle();

// Shows the report for `message` and returns once the user has dismissed it;
// other windows take no input meanwhile.
void showErrorReport(std::string_view message);

// The reports of one window's failures. A file of bad lines plays on behind
// one report instead of piling up one report a line.
class ErrorReports : public QObject {
public:
    // An event's failure (measurement::reportText): shown at once, as
    // showErrorReport does.
    void show(const std::exception_ptr& failure);

    // A timer tick's failure. Qt fires no timer again while its handler runs,
    // so the report is shown once the tick has returned, and ticks go on
    // behind it; it keeps only the text shown. Dropped while another report
    // is up or waiting. A report still waiting goes with this object.
    void showAfterTick(const std::exception_ptr& failure);

private:
    int open_ = 0;  // shown or waiting
};

// Replaces what showErrorReport presents (the message box by default) with
// `presenter`, called with the caption and the text; an empty function restores
// the message box. For tests.
using ErrorPresenter = std::function<void(const QString& caption, const QString& text)>;
void setErrorPresenter(ErrorPresenter presenter);
