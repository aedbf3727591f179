// SPDX-License-Identifier: GPL-3.0-or-later

#include "device_recording.h"

#include <exception>
#include <utility>

#include <QAction>
#include <QFileInfo>
#include <QWidget>

#include "chart/measurement_chart.h"
#include "error_report.h"
#include "measurement/numbers.h"
#include "membaca/failure.h"
#include "record_dialog.h"
#include "recording_window.h"

namespace {

// Runs a recording from a device and keeps the plot, the chart's status line, the Stop command and
// the recording window in step with it. start() checks the request, starts the recorder and
// prepares the following; the recorder's signals then lead to loading the file once its header is
// written, and after that to reading what was added, at most once per short interval. Both stop()
// and the recorder's own end go through ended(), which reads the rest and resets the state. A
// repeating timer refreshes the status while recording.
constexpr int statusMs = 250;
// A device may write a thousand times a second; reading the file after each
// write would cost far more than the readings' latency gains.
constexpr int lookMs = 10;

QAction* command(QWidget* window, const QString& text) {
    auto* action = new QAction(text, window);
    action->setObjectName(text);
    // Both commands get this shortcut. Qt triggers neither of two active actions sharing one, so
    // showRecording() must keep one of them hidden.
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // On the window, so that the shortcut works on every page.
    window->addAction(action);
    return action;
}

}  // namespace

DeviceRecording::DeviceRecording(QWidget* window, ErrorReports& reports,
                                 const chart::NumberSeparators& separators, Following following,
                                 chart::MeasurementChart* statusChart)
    : QObject(window),
      window_(window),
      reports_(reports),
      separators_(separators),
      following_(std::move(following)),
      // A child, so that a benchmark can find it.
      recorder_(this),
      record_(command(window, QStringLiteral("Record from device\u2026"))),
      stop_(command(window, QStringLiteral("Stop recording"))),
      windowCommand_(new QAction(QStringLiteral("Recording\u2026"), window)),
      statusChart_(statusChart) {
    windowCommand_->setObjectName(windowCommand_->text());
    // Enabled by the first recording that starts, and left so afterwards, so that the window can
    // still be opened when the recording is over.
    windowCommand_->setEnabled(false);
    connect(windowCommand_, &QAction::triggered, this, &DeviceRecording::showWindow);
    connect(statusChart_, &chart::MeasurementChart::cleared, this, &DeviceRecording::curvesCleared);
    connect(&recorder_, &device::Recorder::statusChanged, this, &DeviceRecording::updateStatus);
    statusTimer_.setInterval(statusMs);
    look_.setInterval(lookMs);
    look_.setSingleShot(true);
    connect(&look_, &QTimer::timeout, this, &DeviceRecording::lookAtTheFile);
    connect(&statusTimer_, &QTimer::timeout, this, &DeviceRecording::updateStatus);
    connect(record_, &QAction::triggered, this, &DeviceRecording::ask);
    connect(stop_, &QAction::triggered, this, &DeviceRecording::stop);
    connect(&recorder_, &device::Recorder::recorded, this, &DeviceRecording::recorded);
    connect(&recorder_, &device::Recorder::ended, this, &DeviceRecording::ended);
    // Hides the Stop command from the outset.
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
            // The numbers themselves are dropped; the calls are made for the exception they throw
            // on text that cannot be read, which ends in the catch below.
            const char separator = static_cast<char>(separators_.decimal.unicode());
            measurement::toReal(request.header->lowestPoint.toStdString(), separator);
            measurement::toReal(request.header->range.toStdString(), separator);
        }
        // The window's current folder must not change what is followed.
        request.file = QFileInfo(request.file).absoluteFilePath();
        // Before the start, which tells at once of a header already written.
        loaded_ = false;
        // The recorder may signal from within its start, before begun() has run. recorded()
        // ignores such signals, and the call at the end of this method makes up for them.
        starting_ = true;
        recorder_.start(request);
        starting_ = false;
    } catch (...) {
        // Left set, it would make recorded() ignore every signal from then on.
        starting_ = false;
        reports_.show(std::current_exception());
        return;
    }
    // Must come before recorded(), which may load the file. A clearing of the chart here does not
    // drop the status, since the recorder is already running.
    following_.begun();
    statusOnChart_ = true;
    windowCommand_->setEnabled(true);
    eventsShown_ = 0;
    if (shown_)
        shown_->begin(recorder_.request());
    showRecording(true);
    // A header already written is loaded now, on the cleared curves.
    recorded();
}

