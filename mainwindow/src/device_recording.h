// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

#include <QObject>
#include <QString>
#include <QTimer>

#include "chart/number_format.h"
#include "device/recorder.h"
#include "device/recording_request.h"

class ErrorReports;
class QAction;
class QWidget;

// Recording from a device while the window follows the recording.
// "Record from device…" (Ctrl+R) asks in the RecordDialog and starts;
// "Stop recording" (the same shortcut, offered instead while recording) stops.
// While recording its text, and statusLine(), name the port and the readings
// recorded so far. The file is loaded and followed as soon as its two header
// lines are in it; when the recording ends (stopped, the device gone, a write
// failed), following ends as at a Ctrl-Z and the points stay. Failures go to
// the window's error report; each action's object name is its caption.
class DeviceRecording : public QObject {
public:
    // What the recording asks of the window, for its file.
    struct Following {
        std::function<void(const QString& file)> start;    // load it and follow it, "don't simulate" checked
        std::function<void(const QString& file)> changed;  // more of it has arrived
        std::function<void(const QString& file)> ended;    // no more will
    };

    // `separators` are the user's, for checking a header typed.
    DeviceRecording(QWidget* window, ErrorReports& reports, const chart::NumberSeparators& separators,
                    Following following);

    QAction* recordAction() const { return record_; }
    QAction* stopAction() const { return stop_; }

    // Starts recording as asked, a header's texts checked first as a Load
    // checks them; a failure is reported and nothing starts.
    void start(device::RecordingRequest request);
    // Stops the recording, if any; a failure of its last writes is reported.
    void stop();

    // "Recording PORT: N readings" while recording, empty otherwise.
    QString statusLine() const;

private:
    void ask();
    void recorded();
    void lookAtTheFile();
    void ended(const QString& reason);
    void showRecording(bool recording);
    void updateStopText();

    QWidget* window_;
    ErrorReports& reports_;
    const chart::NumberSeparators& separators_;
    Following following_;
    device::Recorder recorder_;
    QAction* record_;
    QAction* stop_;
    QTimer statusTimer_;
    QTimer look_;          // one look at the file serves the device's writes until then
    bool loaded_ = false;  // the file was given to following
};
