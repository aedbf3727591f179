// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

// Timer1, the playback clock: one tick a millisecond while it runs. The system
// delivers a 1 ms timer late now and then (while a chart redraws, say); the
// ticks it missed are caught up, a few at a time, so that playback keeps its
// pace of one reading per millisecond. The QTimer inside is named "Timer1".
class PlaybackTimer : public QObject {
    Q_OBJECT
public:
    explicit PlaybackTimer(QObject* parent);

    // Starting a running timer changes nothing. Throws membaca::Failure
    // "Not enough timers available" when the system has no timer left.
    void start();
    // No tick comes after it, not even one still to be caught up.
    void stop();
    bool isRunning() const;

signals:
    void tick();

private:
    void deliverDueTicks();

    QTimer* timer_;
    QElapsedTimer clock_;  // since the last start
    qint64 ticksDelivered_ = 0;
};
