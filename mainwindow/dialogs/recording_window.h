// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

#include <QWidget>

#include "chart/number_format.h"
#include "device/recorder.h"
#include "device/recording_request.h"

class QAction;
class QLabel;
class QPushButton;
class QTreeWidget;
class QVBoxLayout;

// A moment of a recording as the window tells it: "14:02:17" today, with its
// date ("2026-12-16 14:02:17") on another day.
QString recordingTime(const QDateTime& moment);

// What the window and the status line tell of a device that ends its lines
// with CR alone.
QString carriageReturnsNotice();

// "Recording", named "RecordingWindow": a small window of its own beside the
// main one, not modal, telling what the recording does or did: "Port" (and
// its baud rate), "File", "Started", "State", "Readings", "Bytes" (received,
// and left out on purpose), "Notice" when there is one, and "Disconnections":
// a row each time the device went away, with when ("Went away"), the sample
// the next reading gets ("Sample"), the unfinished line's bytes taken out of
// the file ("Taken out") and when it came back ("Returned"). Then "Stop
// recording" ("StopRecording"), which triggers `stop`, while recording.
// Further sections of the recording go after the disconnections (addSection).
class RecordingWindow : public QWidget {
public:
    RecordingWindow(QWidget* window, QAction* stop);

    // A recording has started: its port and file, the table emptied.
    void begin(const device::RecordingRequest& request);
    // Shows `status`, and `events`, those that came since the last time.
    void showStatus(const device::RecordingStatus& status, const std::vector<device::RecordingEvent>& events,
                    const chart::NumberSeparators& separators);
    // Adds `section` after the disconnections, above the button.
    void addSection(QWidget* section);

private:
    QLabel* port_;
    QLabel* file_;
    QLabel* started_;
    QLabel* state_;
    QLabel* readings_;
    QLabel* bytes_;
    QLabel* notice_;
    QTreeWidget* disconnections_;
    QVBoxLayout* sections_;
    QPushButton* stop_;
};
