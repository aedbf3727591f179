// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/recorder.h"

#include <algorithm>

#include <QThread>

#include "membaca/failure.h"
#include "port_reader.h"

namespace device {

// Runs a PortReader on its own thread and passes its news on to the Recorder's thread. start()
// opens the port and file there and keeps reader and thread only on success; reader_ being set is
// what marks a recording as running. A requested stop and an end by itself both go through
// wrapUp(), which joins the thread and keeps the final counts; the first throws a failure, the
// second signals it.
Recorder::Recorder(QObject* parent) : QObject(parent) {}

Recorder::~Recorder() {
    try {
        stop();
    } catch (const membaca::Failure&) {
        // Nobody is left to tell.
    }
}

void Recorder::start(const RecordingRequest& request) {
    request_ = request;
    last_ = {};
    lastEvents_.clear();
    auto reader = std::make_unique<PortReader>(request);
    auto thread = std::make_unique<QThread>();
    thread->setObjectName(QStringLiteral("Recorder"));
    reader->moveToThread(thread.get());
    thread->start();
    QString failure;
    QMetaObject::invokeMethod(
        reader.get(), [&failure, &reader] { failure = reader->open(); }, Qt::BlockingQueuedConnection);
    if (!failure.isEmpty()) {
        thread->quit();
        thread->wait();
        throw membaca::Failure(failure.toStdString());
    }
    PortReader* const started = reader.get();
    // Queued: they come from the reader's thread. One may arrive from a
    // recording already stopped, whose reader's place a new one may have
    // taken: each recording has a number of its own.
    const std::uint64_t number = ++recordings_;
    const auto running = [this, number] { return reader_ && recordings_ == number; };
    connect(started, &PortReader::recorded, this, [this, started, running] {
        if (!running())
            return;
        started->untell();
        emit recorded();
    });
    connect(started, &PortReader::statusChanged, this, [this, running] {
        if (running())
            emit statusChanged();
    });
    connect(started, &PortReader::ended, this, [this, running] {
        if (running())
            emit ended(wrapUp());
    });
    thread_ = std::move(thread);
    reader_ = std::move(reader);
    // Bytes written before the connections were made are told now.
    started->untell();
    emit recorded();
}

void Recorder::stop() {
    if (!reader_)
        return;
    PortReader* const reader = reader_.get();
    QMetaObject::invokeMethod(
        reader, [reader] { reader->finish(); }, Qt::BlockingQueuedConnection);
    const QString failure = wrapUp();
    if (!failure.isEmpty())
        throw membaca::Failure(failure.toStdString());
}

QString Recorder::wrapUp() {
    thread_->quit();
    thread_->wait();
    last_ = reader_->status();
    lastEvents_ = reader_->events(0);
    const QString text = reader_->endText();
    reader_.reset();
    thread_.reset();
    return text;
}

RecordingCounts Recorder::counts() const { return reader_ ? reader_->counts() : last_.counts; }

RecordingStatus Recorder::status() const { return reader_ ? reader_->status() : last_; }

std::vector<RecordingEvent> Recorder::events(std::size_t first) const {
    if (reader_)
        return reader_->events(first);
    return {lastEvents_.begin() + std::ptrdiff_t(std::min(first, lastEvents_.size())), lastEvents_.end()};
}

bool Recorder::headerRecorded() const { return reader_ && reader_->headerRecorded(); }

}  // namespace device
