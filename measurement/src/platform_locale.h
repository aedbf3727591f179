// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

namespace measurement {

// The value of a number written the "C" way ("-012.5e+3"), rounded to the
// extended format whatever locale the process runs under: the window sets the
// C library's locale from the environment. Infinite beyond the extended range.
long double cNumberToExtended(const std::string& number);

}  // namespace measurement
