// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace model {

// Memory for large arrays, as the system offers it best: a _posix and a
// _windows form.

// `bytes` (a multiple of 2 MiB, or 0) of fresh memory, aligned to 2 MiB at least
// where huge pages need it; throws std::bad_alloc when there is none.
void* allocatePages(std::size_t bytes);

// Gives back what allocatePages gave.
void freePages(void* pages) noexcept;

}  // namespace model
