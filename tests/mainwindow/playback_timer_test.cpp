// SPDX-License-Identifier: GPL-3.0-or-later

#include "playback_timer.h"

#include <QMetaMethod>
#include <QObject>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The system fires Timer1 once, 50 ms late.
void fireLate(QObject& owner) {
    // Sleeping blocks this thread's event loop, so the timer cannot fire by itself meanwhile.
    QThread::msleep(50);
    // Emits the timer's own signal. Receivers in this thread run before invoke returns, so the
    // ticks can be counted at once.
    QMetaMethod::fromSignal(&QTimer::timeout).invoke(owner.findChild<QTimer*>(QStringLiteral("Timer1")));
}

TEST(PlaybackTimer, LateTicksAreCaughtUpAFewAtATime) {
    QObject owner;
    auto* timer = new PlaybackTimer(&owner);
    int ticks = 0;
    QObject::connect(timer, &PlaybackTimer::tick, [&] { ++ticks; });
    timer->start();
    fireLate(owner);
    // One late firing gives four ticks in a single go.
    EXPECT_EQ(ticks, 4);
    timer->stop();
}

TEST(PlaybackTimer, StoppedByATickItCatchesUpNoMore) {
    QObject owner;
    auto* timer = new PlaybackTimer(&owner);
    int ticks = 0;
    QObject::connect(timer, &PlaybackTimer::tick, [&] {
        ++ticks;
        // Stops during the first tick, while more are still due. The timer has to notice this
        // between ticks, or the count would pass 1.
        timer->stop();
    });
    timer->start();
    fireLate(owner);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timer->isRunning());
}

}  // namespace
