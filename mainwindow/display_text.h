// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string_view>

#include <QString>

// The longest text the window shows whole, in characters.
inline constexpr qsizetype longestShownText = 1000;

// Single-byte text (a line of a sample file, or a message quoting one) as the
// window shows it: one character per byte; a text longer than
// longestShownText as its start and its end with an ellipsis between, since
// message boxes and edit boxes freeze on texts of millions of characters. A NUL
// byte is shown as the symbol for NUL.
QString displayText(std::string_view bytes);
