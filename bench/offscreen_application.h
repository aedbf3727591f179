// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>

// The QApplication the window benchmarks need, created on first use on Qt's
// offscreen platform and kept for the whole run.
void ensureOffscreenApplication();

// Runs the application's events until `done` says so, asked every 100 ms.
void runEventsUntil(const std::function<bool()>& done);
