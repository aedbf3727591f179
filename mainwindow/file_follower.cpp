#include "mainwindow/file_follower.h"

FileFollower::FileFollower(QObject* parent) : QObject(parent) {
    collect_.setSingleShot(true);
    collect_.setInterval(collectMs);
    poll_.setInterval(pollMs);
    connect(&collect_, &QTimer::timeout, this, &FileFollower::changed);
    connect(&poll_, &QTimer::timeout, this, &FileFollower::changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &FileFollower::changeSeen);
}

void FileFollower::follow(const QString& path) {
    if (path == path_)
        return;
    stop();
    path_ = path;
    if (!watcher_.addPath(path))
        poll_.start();
    collect_.start();
}

void FileFollower::stop() {
    if (!path_.isEmpty())
        watcher_.removePath(path_);
    path_.clear();
    collect_.stop();
    poll_.stop();
}

void FileFollower::changeSeen() {
    // A file removed or renamed away is no longer watched; what becomes of
    // its name is then looked at by polling.
    if (watcher_.files().isEmpty())
        poll_.start();
    if (!collect_.isActive())
        collect_.start();
}
