// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace device {

// What a recording asks of the system beyond Qt: a _posix and a _windows form.

// Pushes what was written to the open file `fileDescriptor` (QFile::handle())
// down to the disk. 0, or the system's error code, which qt_error_string()
// words.
int syncToDisk(int fileDescriptor);

// Where the system keeps the port named `name`, as Qt Serial Port finds it.
QString portLocation(const QString& name);

// Why Qt Serial Port, reporting a permission error, could not open the port
// named `name`.
QString deniedPortText(const QString& name);

}  // namespace device
