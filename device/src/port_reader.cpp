// SPDX-License-Identifier: GPL-3.0-or-later

#include "port_reader.h"

#include <algorithm>
#include <utility>

#include <QFileInfo>
#include <QTimer>

#include "platform_device.h"

namespace device {

namespace {

// Records a serial port into a new file, and open() must succeed before anything is recorded.
// Arriving bytes pass from readPort() through record(), where DeviceText makes them text, to
// recordText(), which writes them, moves the counters and marks the file for DiskSync. When the
// device is lost and reconnect is set, the file is cut back to its last line end and a timer tries
// the port until it opens again. finish() and failures while recording lead to end(), which closes
// everything; ended_ then keeps late signals from recording more. State and events are shared
// under statusMutex_.
std::uint64_t lineEndsIn(QByteArrayView text) {
    return std::uint64_t(std::count(text.begin(), text.end(), '\n'));
}

QString existsText(const QString& file) {
    return QStringLiteral("'%1' already exists; a recording never overwrites or appends to a file").arg(file);
}

// Let go at once, deleted (and so closed) once its signal, which may be
// running, has returned.
void letGo(std::unique_ptr<SerialLine>& port, QObject* receiver) {
    if (!port)
        return;
    // Disconnected first, because the port lives on until the event loop deletes it and could
    // still signal.
    port->disconnect(receiver);
    port.release()->deleteLater();
}

}  // namespace

// text_ and file_ are built from request_, as the parameter has been moved from by then.
PortReader::PortReader(RecordingRequest request)
    : request_(std::move(request)), text_(request_), poll_(new QTimer(this)), file_(request_.file) {
    poll_->setInterval(Recorder::pollMs);
    connect(poll_, &QTimer::timeout, this, &PortReader::lookForTheDevice);
}

PortReader::~PortReader() = default;

QString PortReader::open() {
    // exists() follows links and is false for one whose target is missing, so links are checked
    // for themselves.
    if (QFileInfo::exists(request_.file) || QFileInfo(request_.file).isSymLink()) {
        ended_ = true;
        return existsText(request_.file);
    }
    // The port comes before the file, so a port that cannot be opened leaves no empty file behind.
    const QString failure = openPort(port_);
    if (!failure.isEmpty()) {
        port_.reset();
        ended_ = true;
        return failure;
    }
    // NewOnly also refuses a file created since the check above. Unbuffered passes each write to
    // the system at once, so its result is known here and DiskSync has the bytes to flush.
    if (!file_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        const bool exists = QFileInfo::exists(request_.file) || QFileInfo(request_.file).isSymLink();
        port_.reset();
        ended_ = true;
        return exists ? existsText(request_.file)
                      : QStringLiteral("Cannot create '%1': %2").arg(request_.file, file_.errorString());
    }
    sync_ = std::make_unique<DiskSync>(file_.handle());
    {
        const std::lock_guard lock(statusMutex_);
        status_.state = RecordingStatus::State::recording;
        status_.started = status_.since = QDateTime::currentDateTime();
    }
    if (request_.header) {
        const QByteArray header =
            (request_.header->lowestPoint + u'\n' + request_.header->range + u'\n').toUtf8();
        if (write(header) != header.size()) {
            end(QStringLiteral("Cannot write '%1': %2").arg(request_.file, file_.errorString()));
            return reason_;
        }
        // The header passes through wrote() so that DeviceText knows these lines if the device
        // sends them again. It is not counted in recorded_, since the device did not send it.
        wrote(header);
        lineEnds_ = lineEndsIn(header);
    }
    // Listening starts last, so nothing from the device can get into the file ahead of the header.
    listen();
    return {};
}

QString PortReader::openPort(std::unique_ptr<SerialLine>& port) const {
    // A terminal's settings tried on it would be refused with the system's
    // "Inappropriate ioctl for device".
    const QFileInfo location(portLocation(request_.port));
    if (location.isFile() || location.isDir())
        return QStringLiteral("'%1' is not a serial port").arg(request_.port);
    port = makeSerialLine();
    return port->open(request_.port, request_.baudRate);
}

void PortReader::listen() {
    // Both signals are connected before start(), which may set a reading thread going that emits
    // at once.
    connect(port_.get(), &SerialLine::arrived, this, &PortReader::readPort);
    connect(port_.get(), &SerialLine::lost, this, &PortReader::portFailed);
    port_->start();
}

void PortReader::readPort() {
    if (!ended_ && port_)
        record(port_->takeArrived());
}

// A port that fails while open has lost its device; what it read before is kept.
void PortReader::portFailed() {
    if (ended_ || !port_)
        return;
    // False means that record() has already ended the recording, so there is nothing left to wait
    // for or to end.
    if (!record(port_->takeArrived()))
        return;
    if (request_.reconnect)
        waitForTheDevice();
    else
        end(QStringLiteral("The device was disconnected; recording stopped"));
}

void PortReader::waitForTheDevice() {
    letGo(port_, this);
    const std::uint64_t cut = cutUnfinishedLine();
    if (ended_)
        return;
    text_.wentAway();
    leftOut_ = text_.leftOut() + cutTotal_;
    {
        // counts() takes no lock, so it may be called here; setState() locks this mutex itself and
        // must come after the block.
        const std::lock_guard lock(statusMutex_);
        events_.push_back(
            {RecordingEvent::Kind::wentAway, QDateTime::currentDateTime(), counts().readings, cut});
    }
    setState(RecordingStatus::State::waiting);
    poll_->start();
}

// The path is opened anew each time, so a link names the device it points to now.
void PortReader::lookForTheDevice() {
    std::unique_ptr<SerialLine> port;
    // A failed try is silent: the timer keeps running and the next tick tries again.
    if (ended_ || !openPort(port).isEmpty())
        return;
    poll_->stop();
    port_ = std::move(port);
    // Must come before the first read from the new port, or the rest of a broken line would be
    // written as a reading.
    text_.returned();
    {
        const std::lock_guard lock(statusMutex_);
        events_.push_back({RecordingEvent::Kind::returned, QDateTime::currentDateTime(), counts().readings});
    }
    setState(RecordingStatus::State::recording);
    listen();
    readPort();
}

std::uint64_t PortReader::cutUnfinishedLine() {
    const std::uint64_t cut = fileSize_ - lastLineEnd_;
    if (cut == 0)
        return 0;
    // Resizing does not move the write position, so without the seek the next write would leave a
    // gap after the cut.
    if (!file_.resize(qint64(lastLineEnd_)) || !file_.seek(qint64(lastLineEnd_))) {
        end(QStringLiteral("Cannot write '%1': %2; recording stopped")
                .arg(request_.file, file_.errorString()));
        return 0;
    }
    sync_->wrote();
    fileSize_ = lastLineEnd_;
    carriageReturnUnfinished_ = false;
    // The cut bytes move from recorded to left out, so the sum stays the same. With 130 bytes in
    // the file and the last line end at 120, 10 move.
    recorded_ -= cut;
    cutTotal_ += cut;
    return cut;
}

// Returns false only when a failure has ended the recording; bytes that were all left out or held
// back are a success.
bool PortReader::record(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return true;
    received_ += std::uint64_t(bytes.size());
    scratch_.clear();
    text_.translate(bytes, scratch_);
    leftOut_ = text_.leftOut() + cutTotal_;
    return scratch_.isEmpty() || recordText(scratch_);
}

bool PortReader::recordText(const QByteArray& text) {
    const qint64 written = write(text);
    const QByteArrayView done(text.constData(), written);
    wrote(done);
    const std::uint64_t lineEnds = lineEndsIn(done);
    // A raw byte counts once its whole line is in; text is the device's bytes.
    const bool raw = request_.format == RecordingRequest::Format::Raw;
    // If 7 of the 9 bytes of "7\n255\n12\n" get written, two line ends are in and two readings
    // count, not the third.
    recorded_ += raw ? lineEnds : std::uint64_t(written);
    lineEnds_ += lineEnds;
    sync_->wrote();
    // A background flush that failed is noticed here, at the next write.
    QString failure = written < text.size() ? file_.errorString() : sync_->failure();
    if (!failure.isEmpty()) {
        end(QStringLiteral("Cannot write '%1': %2; recording stopped").arg(request_.file, failure));
        return false;
    }
    // recorded() is emitted only if told_ was still false, so many small reads do not each send a
    // signal.
    if (!told_.exchange(true))
        emit recorded();
    return true;
}

// Repeats after partial writes and stops at an error or at zero bytes, so a result below
// text.size() means failure.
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

void PortReader::wrote(QByteArrayView text) {
    text_.written(text);
    fileSize_ += std::uint64_t(text.size());
    const qsizetype last = text.lastIndexOf('\n');
    const bool lineFeed = last >= 0;
    const QByteArrayView unfinished = lineFeed ? text.sliced(last + 1) : text;
    // At size 100, writing "12\n3" makes it 104 with one byte unfinished, so the last line end is
    // at 103.
    if (lineFeed)
        lastLineEnd_ = fileSize_ - std::uint64_t(unfinished.size());
    // A CR seen earlier counts only while no LF has followed it. Lines ending in CR LF therefore
    // never add up to the long unfinished line that sets the notice below.
    carriageReturnUnfinished_ = (carriageReturnUnfinished_ && !lineFeed) || unfinished.contains('\r');
    if (carriageReturnUnfinished_ && fileSize_ - lastLineEnd_ > longUnfinishedLine &&
        !request_.carriageReturnsEndLines) {
        {
            const std::lock_guard lock(statusMutex_);
            if (status_.carriageReturnsAlone)
                return;
            status_.carriageReturnsAlone = true;
        }
        // Emitted outside the lock, as a directly connected receiver may call status(), which
        // takes the same mutex.
        emit statusChanged();
    }
}

void PortReader::finish() {
    if (ended_)
        return;
    // What arrived before the stop is part of the recording.
    if (port_) {
        // Fetches bytes the event loop has not delivered yet; takeArrived() would miss them
        // otherwise.
        port_->collect();
        if (!record(port_->takeArrived()))
            return;
    }
    // A line held back after the device came back is its own after all.
    const QByteArray held = text_.release();
    if (!held.isEmpty() && !recordText(held))
        return;
    end({});
}

void PortReader::setState(RecordingStatus::State state) {
    {
        const std::lock_guard lock(statusMutex_);
        status_.state = state;
        status_.since = QDateTime::currentDateTime();
    }
    emit statusChanged();
}

void PortReader::end(const QString& reason) {
    ended_ = true;
    reason_ = reason;
    poll_->stop();
    letGo(port_, this);
    // The last sync needs the open descriptor, so it must finish before the file is closed.
    const QString syncFailure = sync_ ? sync_->stop() : QString();
    sync_.reset();
    file_.close();
    if (reason_.isEmpty() && !syncFailure.isEmpty())
        reason_ = QStringLiteral("Cannot write '%1': %2; recording stopped").arg(request_.file, syncFailure);
    setState(RecordingStatus::State::stopped);
    // Tests the argument and not reason_: after finish(), a failure of the last sync does not emit
    // ended() but is found in endText().
    if (!reason.isEmpty())
        emit ended();
}

RecordingCounts PortReader::counts() const {
    // Read once, so the test and the subtraction use the same value; the test keeps the unsigned
    // result from wrapping while the header is incomplete.
    const std::uint64_t lineEnds = lineEnds_;
    return {received_, recorded_, lineEnds > headerLines ? lineEnds - headerLines : 0, leftOut_};
}

RecordingStatus PortReader::status() const {
    RecordingStatus now;
    {
        const std::lock_guard lock(statusMutex_);
        now = status_;
        now.events = events_.size();
    }
    now.counts = counts();
    return now;
}

std::vector<RecordingEvent> PortReader::events(std::size_t first) const {
    const std::lock_guard lock(statusMutex_);
    // A start past the end is clamped and gives an empty list, so a caller may pass the number of
    // events it already has.
    return {events_.begin() + std::ptrdiff_t(std::min(first, events_.size())), events_.end()};
}

QString PortReader::endText() const {
    const RecordingCounts now = counts();
    const std::uint64_t accounted = now.recorded + now.leftOut;
    // With 100 bytes received, 80 recorded and 15 left out, 5 are reported as not written. The
    // test also keeps the unsigned subtraction from wrapping.
    if (now.received <= accounted)
        return reason_;
    const QString lost =
        QStringLiteral("%1 bytes received from the device were not written").arg(now.received - accounted);
    return reason_.isEmpty() ? lost : reason_ + QStringLiteral("; ") + lost;
}

}  // namespace device
