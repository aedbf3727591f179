// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include <QString>

// A file's name as the core takes it (measurement::PlatformFile) and back:
// the file system's bytes on POSIX systems, UTF-8 on Windows, where the core
// opens it by its UTF-16 name (src/platform_file_names_*.cpp).
std::string coreFileName(const QString& name);
QString fromCoreFileName(const std::string& name);
