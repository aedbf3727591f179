// SPDX-License-Identifier: GPL-3.0-or-later

#include "file_follower.h"

FileFollower::FileFollower(QObject* parent) : QObject(parent) {
    collect_.setSingleShot(true);
    collect_.setInterval(collectMs);
    poll_.setInterval(pollMs);
    connect(&collect_, &QTimer::timeout, this, &FileFollower::lookAgain);
    connect(&poll_, &QTimer::timeout, this, &FileFollower::changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileFollower::changeSeen);
}

void FileFollower::follow(const QString& path) {
    if (path == path_)
        return;
    stop();
    path_ = path;
    collect_.start();
}

void FileFollower::stop() {
    // Asked after every operation, each playback tick included.
    if (path_.isEmpty())
        return;
    if (watching_)
        watcher_.removePath(path_);
    watching_ = false;
    path_.clear();
    collect_.stop();
    poll_.stop();
}

// One look soon serves every change until then. The watch rests meanwhile, so
// that a line a millisecond does not wake the program a thousand times a second.
void FileFollower::changeSeen() {
    if (watching_)
        watcher_.removePath(path_);
    watching_ = false;
    if (!collect_.isActive())
        collect_.start();
}

// Watching again before the look, so that no change after it goes unseen. A
// file that cannot be watched, or has gone from under its name, is polled.
void FileFollower::lookAgain() {
    watching_ = watcher_.addPath(path_);
    if (watching_)
        poll_.stop();
    else
        poll_.start();
    emit changed();
}