void DeviceRecording::recorded() {
    if (starting_)
        return;
    if (loaded_) {
        // A running timer is not restarted: with a write every millisecond, restarting would put
        // the look off for as long as the writes go on. Left alone, it covers some ten writes with
        // one look.
        if (!look_.isActive())
            look_.start();
    } else if (recorder_.headerRecorded()) {
        // Set before the call, so that a signal arriving during the load asks for a look instead
        // of a second load.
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
        // Held back until ended() has put the commands and the following in order, so that a
        // failed stop does not leave the window as if still recording.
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
    // A recording that ended before its header was complete was never loaded, so there is nothing
    // to finish.
    if (loaded_)
        following_.ended(recorder_.request().file);
    loaded_ = false;
    // stop() passes an empty reason, as an end the operator asked for needs no report.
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

QString DeviceRecording::chartStatus() const {
    using State = device::RecordingStatus::State;
    const device::RecordingStatus status = recorder_.status();
    // No recording has been started yet, so there is nothing to tell.
    if (!status.started.isValid())
        return {};
    const QString port = recorder_.request().port;
    // Shortens a device path to its last part, /dev/ttyUSB0 to ttyUSB0; a port for which that
    // comes out empty is shown whole.
    const QString name = QFileInfo(port).fileName().isEmpty() ? port : QFileInfo(port).fileName();
    // Once stopped, the time runs up to the moment of stopping and stands still; otherwise it runs
    // on to now, waiting included.
    const qint64 seconds =
        status.started.secsTo(status.state == State::stopped ? status.since : QDateTime::currentDateTime());
    // Hours are not padded and may pass 24: 3725 seconds give 1:02:05.
    const QString elapsed = QStringLiteral("%1:%2:%3")
                                .arg(seconds / 3600)
                                .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                                .arg(seconds % 60, 2, 10, QChar(u'0'));
    const QString readings =
        QStringLiteral("%1 readings").arg(chart::formatNumber(double(status.counts.readings), separators_));
    QString text;
    switch (status.state) {
    case State::recording:
        text = QStringLiteral("%1 \u00b7 %2 \u00b7 %3 \u00b7 recording").arg(name, readings, elapsed);
        break;
    case State::waiting:
        text = QStringLiteral("%1 \u00b7 %2 \u00b7 waiting for %3 since %4")
                   .arg(readings, elapsed, name, recordingTime(status.since));
        // Asks for the events from the last one on, so the front is the latest.
        if (const std::vector<device::RecordingEvent> last = recorder_.events(status.events - 1);
            !last.empty() && last.front().cutBytes > 0)
            text += QStringLiteral("\nIts unfinished line was taken out of the file.");
        break;
    case State::stopped:
        text = QStringLiteral("%1 \u00b7 %2 \u00b7 %3 \u00b7 stopped").arg(name, readings, elapsed);
        break;
    }
    if (status.carriageReturnsAlone)
        text += u'\n' + carriageReturnsNotice();
    return text;
}

// One shortcut for both: only the command that can act is there.
void DeviceRecording::showRecording(bool recording) {
    record_->setVisible(!recording);
    stop_->setVisible(recording);
    if (recording)
        statusTimer_.start();
    else
        statusTimer_.stop();
    updateStatus();
}

void DeviceRecording::updateStatus() {
    const QString text = recorder_.isRecording() ? QStringLiteral("Stop recording %1: %2 readings")
                                                       .arg(recorder_.request().port)
                                                       .arg(recorder_.counts().readings)
                                                 : QStringLiteral("Stop recording");
    if (stop_->text() != text)
        stop_->setText(text);
    if (statusOnChart_)
        statusChart_->setStatusLine(chartStatus());
    if (shown_) {
        // Passes on only the events not yet shown: with 3 shown and 5 recorded, the last two go
        // out and the count becomes 5.
        const std::vector<device::RecordingEvent> events = recorder_.events(eventsShown_);
        eventsShown_ += events.size();
        shown_->showStatus(recorder_.status(), events, separators_);
    }
}

void DeviceRecording::showWindow() {
    if (!shown_) {
        shown_ = new RecordingWindow(window_, stop_);
        for (const std::function<QWidget*()>& make : sections_)
            shown_->addSection(make());
        shown_->begin(recorder_.request());
        // The new window has shown nothing yet, so updateStatus() below hands it all the events so
        // far.
        eventsShown_ = 0;
    }
    updateStatus();
    shown_->show();
    shown_->raise();
    shown_->activateWindow();
}

// The status stays with the recording's points.
void DeviceRecording::curvesCleared() {
    if (recorder_.isRecording() || !statusOnChart_)
        return;
    // Keeps later calls of updateStatus() from putting the old recording's line back on the chart.
    statusOnChart_ = false;
    statusChart_->setStatusLine({});
}
