// SPDX-License-Identifier: GPL-3.0-or-later

#include "typed_number.h"

#include <charconv>
#include <string>

// Turns the decimal separator into a point and accepts the result only if from_chars uses up the
// whole text: with a comma, "2,5" gives 2.5 and "2,5x" nothing.
std::optional<double> typedNumber(const QString& typed, QChar decimal) {
    const std::string text = QString(typed).replace(decimal, u'.').toStdString();
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" give nothing.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
