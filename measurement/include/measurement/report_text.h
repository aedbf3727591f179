// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace measurement {

// The longest text shown whole, in characters.
inline constexpr std::size_t longestShownText = 1000;

// The longest text a report quotes whole, in characters: about what a
// message box shows on one line of a screen.
inline constexpr std::size_t longestQuotedText = 100;

// Single-byte text (a line of a sample file, or a message quoting one) as the
// program shows it, in UTF-8: one character per byte (Latin-1); a text longer
// than longestShownText as its start and its end with an ellipsis between,
// since message boxes and edit boxes freeze on texts of millions of
// characters. A NUL byte is shown as the symbol for NUL. `longest` may be
// set lower for a text shown within another.
std::string shownText(std::string_view bytes, std::size_t longest = longestShownText);

// What the error report says for `message`: shownText(message) with a full
// stop added unless the message is empty or its last byte is 46 or below.
// A message that starts by quoting a text ('<text>'<rest>, the text up to the
// last quote) keeps all of its own words, and the quoted text is shortened
// from longestQuotedText characters on, so that a line of megabytes still
// leaves the reason in sight.
std::string reportText(std::string_view message);

// The one way a failure becomes the report's text: a Failure by its
// message(), which may hold NUL bytes; std::bad_alloc as "Out of memory"; any
// other std::exception by what(). Anything else is rethrown.
std::string reportText(const std::exception_ptr& failure);

}  // namespace measurement
