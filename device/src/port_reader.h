// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QString>

#include "device/recorder.h"
#include "device/recording_request.h"
#include "disk_sync.h"
#include "serial_line.h"

namespace device {

// The recording's work on its own thread: the port, the file and the sync.
// open(), finish() and the slots run on that thread; the counts may be read
// from any.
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
    bool headerRecorded() const { return lineEnds_ >= headerLines; }
    // The receiver of `recorded` has run: the next write tells again.
    void untell() { told_ = false; }
    // Once ended: why it ended by itself and what was lost, or empty.
    QString endText() const;

signals:
    void recorded();
    void ended();

private:
    static constexpr std::uint64_t headerLines = 2;

    QString openPort();
    void readPort();
    void portFailed();
    // Writes the text of `bytes` from the device; false when a write failed,
    // the recording then ended.
    bool record(const QByteArray& bytes);
    // Writes all of `text`; how much was written, less only when a write failed.
    qint64 write(const QByteArray& text);
    void end(const QString& reason);

    RecordingRequest request_;
    std::unique_ptr<SerialLine> port_;
    QFile file_;
    std::unique_ptr<DiskSync> sync_;
    bool ended_ = false;
    QString reason_;
    std::atomic<std::uint64_t> received_{0};
    std::atomic<std::uint64_t> recorded_{0};
    std::atomic<std::uint64_t> lineEnds_{0};
    std::atomic<bool> told_{false};
};

}  // namespace device
