// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

#include "device/recorder.h"
#include "device/recording_request.h"
#include "device_text.h"
#include "disk_sync.h"
#include "serial_line.h"

class QTimer;

namespace device {

// The recording's work on its own thread: the port, the file and the sync.
// open(), finish() and the slots run on that thread; the counts and the
// status may be read from any.
class PortReader : public QObject {
    Q_OBJECT
public:
    explicit PortReader(RecordingRequest request);
    ~PortReader() override;

    // Opens the port, then creates the file and writes the header. Returns
    // the failure's text (see Recorder::start), empty when recording.
    QString open();
    // Records what the port holds still and closes everything. Nothing once
    // ended.
    void finish();

    RecordingCounts counts() const;
    RecordingStatus status() const;
    std::vector<RecordingEvent> events(std::size_t first) const;
    bool headerRecorded() const { return lineEnds_ >= headerLines; }
    // The receiver of `recorded` has run: the next write tells again.
    void untell() { told_ = false; }
    // Once ended: why it ended by itself and what was lost, or empty.
    QString endText() const;

signals:
    void recorded();
    void statusChanged();
    void ended();

private:
    static constexpr std::uint64_t headerLines = 2;
    // An unfinished line this long with CRs in it comes from a device that
    // ends its lines with CR alone.
    static constexpr std::uint64_t longUnfinishedLine = 1024;

    // A port set up as asked, open, or the failure's text.
    QString openPort(std::unique_ptr<SerialLine>& port) const;
    void listen();
    void readPort();
    void portFailed();
    // The device went away: waits for it with the file open.
    void waitForTheDevice();
    void lookForTheDevice();
    // Writes the text of `bytes` from the device; false when a write failed,
    // the recording then ended.
    bool record(QByteArrayView bytes);
    // Writes `text` of the device's; false when a write failed, the
    // recording then ended.
    bool recordText(const QByteArray& text);
    // Writes all of `text`; how much was written, less only when a write failed.
    qint64 write(const QByteArray& text);
    // Notes `text`, just written: for the device's text, and the file's
    // size, its last line end and whether its unfinished line holds a CR.
    void wrote(QByteArrayView text);
    // Takes an unfinished line back out of the file; its bytes.
    std::uint64_t cutUnfinishedLine();
    void setState(RecordingStatus::State state);
    void end(const QString& reason);

    RecordingRequest request_;
    DeviceText text_;
    QByteArray scratch_;  // the text of a read
    std::unique_ptr<SerialLine> port_;
    QTimer* poll_;  // while waiting for the device
    QFile file_;
    std::unique_ptr<DiskSync> sync_;
    bool ended_ = false;
    QString reason_;
    std::uint64_t fileSize_ = 0;
    std::uint64_t lastLineEnd_ = 0;          // just after the file's last LF
    bool carriageReturnUnfinished_ = false;  // in the unfinished line
    std::uint64_t cutTotal_ = 0;             // bytes of unfinished lines taken back
    std::atomic<std::uint64_t> received_{0};
    std::atomic<std::uint64_t> recorded_{0};
    std::atomic<std::uint64_t> lineEnds_{0};
    std::atomic<std::uint64_t> leftOut_{0};
    std::atomic<bool> told_{false};
    mutable std::mutex statusMutex_;
    RecordingStatus status_;  // its counts are filled in when asked
    std::vector<RecordingEvent> events_;
};

}  // namespace device
