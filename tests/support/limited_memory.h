// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// For tests that run out of memory in a child process whose address space is
// limited.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool underAddressSanitizer = true;
#else
inline constexpr bool underAddressSanitizer = false;
#endif
#else
inline constexpr bool underAddressSanitizer = false;
#endif

// Why a test that limits the address space is skipped under the sanitizer.
inline constexpr const char* addressSanitizerIgnoresTheLimit =
    "the address sanitizer's allocator does not let a limit on the address space through";

inline constexpr std::size_t MiB = 1024 * 1024;

// The bytes of address space the process uses now.
inline std::size_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Limits the process' address space to what it uses now and `headroom` bytes
// more; false when it cannot.
inline bool limitAddressSpace(std::size_t headroom) {
    const rlimit limit{addressSpaceInUse() + headroom, RLIM_INFINITY};
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

// Lifts the limit limitAddressSpace() set.
inline void unlimitAddressSpace() {
    const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_AS, &none);
}

// Runs `observe` in a child process, where it may limit the address space
// without harm to the test; returns what it returned, or how the child died.
inline std::string inChild(const std::function<std::string()>& observe) {
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const std::string seen = observe();
        [[maybe_unused]] const auto written = ::write(channel[1], seen.data(), seen.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string seen;
    char buffer[256];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        seen.append(buffer, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "the child died with signal " + std::to_string(WTERMSIG(status));
    return seen;
}
