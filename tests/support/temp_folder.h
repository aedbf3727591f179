// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes. The one way tests write their fixture files.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // The path of a file `name` in the folder, whether or not it exists.
    std::string file(const std::string& name) const;

    // Writes `bytes` exactly as given to a file in the folder, replacing it;
    // returns its path. Throws std::runtime_error when it cannot.
    std::string write(const std::string& name, std::string_view bytes) const;

    // Adds `bytes` at the end of the file, creating it when missing; returns
    // its path. For files too large to hold in memory at once.
    std::string append(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

// A TempFolder that is the current directory while it exists, so that files
// can be named relatively, as the program names "datsim.txt".
class CurrentTempFolder : public TempFolder {
public:
    CurrentTempFolder();
    ~CurrentTempFolder();

private:
    std::filesystem::path previous_;
};
