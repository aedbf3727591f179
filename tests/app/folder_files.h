// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include "temp_folder.h"

// Every file of the folder with its content.
inline QMap<QString, QByteArray> filesIn(const TempFolder& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(QString::fromStdString(folder.path().string()));
    // Hidden files count, so leftovers with a leading dot are seen; subfolders are not entered.
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        // A file that cannot be opened keeps its entry, so its name still takes part in a
        // comparison.
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return files;
}

// The files that are new or changed.
inline QStringList written(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after) {
    QStringList names;
    // Walks `after` alone, so a deleted file goes unnoticed. Names come out in key order, and
    // expected lists must be sorted likewise.
    for (auto file = after.begin(); file != after.end(); ++file)
        if (!before.contains(file.key()) || before[file.key()] != file.value())
            names << file.key();
    return names;
}
