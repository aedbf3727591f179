#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A fresh folder under the system's temporary folder, removed with everything
// in it when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes `bytes` exactly as given to a file in the folder; returns its path.
    std::string write(const std::string& name, std::string_view bytes) const;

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
