// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QChar>
#include <QString>

// A number as the user types it, `decimal` standing for the point; nothing
// where the text is not wholly one number (blanks included).
std::optional<double> typedNumber(const QString& typed, QChar decimal);
