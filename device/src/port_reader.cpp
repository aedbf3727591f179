// SPDX-License-Identifier: GPL-3.0-or-later

#include "port_reader.h"

#include <algorithm>
#include <array>
#include <utility>

#include <QFileInfo>

#include "platform_device.h"

namespace device {

namespace {

// Each byte's line in a raw recording.
const std::array<QByteArray, 256>& rawLines() {
    static const std::array<QByteArray, 256> lines = [] {
        std::array<QByteArray, 256> made;
        for (int value = 0; value < 256; ++value)
            made[value] = QByteArray::number(value) + '\n';
        return made;
    }();
    return lines;
}

QByteArray asRawLines(const QByteArray& bytes) {
    const auto& lines = rawLines();
    QByteArray text;
    text.reserve(bytes.size() * 4);
    for (const char byte : bytes)
        text += lines[static_cast<unsigned char>(byte)];
    return text;
}

std::uint64_t lineEndsIn(QByteArrayView text) {
    return std::uint64_t(std::count(text.begin(), text.end(), '\n'));
}

QString existsText(const QString& file) {
    return QStringLiteral("'%1' already exists; a recording never overwrites or appends to a file").arg(file);
}

}  // namespace

PortReader::PortReader(RecordingRequest request) : request_(std::move(request)), file_(request_.file) {}

PortReader::~PortReader() = default;

QString PortReader::open() {
    const QString failure = openPort();
    if (!failure.isEmpty()) {
        port_.reset();
        ended_ = true;
        return failure;
    }
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const bool exists = QFileInfo::exists(request_.file) || QFileInfo(request_.file).isSymLink();
        port_.reset();
        ended_ = true;
        return exists ? existsText(request_.file)
                      : QStringLiteral("Cannot create '%1': %2").arg(request_.file, file_.errorString());
    }
    sync_ = std::make_unique<DiskSync>(file_.handle());
    if (request_.header) {
        const QByteArray header =
            (request_.header->lowestPoint + u'\n' + request_.header->range + u'\n').toUtf8();
        if (write(header) != header.size()) {
            end(QStringLiteral("Cannot write '%1': %2").arg(request_.file, file_.errorString()));
            return reason_;
        }
        lineEnds_ = lineEndsIn(header);
    }
    connect(port_.get(), &SerialLine::arrived, this, &PortReader::readPort);
    connect(port_.get(), &SerialLine::lost, this, &PortReader::portFailed);
    port_->start();
    return {};
}

QString PortReader::openPort() {
    if (QFileInfo::exists(request_.file) || QFileInfo(request_.file).isSymLink())
        return existsText(request_.file);
    // Qt would try a terminal's settings on it and report the system's
    // "Inappropriate ioctl for device".
    const QFileInfo location(portLocation(request_.port));
    if (location.isFile() || location.isDir())
        return QStringLiteral("'%1' is not a serial port").arg(request_.port);
    port_ = makeSerialLine();
    return port_->open(request_.port, request_.baudRate);
}

void PortReader::readPort() {
    if (!ended_)
        record(port_->takeArrived());
}

// What the port read before its device went is kept.
void PortReader::portFailed() {
    if (ended_)
        return;
    if (record(port_->takeArrived()))
        end(QStringLiteral("The device was disconnected; recording stopped"));
}

bool PortReader::record(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return true;
    received_ += std::uint64_t(bytes.size());
    const bool raw = request_.format == RecordingRequest::Format::Raw;
    const QByteArray text = raw ? asRawLines(bytes) : bytes;
    const qint64 written = write(text);
    const std::uint64_t lineEnds = lineEndsIn(QByteArrayView(text.constData(), written));
    // A raw byte counts once its whole line is in.
    recorded_ += raw ? lineEnds : std::uint64_t(written);
    lineEnds_ += lineEnds;
    sync_->wrote();
    QString failure = written < text.size() ? file_.errorString() : sync_->failure();
    if (!failure.isEmpty()) {
        end(QStringLiteral("Cannot write '%1': %2; recording stopped").arg(request_.file, failure));
        return false;
    }
    if (!told_.exchange(true))
        emit recorded();
    return true;
}

qint64 PortReader::write(const QByteArray& text) {
    qint64 written = 0;
    while (written < text.size()) {
        const qint64 now = file_.write(text.constData() + written, text.size() - written);
        if (now <= 0)
            break;
        written += now;
    }
    return written;
}

void PortReader::finish() {
    if (ended_)
        return;
    // What arrived before the stop is part of the recording.
    port_->collect();
    if (!ended_ && record(port_->takeArrived()))
        end({});
}

void PortReader::end(const QString& reason) {
    ended_ = true;
    reason_ = reason;
    port_.reset();
    const QString syncFailure = sync_ ? sync_->stop() : QString();
    sync_.reset();
    file_.close();
    if (reason_.isEmpty() && !syncFailure.isEmpty())
        reason_ = QStringLiteral("Cannot write '%1': %2; recording stopped").arg(request_.file, syncFailure);
    if (!reason.isEmpty())
        emit ended();
}

RecordingCounts PortReader::counts() const {
    const std::uint64_t lineEnds = lineEnds_;
    return {received_, recorded_, lineEnds > headerLines ? lineEnds - headerLines : 0};
}

QString PortReader::endText() const {
    const RecordingCounts now = counts();
    if (now.received == now.recorded)
        return reason_;
    const QString lost =
        QStringLiteral("%1 bytes received from the device were not written").arg(now.received - now.recorded);
    return reason_.isEmpty() ? lost : reason_ + QStringLiteral("; ") + lost;
}

}  // namespace device
