// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The core's tests are linked with the system's pread() wrapped (--wrap=pread),
// so that a test can make the next read of a file fail with a system error.
void failNextRead(int error);
