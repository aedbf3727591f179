// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX; platform_file_windows.cpp is the same for Windows.
#include "measurement/platform_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <mutex>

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

// The mappings the bus-error handler knows: a fault in one of them (the
// file cut short under it, or a byte the disk cannot read) is caught, rather
// than ending the process.
struct MappedRange {
    std::atomic<bool> taken{false};
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> faulted{false};
};
constexpr std::size_t mappingSlots = 64;
MappedRange mappedRanges[mappingSlots];
struct sigaction busErrorBefore {};
std::atomic<bool> mapping{true};

std::uintptr_t pageSize() {
    static const auto size = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// Only async-signal-safe work: a page of zeros put in the faulting page's
// place (mmap is a plain system call on Linux), so that the read that
// faulted goes on; the reader reads those bytes again when it sees the flag.
void onBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    if (info->si_code > 0) {
        for (MappedRange& range : mappedRanges) {
            if (range.begin.load() <= address && address < range.end.load()) {
                range.faulted.store(true);
                void* const page = reinterpret_cast<void*>(address & ~(pageSize() - 1));
                if (::mmap(page, pageSize(), PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
                    MAP_FAILED)
                    return;
                break;
            }
        }
    }
    // Anyone else's fault goes where it went before.
    if ((busErrorBefore.sa_flags & SA_SIGINFO) != 0 && busErrorBefore.sa_sigaction != nullptr) {
        busErrorBefore.sa_sigaction(signal, info, context);
    } else if (busErrorBefore.sa_handler != SIG_DFL && busErrorBefore.sa_handler != SIG_IGN) {
        busErrorBefore.sa_handler(signal);
    } else {
        // Returning faults again, now with the system's own handling.
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        ::sigaction(SIGBUS, &fallback, nullptr);
    }
}

bool catchBusErrors() {
    static const bool installed = [] {
        pageSize();  // known before any fault, as the handler asks for it
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, &busErrorBefore) == 0;
    }();
    return installed;
}

}  // namespace

void PlatformFile::mapFiles(bool map) { mapping.store(map); }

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
    map();
}

// Without a mapping (none to be had, or every slot taken) reads copy.
void PlatformFile::map() {
    struct stat info {};
    if (!mapping.load() || ::fstat(handle_, &info) != 0 || info.st_size <= 0 || !catchBusErrors())
        return;
    const auto bytes = static_cast<std::uint64_t>(info.st_size);
    if (bytes > SIZE_MAX)
        return;
    for (std::size_t slot = 0; slot < mappingSlots; ++slot) {
        bool free = false;
        if (!mappedRanges[slot].taken.compare_exchange_strong(free, true))
            continue;
        void* const at = ::mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ, MAP_SHARED, handle_, 0);
        if (at == MAP_FAILED) {
            mappedRanges[slot].taken.store(false);
            return;
        }
        ::madvise(at, static_cast<std::size_t>(bytes), MADV_SEQUENTIAL);
        MappedRange& range = mappedRanges[slot];
        range.faulted.store(false);
        range.begin.store(reinterpret_cast<std::uintptr_t>(at));
        range.end.store(reinterpret_cast<std::uintptr_t>(at) + static_cast<std::size_t>(bytes));
        mapped_ = static_cast<const char*>(at);
        mappedBytes_ = bytes;
        mappingSlot_ = slot;
        letGoUpTo_.store(0);
        return;
    }
}

void PlatformFile::unmap() {
    if (mapped_ == nullptr)
        return;
    MappedRange& range = mappedRanges[mappingSlot_];
    range.begin.store(0);
    range.end.store(0);
    ::munmap(const_cast<char*>(mapped_), static_cast<std::size_t>(mappedBytes_));
    mapped_ = nullptr;
    mappedBytes_ = 0;
    range.taken.store(false);
}

PlatformFile::~PlatformFile() {
    unmap();
    if (handle_ != -1)
        ::close(handle_);
}

// Pages that are not in memory yet are read faster by reads, which the
// system reads ahead for, than by faults: a chunk is viewed only where its
// first and last pages are there already.
bool PlatformFile::holdsInMemory(std::uint64_t offset, std::size_t size) const {
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(mapped_ + offset) & ~(pageSize() - 1);
    const std::uintptr_t last =
        reinterpret_cast<std::uintptr_t>(mapped_ + offset + size - 1) & ~(pageSize() - 1);
    unsigned char held = 0;
    for (const std::uintptr_t page : {first, last})
        if (::mincore(reinterpret_cast<void*>(page), 1, &held) != 0 || (held & 1) == 0)
            return false;
    return true;
}

std::span<const char> PlatformFile::view(std::uint64_t offset, std::size_t size) const {
    if (mapped_ == nullptr || offset >= mappedBytes_ || size == 0 ||
        mappedRanges[mappingSlot_].faulted.load())
        return {};
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, mappedBytes_ - offset));
    if (!holdsInMemory(offset, count))
        return {};
    return {mapped_ + offset, count};
}

bool PlatformFile::viewsIntact(std::uint64_t end) const {
    if (mapped_ == nullptr)
        return true;
    struct stat info {};
    return !mappedRanges[mappingSlot_].faulted.load() && ::fstat(handle_, &info) == 0 &&
           static_cast<std::uint64_t>(info.st_size) >= end;
}

void PlatformFile::doneWith(std::uint64_t offset, std::size_t size) const {
    // Mapped pages count as the process's memory until they are let go, but
    // letting go costs the other threads a flush of their address
    // translations: so in steps, behind the chunks still read.
    constexpr std::uint64_t step = 8 << 20;
    constexpr std::uint64_t behind = 4 << 20;
    const std::uint64_t end = std::min<std::uint64_t>(offset + size, mappedBytes_);
    std::uint64_t from = letGoUpTo_.load();
    if (mapped_ == nullptr || end < from + step + behind)
        return;
    const std::uint64_t to = (end - behind) / pageSize() * pageSize();
    if (letGoUpTo_.compare_exchange_strong(from, to))
        ::madvise(const_cast<char*>(mapped_) + from, static_cast<std::size_t>(to - from), MADV_DONTNEED);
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
    unmap();
    const int handle = handle_;
    handle_ = -1;
    // On Linux the descriptor is gone even when close reports EINTR.
    if (::close(handle) == -1 && errno != EINTR)
        throw failureFor(errno);
}

}  // namespace measurement
