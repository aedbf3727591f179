// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/output_file.h"

#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "membaca/failure.h"

namespace {

// What cannot be replaced by renaming a finished copy over it.
bool isStream(const QString& path) {
    const QFileInfo info(path);
    // A path that does not exist yet gives false, as does a directory, so both go to QSaveFile;
    // for a directory its open then fails with a reason.
    return info.exists() && !info.isFile() && !info.isDir();
}

}  // namespace

OutputFile::OutputFile(const QString& path) : path_(path) {
    bool opened = false;
    if (path == QLatin1String("-")) {
        auto out = std::make_unique<QFile>();
        // QFile does not own a FILE* handed to it, so closing file_ later flushes stdout but
        // leaves it open.
        opened = out->open(stdout, QIODevice::WriteOnly);
        file_ = std::move(out);
    } else if (isStream(path)) {
        file_ = std::make_unique<QFile>(path);
        opened = file_->open(QIODevice::WriteOnly);
    } else {
        // Bytes go to a temporary file until commit(); destroying the object earlier, as when
        // write() throws, discards them and keeps the old file at path.
        file_ = std::make_unique<QSaveFile>(path);
        opened = file_->open(QIODevice::WriteOnly);
    }
    if (!opened)
        fail(file_->errorString());
}

OutputFile::~OutputFile() = default;

void OutputFile::write(std::string_view bytes) {
    if (file_->write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        fail(file_->errorString());
}

void OutputFile::commit() {
    if (auto* whole = qobject_cast<QSaveFile*>(file_.get())) {
        if (!whole->commit())
            fail(whole->errorString());
        return;
    }
    // write() may only have filled a buffer, so a full device can first show up here, in the
    // flush.
    if (!file_->flush() || file_->error() != QFileDevice::NoError)
        fail(file_->errorString());
    file_->close();
}

void OutputFile::fail(const QString& reason) const {
    // Messages are single-byte text, as the sample files' lines are.
    throw membaca::Failure(
        QStringLiteral("Cannot write '%1': %2").arg(path_, reason).toLatin1().toStdString());
}
