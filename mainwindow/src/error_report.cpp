// SPDX-License-Identifier: GPL-3.0-or-later

#include "error_report.h"

#include "measurement/report_text.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// Turns failures into report text and shows it through one process-wide presenter, or through the
// message box while that is empty. Each ErrorReports counts its own reports in open_, which lets
// showAfterTick() drop failures that arrive while one is up or queued; showErrorReport() bypasses
// that count.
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
    return QString::fromStdString(measurement::reportText(message));
}

QString applicationTitleOf(const QString& executablePath) {
    const QString name = QFileInfo(executablePath).fileName();
    // Without a full stop indexOf() gives -1, and left(-1) keeps the whole name.
    const QString stem = name.left(name.indexOf(QLatin1Char('.')));
    return stem.left(1) + stem.mid(1).toLower();
}

QString applicationTitle() { return applicationTitleOf(QCoreApplication::applicationFilePath()); }

void showErrorReport(std::string_view message) { present(errorReportText(message)); }

void ErrorReports::show(const std::exception_ptr& failure) {
    // Raised before presenting because the box runs its own event loop, in which timer ticks can
    // fail and must find the count above 0.
    ++open_;
    present(QString::fromStdString(measurement::reportText(failure)));
    --open_;
}

void ErrorReports::showAfterTick(const std::exception_ptr& failure) {
    if (open_ > 0)
        return;
    // Counted when queued, not when shown, so a second tick failing before delivery is dropped as
    // well.
    ++open_;
    QMetaObject::invokeMethod(
        this,
        [this, text = QString::fromStdString(measurement::reportText(failure))] {
            present(text);
            --open_;
        },
        Qt::QueuedConnection);
}

void setErrorPresenter(ErrorPresenter replacement) { presenter() = std::move(replacement); }
