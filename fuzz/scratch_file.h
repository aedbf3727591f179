// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The file a fuzz target writes each input to, for the reader to read: one a
// process, under $TMPDIR (tools/fuzz points it at a tmpfs).

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline const std::string& scratchPath() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        std::string name = std::string(folder && *folder ? folder : "/tmp") + "/fuzz_scratch.XXXXXX";
        const int handle = ::mkstemp(name.data());
        if (handle == -1) {
            std::perror("mkstemp");
            std::abort();
        }
        ::close(handle);
        return name;
    }();
    return path;
}

inline void writeScratch(std::string_view bytes) {
    const int handle = ::open(scratchPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    while (handle != -1 && !bytes.empty()) {
        const ssize_t written = ::write(handle, bytes.data(), bytes.size());
        if (written <= 0)
            break;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    if (handle == -1 || !bytes.empty() || ::close(handle) != 0) {
        std::perror("writing the scratch file");
        std::abort();
    }
}

}  // namespace fuzz
