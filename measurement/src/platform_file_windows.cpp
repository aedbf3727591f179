// SPDX-License-Identifier: GPL-3.0-or-later

// Windows; platform_file_posix.cpp is the same for POSIX systems.
#include "measurement/platform_file.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "membaca/failure.h"

namespace measurement {
namespace {

// The messages of the POSIX side, from Windows' own codes.
membaca::Failure failureFor(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return membaca::Failure("File not found");
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_INVALID_DRIVE:
    case ERROR_DIRECTORY:
        return membaca::Failure("Invalid filename");
    case ERROR_TOO_MANY_OPEN_FILES:
        return membaca::Failure("Too many open files");
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return membaca::Failure("File access denied");
    default:
        return membaca::Failure("I/O error " + std::to_string(error));
    }
}

// The program's names are UTF-8; the system's are UTF-16.
std::wstring wideName(const std::string& name) {
    if (name.empty())
        return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(),
                                           static_cast<int>(name.size()), nullptr, 0);
    if (size == 0)
        throw membaca::Failure("Invalid filename");
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, name.data(), static_cast<int>(name.size()),
                          wide.data(), size);
    return wide;
}

// A device's logger goes on writing, and may rotate the file, while it is read.
constexpr DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

PlatformFile::PlatformFile(const std::string& name) {
    // The system takes no name for a path of its own; POSIX systems say so.
    if (name.empty())
        throw membaca::Failure("File not found");
    // Sample files are read from start to end: the cache reads ahead further.
    handle_ = ::CreateFileW(wideName(name).c_str(), GENERIC_READ, shareAll, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE)
        throw failureFor(::GetLastError());
    // A console, a port (COM1), NUL or a pipe: not a file of readings.
    if (::GetFileType(handle_) != FILE_TYPE_DISK) {
        ::CloseHandle(handle_);
        throw membaca::Failure("File access denied");
    }
}

PlatformFile::~PlatformFile() {
    if (handle_ != INVALID_HANDLE_VALUE)
        ::CloseHandle(handle_);
}

std::uint64_t PlatformFile::size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(handle_, &size))
        throw failureFor(::GetLastError());
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool PlatformFile::isNamedBy(const std::string& name) const {
    BY_HANDLE_FILE_INFORMATION held{};
    FILE_STANDARD_INFO standard{};
    if (!::GetFileInformationByHandle(handle_, &held) ||
        !::GetFileInformationByHandleEx(handle_, FileStandardInfo, &standard, sizeof standard))
        throw failureFor(::GetLastError());
    // Deleted while open, a file keeps its name until the last handle goes.
    if (standard.DeletePending)
        return false;
    const HANDLE named = ::CreateFileW(wideName(name).c_str(), 0, shareAll, nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (named == INVALID_HANDLE_VALUE)
        return false;
    BY_HANDLE_FILE_INFORMATION other{};
    const bool same = ::GetFileInformationByHandle(named, &other) &&
                      other.dwVolumeSerialNumber == held.dwVolumeSerialNumber &&
                      other.nFileIndexHigh == held.nFileIndexHigh &&
                      other.nFileIndexLow == held.nFileIndexLow;
    ::CloseHandle(named);
    return same;
}

std::size_t PlatformFile::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        // Each read names its offset, so threads may read at once.
        OVERLAPPED at{};
        const std::uint64_t from = offset + done;
        at.Offset = static_cast<DWORD>(from);
        at.OffsetHigh = static_cast<DWORD>(from >> 32);
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size - done, DWORD(1) << 30));
        DWORD count = 0;
        if (!::ReadFile(handle_, data + done, wanted, &count, &at)) {
            const DWORD error = ::GetLastError();
            if (error == ERROR_HANDLE_EOF)
                break;
            // As on POSIX systems: the bytes before a bad one now, and the
            // failure when the bad one is read next.
            if (done > 0)
                break;
            throw failureFor(error);
        }
        if (count == 0)
            break;
        done += count;
    }
    return done;
}

void PlatformFile::close() {
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle))
        throw failureFor(::GetLastError());
}

// Windows keeps a mapped file from being cut short or rewritten by its
// writer, so reads copy there.
std::span<const char> PlatformFile::view(std::uint64_t, std::size_t) const { return {}; }
bool PlatformFile::viewsIntact(std::uint64_t) const { return true; }
void PlatformFile::doneWith(std::uint64_t, std::size_t) const {}
void PlatformFile::mapFiles(bool) {}

}  // namespace measurement
