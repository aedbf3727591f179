// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX (with the C library's strtold_l); platform_locale_windows.cpp is the
// same for Windows.
#include "platform_locale.h"

#include <locale.h>

#include <cstdlib>

namespace measurement {
namespace {

locale_t cLocale() {
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
    return locale;
}

}  // namespace

long double cNumberToExtended(const std::string& number) {
    return strtold_l(number.c_str(), nullptr, cLocale());
}

}  // namespace measurement
