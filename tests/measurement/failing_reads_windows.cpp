// SPDX-License-Identifier: GPL-3.0-or-later

#include "failing_reads.h"

// Answers no, so tests that need failing reads skip themselves.
bool readsCanFail() { return false; }

void failNextRead(int) {}

void failReadsAt(std::uint64_t, int) {}
