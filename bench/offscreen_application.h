// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The QApplication the window benchmarks need, created on first use on Qt's
// offscreen platform and kept for the whole run.
void ensureOffscreenApplication();
