// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX; platform_file_windows.cpp is the same for Windows.
#include "measurement/platform_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "membaca/failure.h"

namespace measurement {
namespace {

membaca::Failure failureFor(int error) {
    switch (error) {
    case ENOENT:
        return membaca::Failure("File not found");
    case ENOTDIR:
    case ENAMETOOLONG:
        return membaca::Failure("Invalid filename");
    case EMFILE:
    case ENFILE:
        return membaca::Failure("Too many open files");
    case EACCES:
    case EPERM:
    case EISDIR:
        return membaca::Failure("File access denied");
    default:
        return membaca::Failure("I/O error " + std::to_string(error));
    }
}

// ENOENT alone cannot tell a missing file from a missing folder on the way,
// which the user is told apart.
bool folderOfExists(const std::string& name) {
    const auto slash = name.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : name.substr(0, slash);
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

membaca::Failure openFailureFor(int error, const std::string& name) {
    if (error == ENOENT && !folderOfExists(name))
        return membaca::Failure("Invalid filename");
    // Opening a socket, or a device without a driver, fails this way.
    if (error == ENXIO)
        return membaca::Failure("File access denied");
    return failureFor(error);
}

// The descriptor was opened non-blocking so that a FIFO cannot stall the
// open; a regular file never blocks, so reads may go back to blocking mode.
void requireRegularFile(int handle) {
    struct stat info {};
    if (::fstat(handle, &info) != 0)
        throw failureFor(errno);
    if (!S_ISREG(info.st_mode))
        throw membaca::Failure("File access denied");
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags == -1 || ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) == -1)
        throw failureFor(errno);
}

}  // namespace

PlatformFile::PlatformFile(const std::string& name) {
    do
        handle_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    while (handle_ == -1 && errno == EINTR);
    if (handle_ == -1)
        throw openFailureFor(errno, name);
    try {
        requireRegularFile(handle_);
    } catch (...) {
        ::close(handle_);
        throw;
    }
    // Sample files are read from start to end: a wider read-ahead keeps the
    // disk busy while the chunks are converted. Advice only.
    ::posix_fadvise(handle_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

PlatformFile::~PlatformFile() {
    if (handle_ != -1)
        ::close(handle_);
}

std::uint64_t PlatformFile::size() const {
    struct stat info {};
    if (::fstat(handle_, &info) != 0)
        throw failureFor(errno);
    return static_cast<std::uint64_t>(info.st_size);
}

bool PlatformFile::isNamedBy(const std::string& name) const {
    struct stat held {};
    struct stat named {};
    if (::fstat(handle_, &held) != 0)
        throw failureFor(errno);
    return ::stat(name.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino;
}

std::size_t PlatformFile::readAt(std::uint64_t offset, char* data, std::size_t size) const {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::pread(handle_, data + done, size - done, static_cast<off_t>(offset + done));
        if (count == 0)
            break;
        if (count > 0)
            done += static_cast<std::size_t>(count);
        else if (errno != EINTR) {
            // As read() itself does: the bytes before a bad one now, and the
            // failure when the bad one is read next.
            if (done > 0)
                break;
            throw failureFor(errno);
        }
    }
    return done;
}

void PlatformFile::close() {
    const int handle = handle_;
    handle_ = -1;
    // On Linux the descriptor is gone even when close reports EINTR.
    if (::close(handle) == -1 && errno != EINTR)
        throw failureFor(errno);
}

}  // namespace measurement
