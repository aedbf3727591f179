// SPDX-License-Identifier: GPL-3.0-or-later

// Windows; platform_file_names_posix.cpp is the same for POSIX systems.
#include "chart/file_names.h"

// Not the ANSI code page of QFile::encodeName(), which cannot spell every
// name.
std::string coreFileName(const QString& name) { return name.toStdString(); }

QString fromCoreFileName(const std::string& name) { return QString::fromStdString(name); }
