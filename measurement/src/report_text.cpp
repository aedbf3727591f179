// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/report_text.h"

#include <new>

#include "membaca/failure.h"

namespace measurement {

namespace {

// Each byte is taken as the code point of the same number and written as UTF-8, so any byte string
// gives valid text.
void appendLatin1(std::string& text, std::string_view bytes) {
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code == 0) {
            text += "\u2400";  // a NUL would end the text where the system draws it
        } else if (code < 0x80) {
            text += byte;
        } else {
            // For 0xE9, the top two bits give 0xC3 and the low six give 0xA9.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
}

}  // namespace

std::string shownText(std::string_view bytes, std::size_t longest) {
    std::string text;
    if (bytes.size() <= longest) {
        appendLatin1(text, bytes);
    } else {
        // The cut is made on the bytes before conversion, so no UTF-8 sequence is split; a limit
        // of 10 keeps 4 + 4 bytes around the ellipsis.
        const std::size_t half = (longest - 1) / 2;
        appendLatin1(text, bytes.substr(0, half));
        text += "\u2026";
        appendLatin1(text, bytes.substr(bytes.size() - half));
    }
    return text;
}

std::string reportText(std::string_view message) {
    std::string text;
    const std::size_t closingQuote = message.rfind('\'');
    // The last quote is taken as the closing one, so quotes inside the quoted text stay part of
    // it; a lone opening quote fails the second test.
    if (message.starts_with('\'') && closingQuote > 0) {
        text += '\'';
        text += shownText(message.substr(1, closingQuote - 1), longestQuotedText);
        text += shownText(message.substr(closingQuote));
    } else {
        text = shownText(message);
    }
    // Letters, digits and bytes from 0x80 sort above '.', while a final '.', '!' or quote gets no
    // stop.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        text += '.';
    return text;
}

// The pointer must not be null; an exception not derived from std::exception passes on to the
// caller.
std::string reportText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const membaca::Failure& ours) {
        return reportText(ours.message());  // what() would end at a NUL in a quoted line
    } catch (const std::bad_alloc&) {
        return reportText(membaca::outOfMemoryMessage);
    } catch (const std::exception& other) {
        return reportText(other.what());
    }
}

}  // namespace measurement
