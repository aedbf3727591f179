// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow/error_report.h"

#include "mainwindow/display_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Made on first use, so it can be set from other static initialisers. While it is empty, reports
// go to the message box.
ErrorPresenter& presenter() {
    static ErrorPresenter instance;
    return instance;
}

void showMessageBox(const QString& caption, const QString& text) {
    // Parented to the active window so it is centred on it; application modal
    // either way.
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void present(const QString& text) {
    if (presenter())
        presenter()(applicationTitle(), text);
    else
        showMessageBox(applicationTitle(), text);
}

}  // namespace

QString errorReportText(std::string_view message) {
    // Messages may quote a line of a sample file of any length.
    QString text = displayText(message);
    // Ends the report with a full stop if the last byte is above '.', as letters and digits are:
    // "not found" gets one, "not found." does not. Unsigned, so that bytes from 0x80 up count as
    // above too.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        text += QLatin1Char('.');
    return text;
}

QString applicationTitleOf(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    // Up to the first dot; without one, left(-1) keeps the whole name. "VIEWER.exe" gives
    // "Viewer".
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

QString applicationTitle() { return applicationTitleOf(QCoreApplication::applicationFilePath()); }

void showErrorReport(std::string_view message) { present(errorReportText(message)); }

void ErrorReports::show(std::string_view message) {
    // A count, not a flag, as events handled behind one report may show another.
    ++open_;
    showErrorReport(message);
    --open_;
}

void ErrorReports::showAfterTick(std::string_view message) {
    if (open_ > 0)
        return;
    // Counted from the queueing on, so further ticks that fail before the report appears are
    // dropped too.
    ++open_;
    QMetaObject::invokeMethod(
        this,
        [this, text = errorReportText(message)] {
            present(text);
            --open_;
        },
        Qt::QueuedConnection);
}

void setErrorPresenter(ErrorPresenter replacement) { presenter() = std::move(replacement); }
