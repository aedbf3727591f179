// SPDX-License-Identifier: GPL-3.0-or-later

#include "playback_timer.h"

#include <algorithm>

#include <QTimer>

#include "membaca/failure.h"

// Turns the timeouts of a 1 ms timer into ticks counted against the time since start(), so that a
// late timeout sends several.
PlaybackTimer::PlaybackTimer(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(1);
    timer_->setTimerType(Qt::PreciseTimer);
    connect(timer_, &QTimer::timeout, this, &PlaybackTimer::deliverDueTicks);
}

void PlaybackTimer::start() {
    if (timer_->isActive())
        return;
    clock_.start();
    ticksDelivered_ = 0;
    timer_->start();
    if (!timer_->isActive())
        throw membaca::Failure("Not enough timers available");
}

void PlaybackTimer::stop() { timer_->stop(); }

bool PlaybackTimer::isRunning() const { return timer_->isActive(); }

void PlaybackTimer::deliverDueTicks() {
    // At most this many late ticks at once, so that the window stays responsive.
    constexpr qint64 mostAtOnce = 4;
    const qint64 due = clock_.elapsed() / timer_->interval();
    // With 2 ticks delivered and 10 due, the count jumps to 6: ticks 7 to 10 are sent now and four
    // are dropped.
    ticksDelivered_ = std::max(ticksDelivered_, due - mostAtOnce);
    do {
        ++ticksDelivered_;
        // A handler may call stop(), so the loop checks the timer after each tick.
        emit tick();
    } while (ticksDelivered_ < due && timer_->isActive());
}
