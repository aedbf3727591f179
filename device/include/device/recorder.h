// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QString>

#include "device/recording_request.h"

class QThread;

namespace device {

class PortReader;

// How far a recording has come.
struct RecordingCounts {
    std::uint64_t received = 0;  // bytes read from the port
    std::uint64_t recorded = 0;  // of those, the bytes whose text is in the file
    std::uint64_t readings = 0;  // lines ended in the file after its two header lines
    // Received but left out on purpose: unfinished lines taken back, what a
    // returning device sent before its first line end, header lines sent
    // again, the LF of a CR LF where CRs end the lines.
    std::uint64_t leftOut = 0;
};

// The device going away or coming back, while recording with reconnect.
struct RecordingEvent {
    enum class Kind { wentAway, returned };
    Kind kind;
    QDateTime at;
    // The readings recorded before it: the sample number the next reading gets.
    std::uint64_t sample;
    // Going away: the bytes of the unfinished line taken back out of the file.
    std::uint64_t cutBytes = 0;
};

// What a recording is doing, for the window to show.
struct RecordingStatus {
    enum class State {
        recording,
        waiting,  // for the device to come back
        stopped,
    };
    State state = State::stopped;
    QDateTime started;
    QDateTime since;  // when the state began
    RecordingCounts counts;
    std::size_t events = 0;  // how many events() holds
    // Text whose unfinished line has grown past 1 KiB with CRs in it: the
    // device seems to end its lines with CR alone.
    bool carriageReturnsAlone = false;
};

// Records a serial port into a new sample file. The port is read on a thread
// of its own, so nothing the window does delays it; each read is written to
// the file at once, in order and whole (so it is never more than a read's
// worth behind), and pushed to the disk every half second. A recording ends
// when it is stopped, when the device goes (the port reports an error or
// closes) or when a write fails; the file keeps what was written. Asked to
// reconnect, it waits for a device that goes instead, the file open: an
// unfinished line is cut back out of the file, the path is tried again every
// pollMs (links followed anew), and once the port opens again with the same
// settings it records on into the same file, leaving out what DeviceText
// leaves out of a returning device.
class Recorder : public QObject {
    Q_OBJECT
public:
    static constexpr int pollMs = 100;

    explicit Recorder(QObject* parent = nullptr);
    // Stops a recording still running; a failure then goes unreported.
    ~Recorder() override;

    // Checks that the file does not exist, opens the port (8 data bits, no
    // parity, one stop bit, no flow control), creates the file (never over
    // an existing one) and writes the request's header lines; then records.
    // Must not be recording. Throws membaca::Failure, with nothing left
    // open: "'FILE' already exists; a recording never overwrites or appends
    // to a file", "The port 'PORT' does not exist", "The port 'PORT' may not be
    // opened by this user (see the group that owns it, usually dialout)",
    // "The port 'PORT' is busy: another program has it open", "Cannot open
    // the port 'PORT': <reason>", "Cannot create 'FILE': <reason>".
    void start(const RecordingRequest& request);

    // Records what the port holds still, then closes the port and the file.
    // Does nothing when not recording. Throws membaca::Failure when the
    // last write failed or bytes received were not all written (endText).
    void stop();

    bool isRecording() const { return reader_ != nullptr; }
    // The recording's request; the last one's after it ended.
    const RecordingRequest& request() const { return request_; }
    // So far; the final counts after it ended.
    RecordingCounts counts() const;
    // So far, or as it ended; stopped before the first recording.
    RecordingStatus status() const;
    // The device's going and coming, from the `first` on.
    std::vector<RecordingEvent> events(std::size_t first = 0) const;
    // Whether the file of the recording running holds its two header lines
    // whole (a text device may send them late).
    bool headerRecorded() const;

signals:
    // Bytes have reached the file. Told once until the receiver has run:
    // a burst of reads is one signal.
    void recorded();
    // The status's state, its events or its notice changed.
    void statusChanged();
    // The recording ended by itself; `reason` says why: "The device was
    // disconnected; recording stopped", or "Cannot write 'FILE': <reason>;
    // recording stopped", each followed by "; N bytes received from the
    // device were not written" where some were not.
    void ended(const QString& reason);

private:
    // Once the reader has finished: joins its thread and returns why it ended.
    QString wrapUp();

    RecordingRequest request_;
    std::uint64_t recordings_ = 0;  // started so far
    RecordingStatus last_;
    std::vector<RecordingEvent> lastEvents_;
    std::unique_ptr<QThread> thread_;
    std::unique_ptr<PortReader> reader_;
};

}  // namespace device
