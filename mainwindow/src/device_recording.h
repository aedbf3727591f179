// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <QObject>
#include <QString>
#include <QTimer>

#include "chart/number_format.h"
#include "device/recorder.h"
#include "device/recording_request.h"

namespace chart {
class MeasurementChart;
}  // namespace chart
class ErrorReports;
class QAction;
class QWidget;
class RecordingWindow;

// Recording from a device while the window follows the recording.
// "Record from device…" (Ctrl+R) asks in the RecordDialog and starts;
// "Stop recording" (the same shortcut, offered instead while recording) stops.
// While recording its text, and statusLine(), name the port and the readings
// recorded so far. A recording starts as "Reload" does, on cleared curves at
// sample 0, with the data pages taking input; its file is loaded and followed
// as soon as its two header lines are in it; when the recording ends
// (stopped, the device gone, a write failed), following ends as at a Ctrl-Z
// and the points stay. From its start until the curves are cleared while
// none runs, the chart given shows its status line (port, readings, time
// since the start, state and notices), and "Recording…" shows the
// RecordingWindow. Failures go to the window's error report; each action's
// object name is its caption.
class DeviceRecording : public QObject {
public:
    // What the recording asks of the window, for its file.
    struct Following {
        std::function<void()> begun;                       // a recording has started
        std::function<void(const QString& file)> start;    // load it and follow it, "don't simulate" checked
        std::function<void(const QString& file)> changed;  // more of it has arrived
        std::function<void(const QString& file)> ended;    // no more will
    };

    // `separators` are the user's, for checking a header typed and for the
    // numbers told; `statusChart` shows the status line.
    DeviceRecording(QWidget* window, ErrorReports& reports, const chart::NumberSeparators& separators,
                    Following following, chart::MeasurementChart* statusChart);

    QAction* recordAction() const { return record_; }
    QAction* stopAction() const { return stop_; }
    // "Recording…", once a recording has started.
    QAction* windowAction() const { return windowCommand_; }

    // Starts recording as asked, a header's texts checked first as a Load
    // checks them; a failure is reported and nothing starts.
    void start(device::RecordingRequest request);
    // Stops the recording, if any; a failure of its last writes is reported.
    void stop();
    // A section the Recording window shows after its own, made when the window is.
    void addWindowSection(std::function<QWidget*()> make) { sections_.push_back(std::move(make)); }

    // "Recording PORT: N readings" while recording, empty otherwise.
    QString statusLine() const;
    // The chart's status line: "PORT · N readings · h:mm:ss · recording"
    // (waiting: "N readings · h:mm:ss · waiting for PORT since 14:02:17",
    // stopped: "… · stopped"), then a line for each notice; empty before the
    // first recording.
    QString chartStatus() const;

private:
    void ask();
    void recorded();
    void lookAtTheFile();
    void ended(const QString& reason);
    void showRecording(bool recording);
    void updateStatus();
    void showWindow();
    void curvesCleared();

    QWidget* window_;
    ErrorReports& reports_;
    const chart::NumberSeparators& separators_;
    Following following_;
    device::Recorder recorder_;
    QAction* record_;
    QAction* stop_;
    QAction* windowCommand_;
    chart::MeasurementChart* statusChart_;
    RecordingWindow* shown_ = nullptr;  // once asked for
    std::vector<std::function<QWidget*()>> sections_;
    std::size_t eventsShown_ = 0;  // by shown_
    QTimer statusTimer_;
    QTimer look_;            // one look at the file serves the device's writes until then
    bool loaded_ = false;    // the file was given to following
    bool starting_ = false;  // its news waits for the curves to be cleared
    bool statusOnChart_ = false;
};
