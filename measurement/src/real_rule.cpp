// SPDX-License-Identifier: GPL-3.0-or-later

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "measurement/numbers.h"
#include "membaca/failure.h"
#include "platform_locale.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "real numbers are formed in 80-bit extended precision");

namespace measurement {
namespace {

[[noreturn]] void reject(std::string_view text) {
    throw membaca::quotingFailure(text, " is not a valid floating point value");
}

// Reads the text forward, one byte at a time.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool at(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    bool atSign() const { return at('+') || at('-'); }
    bool atDigit() const { return pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9'; }
    bool atEnd() const { return pos_ == text_.size(); }
    char take() { return text_[pos_++]; }
    void skipBlanks() {
        while (at(' '))
            ++pos_;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Rewrites text that follows the rule as a plain "C" number such as "-012.5e+3";
// nullopt when it does not follow the rule.
std::optional<std::string> plainNumber(std::string_view text, char separator) {
    Cursor cursor(text);
    cursor.skipBlanks();
    std::string number;
    if (cursor.atSign())
        number += cursor.take();
    // The leading zero keeps a lone separator a valid number.
    number += '0';
    bool hasMantissa = false;
    // More integer digits than this exceed the extended range whatever the
    // exponent (at most 4999 down) does; such a text is not copied whole.
    constexpr std::size_t mostIntegerDigits = 4933 + 4999 + 1;
    while (cursor.at('0')) {
        cursor.take();
        hasMantissa = true;
    }
    while (cursor.atDigit()) {
        if (number.size() > mostIntegerDigits)
            return std::nullopt;
        number += cursor.take();
        hasMantissa = true;
    }
    if (cursor.at(separator)) {
        cursor.take();
        number += '.';
        hasMantissa = true;
        while (cursor.atDigit())
            number += cursor.take();
    }
    if (!hasMantissa)
        return std::nullopt;

    if (cursor.at('e') || cursor.at('E')) {
        cursor.take();
        number += 'e';
        number += cursor.atSign() ? cursor.take() : '+';
        // Digits left over once the exponent reached 500 fail the end check below.
        int exponent = 0;
        while (exponent < 500 && cursor.atDigit())
            exponent = exponent * 10 + (cursor.take() - '0');
        number += std::to_string(exponent);
    }
    cursor.skipBlanks();
    if (!cursor.atEnd())
        return std::nullopt;
    return number;
}

}  // namespace

double toReal(std::string_view given, char decimalSeparator) {
    const std::string_view text = given.substr(0, given.find('\0'));
    const std::optional<std::string> number = plainNumber(text, decimalSeparator);
    if (!number)
        reject(given);

    // Rounded to extended first and to double second, double rounding included.
    const long double extended = cNumberToExtended(*number);
    if (std::isinf(extended))
        reject(given);
    const double stored = static_cast<double>(extended);
    if (std::isinf(stored))
        throw membaca::Failure("Floating point overflow");
    return stored;
}

}  // namespace measurement
