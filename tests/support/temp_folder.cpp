// SPDX-License-Identifier: GPL-3.0-or-later

#include "temp_folder.h"

#include <fstream>
#include <random>
#include <stdexcept>

// Makes throwaway folders for tests and fills them with files. Both writers build the path with
// file() and share put(), differing only in open mode. CurrentTempFolder also moves the whole
// process into its folder.
TempFolder::TempFolder() {
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("membaca-test-" + std::to_string(random()));
        // False means the directory already exists, so it is left alone and another number is
        // drawn.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Without the owner's write permission on the folder, its entries could not be removed on
    // POSIX systems.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name) const { return (path_ / name).string(); }

namespace {

std::string put(const std::string& path, std::string_view bytes, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only then is still caught below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
    return path;
}

}  // namespace

std::string TempFolder::write(const std::string& name, std::string_view bytes) const {
    return put(file(name), bytes, std::ios::trunc);
}

std::string TempFolder::append(const std::string& name, std::string_view bytes) const {
    return put(file(name), bytes, std::ios::app);
}

CurrentTempFolder::CurrentTempFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(path());
}

CurrentTempFolder::~CurrentTempFolder() {
    std::error_code ignored;
    // Runs before ~TempFolder removes the folder, which Windows refuses for a current directory.
    std::filesystem::current_path(previous_, ignored);
}
