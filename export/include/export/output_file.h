// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <string_view>

#include <QFileDevice>
#include <QString>

// A file an export writes. A path that names a regular file, or nothing yet,
// is written all or nothing: the file appears at its path, whole, on
// commit(), and an object that goes without commit() leaves the path as it
// was. "-" is standard output, and a path that names something else (a pipe,
// a terminal, /dev/stdout) is written directly, as it cannot be replaced:
// what was written before a failure stays written there. Failures throw
// membaca::Failure "Cannot write '<path>': <the system's reason>".
class OutputFile {
public:
    // Throws when the file cannot be created or opened.
    explicit OutputFile(const QString& path);
    ~OutputFile();

    // For writers that take a device (images); their failures show at commit().
    QIODevice& device() { return *file_; }
    // Throws when the bytes cannot be written.
    void write(std::string_view bytes);
    // Throws when the file cannot be completed.
    void commit();

    // Throws the failure for `reason`.
    [[noreturn]] void fail(const QString& reason) const;

private:
    QString path_;
    std::unique_ptr<QFileDevice> file_;  // a QSaveFile, or a QFile written directly
};
