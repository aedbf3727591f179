// SPDX-License-Identifier: GPL-3.0-or-later

// A Load that runs out of memory, in a child process whose address space is
// limited: it stops with "Out of memory", keeping the points plotted so far.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "failure_message.h"
#include "measurement/operations.h"
#include "recording_view.h"
#include "temp_folder.h"

using namespace measurement;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif
#else
constexpr bool underAddressSanitizer = false;
#endif

constexpr std::size_t MiB = 1024 * 1024;

std::size_t addressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// What the child's Load left.
struct Result {
    std::string failure;
    std::size_t voltages = 0;
    std::size_t degrees = 0;
    bool fileOpen = false;
};

// Loads `file` with "don't simulate" in a child process allowed `headroom`
// bytes of address space more than it uses at the start, the view holding
// room for `pointsReserved` points before.
Result loadWithLimitedMemory(const std::string& file, std::size_t headroom, std::size_t pointsReserved) {
    int channel[2];
    if (::pipe(channel) != 0)
        return {"no pipe"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        MeasurementState state;
        RecordingView view;
        FormCreate(state, view);
        view.checked = true;
        view.dialogAnswer = file;
        view.points[0].reserve(pointsReserved);
        view.points[1].reserve(pointsReserved);
        std::string failure;
        const rlimit limit{addressSpaceInUse() + headroom, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_AS, &limit) != 0) {
            failure = "no limit";
        } else {
            try {
                failure = failureMessage([&] { Button1Click(state, view); }).value_or("none");
            } catch (...) {
                failure = "another exception";
            }
        }
        const std::string report = failure + "\n" + std::to_string(view.voltages().size()) + " " +
                                   std::to_string(view.degrees().size()) + " " + (state.FileOpen ? "1" : "0");
        [[maybe_unused]] const auto written = ::write(channel[1], report.data(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char buffer[256];
    for (ssize_t count; (count = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return {"child died with signal " + std::to_string(WTERMSIG(status))};
    Result result;
    const auto newline = report.find('\n');
    result.failure = report.substr(0, newline);
    std::istringstream numbers(report.substr(newline + 1));
    int fileOpen = 0;
    numbers >> result.voltages >> result.degrees >> fileOpen;
    result.fileOpen = fileOpen != 0;
    return result;
}

class OutOfMemory : public testing::Test {
protected:
    void SetUp() override {
        if (underAddressSanitizer)
            GTEST_SKIP()
                << "the address sanitizer's allocator does not let a limit on the address space through";
    }

    TempFolder folder;
};

}  // namespace

// The view keeps 32 bytes a reading here, so a few million readings exhaust it.
TEST_F(OutOfMemory, WhenTheViewRunsOutTheLoadStopsWithThePointsPlotted) {
    std::string text = "0\n5\n";
    for (int i = 0; i < 4'000'000; ++i)
        text += "7\n";
    const Result result = loadWithLimitedMemory(folder.write("many.txt", text), 64 * MiB, 0);
    EXPECT_EQ(result.failure, "Out of memory");
    EXPECT_GT(result.voltages, 0u);
    EXPECT_LT(result.degrees, 4'000'000u);
    EXPECT_TRUE(result.fileOpen);
}

// A line too long for the memory left is met while the chunk that holds it is
// converted, on a worker thread; the chunks before it are plotted. The view
// has room for every point beforehand, so nothing else runs out.
TEST_F(OutOfMemory, WhenAChunkRunsOutTheLoadStopsAfterTheChunksBefore) {
    std::string text = "0\n5\n";
    for (int i = 0; i < 300'000; ++i)
        text += std::to_string(i % 1000) + "\n";
    const std::string file = folder.write("long-line.txt", text);
    const std::string digits(MiB, '1');
    for (int i = 0; i < 192; ++i)
        folder.append("long-line.txt", digits);
    folder.append("long-line.txt", "\n5\n");
    const Result result = loadWithLimitedMemory(file, 96 * MiB, 300'000);
    EXPECT_EQ(result.failure, "Out of memory");
    EXPECT_GT(result.voltages, 0u);
    EXPECT_LT(result.voltages, 300'000u);
    EXPECT_EQ(result.degrees, result.voltages);
    EXPECT_TRUE(result.fileOpen);
}
