// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/sample_file.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#endif

#include "failing_reads.h"
#include "failure_message.h"
#include "measurement/platform_file.h"
#include "membaca/failure.h"
#include "temp_folder.h"

namespace measurement {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Taken from the reader, so the boundary cases below move along when its buffer size changes.
constexpr std::size_t chunk = SampleFile::bufferSize;

// Each test runs in a fresh temporary folder that is also the current folder,
// so fixtures are named relatively, as the program names "datsim.txt".
class SampleFileTest : public testing::Test {
protected:
    void write(const std::string& name, const std::string& bytes) const { folder_.write(name, bytes); }

    // Reads the way the operations do: a line while the data lasts.
    static Lines readAll(SampleFile& file) {
        Lines lines;
        // readLine() must replace this text: an empty line has to give "", not "stale".
        std::string text = "stale";
        // The limit of ten lines makes a reader that never reaches its end fail the comparison
        // instead of looping for ever. No case expects more than three lines.
        while (!file.atEnd() && lines.size() < 10) {
            file.readLine(text);
            lines.push_back(text);
        }
        return lines;
    }

    CurrentTempFolder folder_;
};

TEST_F(SampleFileTest, ReadsLinesByTheLineAndEndRules) {
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    // A LF ends a line, while a CR is dropped wherever it stands and ends nothing. Ctrl-Z ends the
    // data only as the first byte of a line; after "a\r" the line has already begun, so there it
    // is kept as text. One final terminator adds no empty line, a second one does.
    const Case cases[] = {
        {"empty file", "", {}},
        {"LF", "0\n5\n128\n", {"0", "5", "128"}},
        {"CR LF", "0\r\n5\r\n128\r\n", {"0", "5", "128"}},
        {"no final terminator", "0\n5\n128", {"0", "5", "128"}},
        {"two final LF", "0\n5\n\n", {"0", "5", ""}},
        {"two final CR LF", "0\r\n\r\n", {"0", ""}},
        {"empty lines inside", "\n\na", {"", "", "a"}},
        {"lone CR", "0\r5\r128\r", {"05128"}},
        {"CR before CR LF", "a\r\r\nb", {"a", "b"}},
        {"Ctrl-Z at line start",
         "0\n\x1a"
         "5\n",
         {"0"}},
        {"Ctrl-Z first",
         "\x1a"
         "0\n",
         {}},
        {"Ctrl-Z inside a line",
         "0\x1a"
         "5\n1\n",
         {"0\x1a"
          "5",
          "1"}},
        {"Ctrl-Z after lone CR", "a\r\x1a\n", {"a\x1a"}},
        {"other bytes kept", " \t1 \x80\xff\0x \n"s, {" \t1 \x80\xff\0x "s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("sample.txt", c.bytes);
        SampleFile file;
        file.open("sample.txt");
        EXPECT_EQ(readAll(file), c.lines);
        // Reading past the end gives an empty line without a failure, however often it is
        // repeated.
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(file.readLine(), "");
            EXPECT_TRUE(file.atEnd());
        }
        file.close();
    }
}

TEST_F(SampleFileTest, ReadsAcrossBufferBoundaries) {
    // As long as the buffer. With one byte less, the byte after the x's is the last that fits: in
    // the first case the CR ends one buffer and the LF starts the next.
    const std::string x(chunk, 'x');
    struct Case {
        const char* what;
        std::string bytes;
        Lines lines;
    };
    const Case cases[] = {
        {"CR LF split", x.substr(1) + "\r\nend", {x.substr(1), "end"}},
        {"CR LF right after", x + "\r\nend", {x, "end"}},
        {"LF starts the next chunk", x.substr(1) + "\nend", {x.substr(1), "end"}},
        {"lone CR ends a chunk", x.substr(1) + "\rend", {x.substr(1) + "end"}},
        {"line longer than two chunks", x + x + "yz\r\nend\n", {x + x + "yz", "end"}},
        {"Ctrl-Z starts the next chunk",
         x.substr(1) + "\n\x1a"
                       "end",
         {x.substr(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write("sample.txt", c.bytes);
        SampleFile file;
        file.open("sample.txt");
        EXPECT_TRUE(readAll(file) == c.lines);  // no dump of megabyte lines
    }
}

TEST_F(SampleFileTest, OpenForgetsTheFileHeldBefore) {
    write("a.txt", "a1\na2\n");
    write("b.txt", "b1\n");
    SampleFile file;
    file.open("a.txt");
    EXPECT_EQ(file.readLine(), "a1");
    file.open("b.txt");
    EXPECT_EQ(file.readLine(), "b1");
    EXPECT_TRUE(file.atEnd());

    file.open("a.txt");
    EXPECT_EQ(file.readLine(), "a1");
    SampleFile moved = std::move(file);
    EXPECT_FALSE(file.isOpen());  // the moved-from reader holds nothing
    EXPECT_TRUE(file.atEnd());
    EXPECT_EQ(moved.readLine(), "a2");

    EXPECT_THROW(moved.open("missing.txt"), membaca::Failure);
    EXPECT_FALSE(moved.isOpen());
    EXPECT_TRUE(moved.atEnd());
    EXPECT_EQ(moved.readLine(), "");
    moved.close();
}

TEST_F(SampleFileTest, RefusesWhatItCannotOpenWithTheSystemMessage) {
    write("file.txt", "1\n");
    fs::create_directory("folder");
    struct Case {
        std::string name;
        const char* message;
    };
    std::vector<Case> cases = {
        {"missing.txt", "File not found"},
        {"", "File not found"},
        {"no-folder/missing.txt", "Invalid filename"},
        {"file.txt/missing.txt", "Invalid filename"},
        {"folder", "File access denied"},
    };
#if defined(_WIN32)
    cases.push_back({"NUL", "File access denied"});
#else
    cases.push_back({std::string(5000, 'n'), "Invalid filename"});
    ASSERT_EQ(::mkfifo("fifo", 0600), 0);
    cases.push_back({"fifo", "File access denied"});  // would block if opened blocking
    cases.push_back({"/dev/zero", "File access denied"});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 40));
        SampleFile file;
        file.open("file.txt");
        EXPECT_EQ(failureMessage([&] { file.open(c.name); }), c.message);
        EXPECT_FALSE(file.isOpen());
    }
}

// What POSIX systems alone have: permissions that even the owner obeys, and
// a file that cannot be read.
#if !defined(_WIN32)
TEST_F(SampleFileTest, UnreadableFileIsAccessDenied) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which may read any file";
    write("secret.txt", "1\n");
    fs::permissions("secret.txt", fs::perms::none);
    SampleFile file;
    EXPECT_EQ(failureMessage([&] { file.open("secret.txt"); }), "File access denied");
}

// The kernel serves /proc/self/mem as a regular file whose first page is never
// mapped, so reading it fails with EIO: a real read failure on demand.
TEST_F(SampleFileTest, ReadFailureReportsTheSystemErrorNumber) {
    SampleFile file;
    // A message here means that the open itself failed, so the read failure cannot be produced and
    // the test is skipped.
    if (const auto failure = failureMessage([&] { file.open("/proc/self/mem"); }))
        GTEST_SKIP() << "/proc/self/mem not available: " << *failure;
    EXPECT_EQ(failureMessage([&] { file.readLine(); }), "I/O error 5");
}

// Cut short under its mapping, a file's page that it now ends in shows zeros
// past the end, which its size tells; a page past that faults, which is
// caught: those bytes show as zeros too, and no view is intact any more.
TEST_F(SampleFileTest, ViewOfAFileCutShortShowsZerosAndSaysSo) {
    write("cut.txt", std::string(3 * 4096, '7'));
    PlatformFile file("cut.txt");
    const std::span<const char> view = file.view(0, 3 * 4096);
    ASSERT_EQ(view.size(), 3u * 4096);
    EXPECT_EQ(view[5000], '7');
    fs::resize_file("cut.txt", 5000);
    const auto byteAt = [&](std::size_t at) { return *static_cast<const volatile char*>(&view[at]); };
    EXPECT_EQ(byteAt(6000), '\0');
    EXPECT_TRUE(file.viewsIntact(5000));
    EXPECT_FALSE(file.viewsIntact(5001));
    EXPECT_TRUE(file.viewsIntact(0)) << "a fault before any was due";
    EXPECT_EQ(byteAt(9000), '\0');
    EXPECT_FALSE(file.viewsIntact(0));
    EXPECT_TRUE(file.view(0, 10).empty());
    char bytes[10];
    EXPECT_EQ(file.readAt(4990, bytes, 10), 10u);
    EXPECT_EQ(file.readAt(5000, bytes, 10), 0u);
}

// A file's mapping catches the faults in it alone: any other still ends the
// process, as the system ends it or as a handler there before (a
// sanitizer's) does.
TEST_F(SampleFileTest, FaultOutsideAFilesMappingStillEndsTheProcess) {
    write("held.txt", "0\n5\n1\n");
    write("empty.txt", "");
    EXPECT_EXIT(
        {
            SampleFile held;
            held.open("held.txt");
            const int handle = ::open("empty.txt", O_RDONLY);
            const void* const page = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, handle, 0);
            // Past the end of the empty file.
            std::exit(*static_cast<const volatile char*>(page));
        },
        [](int status) {
            return WIFSIGNALED(status) ? WTERMSIG(status) == SIGBUS : WEXITSTATUS(status) != 0;
        },
        "");
}
#endif

// A read that fails in the middle of a line loses nothing: the next read
// gives the whole line.
TEST_F(SampleFileTest, LineWhoseReadFailsPartWayIsReadWholeNextTime) {
    readFailuresOrSkip();
    std::string filler;
    while (filler.size() < chunk - 3)
        filler += "1\n";
    write("split.txt", filler + "12345\n7\n");  // 12345 runs over the buffer's end
    const std::size_t fillerLines = filler.size() / 2;
    SampleFile file;
    file.open("split.txt");
    for (std::size_t line = 0; line < fillerLines; ++line)
        ASSERT_EQ(file.readLine(), "1");
    failNextRead(EIO);
    EXPECT_EQ(failureMessage([&] { file.readLine(); }), "I/O error 5");
    EXPECT_FALSE(file.atEnd());
    EXPECT_EQ(file.readLine(), "12345");
    EXPECT_EQ(file.readLine(), "7");
    EXPECT_TRUE(file.atEnd());
}

}  // namespace
}  // namespace measurement
