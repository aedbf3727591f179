// SPDX-License-Identifier: GPL-3.0-or-later

#include "device_recording.h"

#include <exception>
#include <utility>

#include <QAction>
#include <QFileInfo>
#include <QWidget>

#include "error_report.h"
#include "measurement/numbers.h"
#include "membaca/failure.h"
#include "record_dialog.h"

namespace {

constexpr int statusMs = 250;
// A device may write a thousand times a second; reading the file after each
// write would cost far more than the readings' latency gains.
constexpr int lookMs = 10;

QAction* command(QWidget* window, const QString& text) {
    auto* action = new QAction(text, window);
    action->setObjectName(text);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // On the window, so that the shortcut works on every page.
    window->addAction(action);
    return action;
}

}  // namespace

DeviceRecording::DeviceRecording(QWidget* window, ErrorReports& reports,
                                 const chart::NumberSeparators& separators, Following following)
    : QObject(window),
      window_(window),
      reports_(reports),
      separators_(separators),
      following_(std::move(following)),
      record_(command(window, QStringLiteral("Record from device\u2026"))),
      stop_(command(window, QStringLiteral("Stop recording"))) {
    statusTimer_.setInterval(statusMs);
    look_.setInterval(lookMs);
    look_.setSingleShot(true);
    connect(&look_, &QTimer::timeout, this, &DeviceRecording::lookAtTheFile);
    connect(&statusTimer_, &QTimer::timeout, this, &DeviceRecording::updateStopText);
    connect(record_, &QAction::triggered, this, &DeviceRecording::ask);
    connect(stop_, &QAction::triggered, this, &DeviceRecording::stop);
    connect(&recorder_, &device::Recorder::recorded, this, &DeviceRecording::recorded);
    connect(&recorder_, &device::Recorder::ended, this, &DeviceRecording::ended);
    showRecording(false);
}

void DeviceRecording::ask() {
    RecordDialog dialog(window_);
    if (dialog.exec() == QDialog::Accepted)
        start(dialog.request());
}

void DeviceRecording::start(device::RecordingRequest request) {
    try {
        // A header the Load would refuse is refused before anything is written.
        if (request.header) {
            const char separator = static_cast<char>(separators_.decimal.unicode());
            measurement::toReal(request.header->lowestPoint.toStdString(), separator);
            measurement::toReal(request.header->range.toStdString(), separator);
        }
        // The window's current folder must not change what is followed.
        request.file = QFileInfo(request.file).absoluteFilePath();
        // Before the start, which tells at once of a header already written.
        loaded_ = false;
        recorder_.start(request);
    } catch (...) {
        reports_.show(std::current_exception());
        return;
    }
    showRecording(true);
}

void DeviceRecording::recorded() {
    if (loaded_) {
        if (!look_.isActive())
            look_.start();
    } else if (recorder_.headerRecorded()) {
        loaded_ = true;
        following_.start(recorder_.request().file);
    }
}

void DeviceRecording::lookAtTheFile() {
    if (loaded_)
        following_.changed(recorder_.request().file);
}

void DeviceRecording::stop() {
    if (!recorder_.isRecording())
        return;
    std::exception_ptr failure;
    try {
        recorder_.stop();
    } catch (...) {
        failure = std::current_exception();
    }
    ended({});
    if (failure)
        reports_.show(failure);
}

void DeviceRecording::ended(const QString& reason) {
    // Following's end reads the rest.
    look_.stop();
    showRecording(false);
    if (loaded_)
        following_.ended(recorder_.request().file);
    loaded_ = false;
    if (!reason.isEmpty())
        reports_.show(std::make_exception_ptr(membaca::Failure(reason.toStdString())));
}

QString DeviceRecording::statusLine() const {
    if (!recorder_.isRecording())
        return {};
    return QStringLiteral("Recording %1: %2 readings")
        .arg(recorder_.request().port)
        .arg(recorder_.counts().readings);
}

// One shortcut for both: only the command that can act is there.
void DeviceRecording::showRecording(bool recording) {
    record_->setVisible(!recording);
    stop_->setVisible(recording);
    if (recording)
        statusTimer_.start();
    else
        statusTimer_.stop();
    updateStopText();
}

void DeviceRecording::updateStopText() {
    const QString text = recorder_.isRecording() ? QStringLiteral("Stop recording %1: %2 readings")
                                                       .arg(recorder_.request().port)
                                                       .arg(recorder_.counts().readings)
                                                 : QStringLiteral("Stop recording");
    if (stop_->text() != text)
        stop_->setText(text);
}
