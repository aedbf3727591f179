// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/output_file.h"

#include "measurement/failure.h"

OutputFile::OutputFile(const QString& path) : file_(path) {
    if (!file_.open(QIODevice::WriteOnly))
        fail(file_.errorString());
}

void OutputFile::write(std::string_view bytes) {
    if (file_.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        fail(file_.errorString());
}

void OutputFile::commit() {
    if (!file_.commit())
        fail(file_.errorString());
}

void OutputFile::fail(const QString& reason) const {
    // Messages are single-byte text, as the sample files' lines are.
    throw measurement::Failure(
        QStringLiteral("Cannot write '%1': %2").arg(file_.fileName(), reason).toLatin1().toStdString());
}
