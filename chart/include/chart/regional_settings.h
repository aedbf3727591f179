// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QString>

#include "chart/number_format.h"

// The user's number separators, as the system's locale gives them now. This is
// the only place that asks the locale; callers ask again when it changes.
// The decimal separator, for reading sample files and for the charts, is the
// system's when it is one character of one byte (code below 256), else '.'.
// The thousands separator, only shown in the charts, is the system's when it
// is one character, else ','.
chart::NumberSeparators userSeparators();

// The decimal rule on its own: `separator` when it is one character coded below
// 256, else '.'.
QChar singleByteDecimalSeparator(const QString& separator);
