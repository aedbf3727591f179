// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's design names Windows fonts ("MS Sans Serif", "Comic Sans MS").
// Maps each to the nearest look-alike a Linux desktop usually has, so that Qt
// picks that one rather than its general default. Call once, before the window
// is built; calling again changes nothing.
void installFontSubstitutes();
