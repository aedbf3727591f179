// SPDX-License-Identifier: GPL-3.0-or-later

// Windows, with MinGW-w64's strtold; platform_locale_posix.cpp is the same for
// POSIX systems.
#include "platform_locale.h"

#include <algorithm>
#include <clocale>
#include <cstdlib>

namespace measurement {

// MinGW-w64's strtold rounds to the extended format exactly, but reads the
// decimal point of the C library's locale, which the window sets from the
// user's; there is no strtold_l to name the "C" locale instead.
long double cNumberToExtended(const std::string& number) {
    const char point = *std::localeconv()->decimal_point;
    if (point == '.' || point == '\0')
        return std::strtold(number.c_str(), nullptr);
    std::string local = number;
    std::replace(local.begin(), local.end(), '.', point);
    return std::strtold(local.c_str(), nullptr);
}

}  // namespace measurement
