// SPDX-License-Identifier: GPL-3.0-or-later

#include "program_icon.h"

// Gathers one image per size, letting Qt choose the fitting one.
QIcon programIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/icons/membaca-%1.png").arg(size), QSize(size, size));
    return icon;
}
