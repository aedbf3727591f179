// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX systems; platform_device_windows.cpp is the same for Windows.
#include "platform_device.h"

#include <cerrno>

#include <QFileInfo>

#include <unistd.h>

namespace device {

int syncToDisk(int fileDescriptor) { return ::fdatasync(fileDescriptor) == 0 ? 0 : errno; }

// A path as given, a bare name under /dev.
QString portLocation(const QString& name) {
    const bool path = name.startsWith(u'/') || name.startsWith(QLatin1String("./")) ||
                      name.startsWith(QLatin1String("../"));
    return path ? name : QStringLiteral("/dev/") + name;
}

// Qt reports a port it may not open and one another program holds both as a
// permission error; the port's own permissions tell them apart.
QString deniedPortText(const QString& name) {
    const QFileInfo device(portLocation(name));
    if (!device.isReadable() || !device.isWritable())
        return QStringLiteral(
                   "The port '%1' may not be opened by this user (see the group that owns it, usually "
                   "dialout)")
            .arg(name);
    return QStringLiteral("The port '%1' is busy: another program has it open").arg(name);
}

}  // namespace device
