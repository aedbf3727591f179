// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a fuzz target reports a broken property: it names the property, shows
// the input with its unprintable bytes escaped, and aborts so that libFuzzer
// saves the input as a reproducer.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127 && c != '\\' && c != '"') {
            out += c;
        } else {
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            out += code;
        }
    }
    return out;
}

[[noreturn]] inline void violated(const std::string& property, std::string_view input) {
    std::fprintf(stderr, "\nPROPERTY VIOLATED: %s\n  input (%zu bytes): \"%s\"\n", property.c_str(),
                 input.size(), escaped(input).c_str());
    std::abort();
}

// what() is a C string, so a message holding a NUL byte can only be seen up to it.
inline std::string_view visiblePart(std::string_view message) {
    return message.substr(0, message.find('\0'));
}

}  // namespace fuzz
