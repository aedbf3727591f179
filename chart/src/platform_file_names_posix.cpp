// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX systems; platform_file_names_windows.cpp is the same for Windows.
#include <QByteArray>
#include <QFile>

#include "chart/file_names.h"

std::string coreFileName(const QString& name) { return QFile::encodeName(name).toStdString(); }

QString fromCoreFileName(const std::string& name) {
    return QFile::decodeName(QByteArray::fromStdString(name));
}
