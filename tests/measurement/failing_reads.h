// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The core's tests are linked with the system's pread(), mmap() and munmap()
// wrapped (--wrap), so that a test can make reads of a file fail with a
// system error, and the pages of a file's mapping fault as a disk's bad
// sector makes them. Windows offers no such seam: there reads never fail on
// demand.

// Whether reads can be made to fail here; a test that needs it skips itself
// otherwise (readFailuresOrSkip).
bool readsCanFail();
#define readFailuresOrSkip() \
    if (!readsCanFail())     \
    GTEST_SKIP() << "reads cannot be made to fail on this system"

// Makes the next read fail, and every page of the files mapped now fault
// (after which reads take their place).
void failNextRead(int error);

// Makes the byte at `offset` of any file unreadable, as a disk's bad sector
// is: a read that covers it gives the bytes before it, and one that starts
// there fails; the page that holds it faults in a mapping of the file, made
// before or after. Whichever thread reads, the same bytes fail. An error of 0
// makes every byte readable again (a faulting page stays so, but is read
// instead). Set it while no read runs.
void failReadsAt(std::uint64_t offset, int error);
