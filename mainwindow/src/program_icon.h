// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

// membaca's icon for its windows, compiled into the program: renditions of
// the packaged design (packaging/membaca.svg) at 32, 48, 64 and 128 pixels,
// and a simplified design of its own at 16 pixels, where the full one blurs.
QIcon programIcon();
