// SPDX-License-Identifier: GPL-3.0-or-later

// Windows; platform_device_posix.cpp is the same for POSIX systems.
#include "platform_device.h"

#include <io.h>
#include <windows.h>

namespace device {

int syncToDisk(int fileDescriptor) {
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fileDescriptor));
    if (file == INVALID_HANDLE_VALUE)
        return ERROR_INVALID_HANDLE;
    return ::FlushFileBuffers(file) ? 0 : static_cast<int>(::GetLastError());
}

// Qt opens COM ports by their device name, anything else as the path given.
QString portLocation(const QString& name) {
    return name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) ? QStringLiteral("\\\\.\\") + name
                                                                      : name;
}

// A COM port is open to one program at a time, and any user may open a
// free one: a refusal means another program has it.
QString deniedPortText(const QString& name) {
    return QStringLiteral("The port '%1' is busy: another program has it open").arg(name);
}

}  // namespace device
