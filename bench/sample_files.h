// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>

// Writes (once per size, into a temporary folder kept for the whole run) a
// sample file with header "0" / "5" and `readings` readings of a slow wave with
// noise, as a device would record; returns its path.
std::string sampleFileWith(std::size_t readings);
