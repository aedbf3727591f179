// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include <QSaveFile>
#include <QString>

// A file an export writes, all or nothing: it appears at its path, whole, on
// commit(), and an object that goes without commit() leaves the path as it
// was. Failures throw measurement::Failure "Cannot write '<path>': <the
// system's reason>".
class OutputFile {
public:
    // Throws when the file cannot be created.
    explicit OutputFile(const QString& path);

    // For writers that take a device (images); their failures show at commit().
    QIODevice& device() { return file_; }
    // Throws when the bytes cannot be written.
    void write(std::string_view bytes);
    // Throws when the file cannot be completed.
    void commit();

    // Throws the failure for `reason`.
    [[noreturn]] void fail(const QString& reason) const;

private:
    QSaveFile file_;
};
