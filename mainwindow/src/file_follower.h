// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

// Tells when a followed file may have changed: through the system's change
// notification, or by looking 10 times a second where the file cannot be
// watched (or has gone from under its name). Changes that come close together
// are told once, a moment after the first, so a device writing a line a
// millisecond costs a look every few tens of milliseconds, not a look a line.
// The path is watched, not the file: a file replaced under it is seen too.
class FileFollower : public QObject {
    Q_OBJECT
public:
    // Changes are told at most this long after they happen, polling aside.
    static constexpr int collectMs = 40;
    static constexpr int pollMs = 100;

    explicit FileFollower(QObject* parent);

    // Follows the file at `path`, and tells of a change soon, so that what
    // arrived before is caught up. The path already followed goes on as it was.
    void follow(const QString& path);
    // Follows nothing; no change is told afterwards.
    void stop();

signals:
    void changed();

private:
    void changeSeen();
    void lookAgain();

    QFileSystemWatcher watcher_;
    QTimer collect_;
    QTimer poll_;
    QString path_;
    bool watching_ = false;
};
