// SPDX-License-Identifier: GPL-3.0-or-later

// A Load that runs out of memory, in a child process whose address space is
// limited: it stops with "Out of memory", keeping the points plotted so far.
#include <gtest/gtest.h>
#include <sched.h>

#include <new>
#include <sstream>
#include <string>

#include "failure_message.h"
#include "limited_memory.h"
#include "measurement/operations.h"
#include "recording_view.h"
#include "sample_text.h"
#include "temp_folder.h"

using namespace measurement;

namespace {

// What the child's Load left.
struct Result {
    std::string failure;
    std::size_t voltages = 0;
    std::size_t degrees = 0;
    bool fileOpen = false;
};

// Leaves the process two of the processors it may use: a Load starts a
// worker a processor, and each takes address space of its own (a stack).
void useTwoCores() {
    cpu_set_t usable;
    if (sched_getaffinity(0, sizeof usable, &usable) != 0)
        return;
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu)
        if (CPU_ISSET(cpu, &usable)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    sched_setaffinity(0, sizeof two, &two);
}

// Loads `file` with "don't simulate" in a child process allowed `headroom`
// bytes of address space more than it uses at the start, the view holding
// room for `pointsReserved` points before, on two processors whatever the
// machine has.
Result loadWithLimitedMemory(const std::string& file, std::size_t headroom, std::size_t pointsReserved) {
    const std::string report = inChild([&] {
        useTwoCores();
        MeasurementState state;
        RecordingView view;
        FormCreate(state, view);
        view.checked = true;
        view.dialogAnswer = file;
        view.points[0].reserve(pointsReserved);
        view.points[1].reserve(pointsReserved);
        std::string failure;
        if (!limitAddressSpace(headroom)) {
            failure = "no limit";
        } else {
            try {
                failure = failureMessage([&] { Button1Click(state, view); }).value_or("none");
            } catch (...) {
                failure = "another exception";
            }
        }
        return failure + "\n" + std::to_string(view.voltages().size()) + " " +
               std::to_string(view.degrees().size()) + " " + (state.FileOpen ? "1" : "0");
    });
    Result result;
    const auto newline = report.find('\n');
    result.failure = report.substr(0, newline);
    if (newline == std::string::npos)
        return result;  // how the child died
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
            GTEST_SKIP() << addressSanitizerIgnoresTheLimit;
    }

    TempFolder folder;
};

}  // namespace

// The view keeps 32 bytes a reading here, so a few million readings exhaust it.
TEST_F(OutOfMemory, WhenTheViewRunsOutTheLoadStopsWithThePointsPlotted) {
    const Result result =
        loadWithLimitedMemory(SampleText().repeat(4'000'000, "7").writeTo(folder, "many.txt"), 64 * MiB, 0);
    EXPECT_EQ(result.failure, "Out of memory");
    EXPECT_GT(result.voltages, 0u);
    EXPECT_LT(result.degrees, 4'000'000u);
    EXPECT_EQ(result.degrees, result.voltages);
    EXPECT_TRUE(result.fileOpen);
}

// A line too long for the memory left is met while the chunk that holds it is
// converted, on a worker thread; the chunks before it are plotted. The view
// has room for every point beforehand, so nothing else runs out.
TEST_F(OutOfMemory, WhenAChunkRunsOutTheLoadStopsAfterTheChunksBefore) {
    const std::string file = SampleText()
                                 .lines(300'000, [](std::size_t i) { return std::to_string(i % 1000); })
                                 .writeTo(folder, "long-line.txt");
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
