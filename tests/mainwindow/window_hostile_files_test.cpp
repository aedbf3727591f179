// SPDX-License-Identifier: GPL-3.0-or-later

// Files that are huge, locked away, or changed under the window while it
// plays: each ends in a message or a clean stop, memory stays in proportion to
// the file, and the window goes on answering.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMetaMethod>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "measurement/report_text.h"
#include "sample_text.h"
#include "window_test.h"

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

constexpr std::uintmax_t MiB = 1024 * 1024;

// A field of /proc/self/status, in bytes.
std::uintmax_t statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stoull(line.substr(field.size() + 1)) * 1024;
    ADD_FAILURE() << field << " missing from /proc/self/status";
    return 0;
}

// How far the resident set rose above its size at construction. The kernel's
// peak is reset when it lets us; otherwise an older, higher peak can only make
// the rise look larger.
class PeakMemory {
public:
    PeakMemory() {
        const int file = ::open("/proc/self/clear_refs", O_WRONLY);
        if (file != -1) {
            [[maybe_unused]] const auto written = ::write(file, "5", 1);
            ::close(file);
        }
        start_ = statusBytes("VmRSS");
    }
    std::uintmax_t rise() const {
        const std::uintmax_t peak = statusBytes("VmHWM");
        return peak > start_ ? peak - start_ : 0;
    }

private:
    std::uintmax_t start_;
};

class WindowHostileFiles : public WindowTest {
protected:
    std::string path(const char* name) const { return folder.file(name); }

    // Loads the file and starts playing it.
    void play(const std::string& file) {
        load(file);
        click("Button2");
        ASSERT_TRUE(form->view().isTimerRunning());
    }

    // Delivers up to `count` ticks as fast as the window takes them, rather than
    // one a millisecond, letting queued reports run every hundred ticks.
    void tick(int count) {
        auto* timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
        const QMetaMethod timeout = QMetaMethod::fromSignal(&QTimer::timeout);
        for (int done = 0; done < count && timer->isActive();) {
            for (int burst = 0; burst < 100 && done < count && timer->isActive(); ++burst, ++done)
                timeout.invoke(timer);
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }

    void playToEnd() {
        tick(10'000'000);
        EXPECT_FALSE(form->view().isTimerRunning());
    }

    // Whether a zero timer fires and the window paints within a second.
    bool answersWithinASecond() {
        QElapsedTimer clock;
        clock.start();
        bool fired = false;
        QTimer::singleShot(0, form.get(), [&] { fired = true; });
        const bool answered = QTest::qWaitFor([&] { return fired; }, 1000);
        form->grab();
        return answered && clock.elapsed() < 1000;
    }
};

TEST_F(WindowHostileFiles, UnreadableFileIsAccessDenied) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root, which reads any file";
    const std::string file = writeFile("locked.txt", "0\n5\n");
    std::filesystem::permissions(file, std::filesystem::perms::none);
    load(file);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "File access denied.");
    EXPECT_FALSE(child("TabSheet2")->isEnabled());
}

// A line of hundreds of megabytes is reported by its start and end, with
// memory in proportion to the file and the window answering afterwards.
TEST_F(WindowHostileFiles, HugeLineIsReportedShortWithBoundedMemory) {
    if (std::filesystem::space(folder.path()).available < 1024 * MiB)
        GTEST_SKIP() << "less than 1 GiB free in " << folder.path();
    struct Case {
        const char* name;
        std::string before;  // the huge line is digits
        std::uintmax_t lineBytes;
        std::string after;
        bool played;
        const char* messageEnd;
        int pointsAfter;
    };
    const Case cases[] = {
        {"unterminated.txt", "", 256 * MiB, "", false, " is not a valid floating point value.", 0},
        {"header.txt", "0", 100'000'000, "\n5\n1\n", false, " is not a valid floating point value.", 0},
        {"reading.txt", "0\n5\n", 100'000'000, "\n128\n", true, " is not a valid integer value.", 1},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        // Memory is not checked under the sanitizer, whose copying of such
        // lines takes a minute; a sixteenth of the size shows the rest.
        if (underAddressSanitizer)
            c.lineBytes /= 16;
        const std::string digits = "0123456789";
        writeFile(c.name, c.before);
        std::string chunk;
        while (chunk.size() < MiB)
            chunk += digits;
        for (std::uintmax_t left = c.lineBytes; left > 0;) {
            const std::size_t part = std::min<std::uintmax_t>(left, chunk.size());
            folder.append(c.name, std::string_view(chunk).substr(0, part));
            left -= part;
        }
        folder.append(c.name, c.after);
        const std::uintmax_t fileBytes = std::filesystem::file_size(path(c.name));
        reports.clear();

        const PeakMemory memory;
        if (c.played) {
            play(path(c.name));
            playToEnd();
        } else {
            load(path(c.name));
        }
        const std::uintmax_t rise = memory.rise();
        RecordProperty(std::string(c.name) + "PeakRiseMiB", int(rise / MiB));

        ASSERT_EQ(reports.size(), 1u);
        const QString& text = reports[0].text;
        EXPECT_LE(text.size(), qsizetype(measurement::longestShownText) + 1);
        EXPECT_TRUE(
            text.startsWith("'" + QString::fromStdString(c.before.substr(c.played ? 4 : 0)) + "0123456789"))
            << text.left(40).toStdString();
        std::string lineEnd;
        for (std::uintmax_t at = c.lineBytes - 8; at < c.lineBytes; ++at)
            lineEnd += digits[at % 10];
        EXPECT_TRUE(text.endsWith(QString::fromStdString(lineEnd + "'" + c.messageEnd)))
            << text.right(60).toStdString();
        EXPECT_LE(child<QLineEdit>("Edit1")->text().size(), qsizetype(measurement::longestShownText));
        EXPECT_EQ(int(points("Chart1").size()), c.pointsAfter);
        EXPECT_TRUE(answersWithinASecond());
        // The line is held at most twice at once: as read (a header line then
        // moved into its box) and quoted in the message.
        if (!underAddressSanitizer) {
            EXPECT_LE(rise, 2 * fileBytes + 64 * MiB) << "peak rise in MiB: " << rise / MiB;
        }
        std::filesystem::remove(path(c.name));
    }
}

// Another program cuts the file short or removes it while it plays: playback
// stops at what the reader still sees, keeps what it plotted, and the window
// loads a good file afterwards.
TEST_F(WindowHostileFiles, FileCutShortOrRemovedWhilePlayingEndsCleanly) {
    constexpr int lines = 100'000;  // several of the reader's buffers
    struct Case {
        const char* name;
        void (*change)(const std::string& file);
        bool allPlayed;
    };
    const Case cases[] = {
        {"cut.txt",
         [](const std::string& file) { ASSERT_TRUE(QFile::resize(QString::fromStdString(file), 100)); },
         false},
        {"removed.txt", [](const std::string& file) { ASSERT_TRUE(std::filesystem::remove(file)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t start = points("Chart1").size();
        play(SampleText()
                 .lines(lines, [](std::size_t i) { return std::to_string(i % 256); })
                 .writeTo(folder, c.name));
        tick(500);
        const std::vector<double> before = [&] {
            std::vector<double> ys;
            for (std::size_t i = 0; i < points("Chart1").size(); ++i)
                ys.push_back(points("Chart1").y(i));
            return ys;
        }();
        ASSERT_GE(before.size(), start + 500);
        c.change(path(c.name));
        playToEnd();

        EXPECT_TRUE(reports.empty());
        const model::Curve& after = points("Chart1");
        ASSERT_GE(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(after.y(i), before[i]) << i;
        if (c.allPlayed) {
            EXPECT_EQ(after.size(), start + lines);
            EXPECT_EQ(points("Chart2").size(), start + lines);
        } else {
            EXPECT_LT(after.size(), start + lines);
        }
        EXPECT_TRUE(answersWithinASecond());
    }

    click("CheckBox1");
    const std::size_t before = points("Chart1").size();
    load(writeFile("good.txt", "0\n5\n1\n2\n3\n"));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(points("Chart1").size(), before + 3);
}

// A long playback of which every tenth line is bad: ticks go on behind each
// report, no report piles up behind another, every good reading is plotted in
// order, and memory grows with the points only.
TEST_F(WindowHostileFiles, LongPlaybackWithManyBadLinesPlotsEveryGoodReading) {
    constexpr int lines = 100'000;
    const SampleText text =
        SampleText().lines(lines, [](std::size_t i) { return i % 10 == 9 ? "bad" : "128"; });
    // Each report stays up for a thousand ticks.
    onReport = [this] { tick(1000); };

    QElapsedTimer clock;
    clock.start();
    const PeakMemory memory;
    play(text.writeTo(folder, "soak.txt"));
    playToEnd();
    const std::uintmax_t rise = memory.rise();
    RecordProperty("soakPeakRiseKiB", int(rise / 1024));
    RecordProperty("soakMilliseconds", int(clock.elapsed()));

    // Each report hides the failures of the thousand ticks behind it, and the
    // next failure after it is reported again.
    EXPECT_GT(reports.size(), 1u);
    EXPECT_LE(reports.size(), std::size_t(lines / 1000 + 1));
    for (const Report& report : reports)
        EXPECT_EQ(report.text, "'bad' is not a valid integer value.");
    constexpr std::size_t good = lines / 10 * 9;
    for (const char* chart : {"Chart1", "Chart2"}) {
        SCOPED_TRACE(chart);
        const model::Curve& plotted = points(chart);
        ASSERT_EQ(plotted.size(), good);
        for (std::size_t i = 0; i < good; ++i)
            ASSERT_EQ(plotted.x(i), double(i)) << i;
    }
    EXPECT_EQ(points("Chart1").y(good - 1), 2.5098039215686274);
    EXPECT_EQ(points("Chart2").y(good - 1), -22.01960784313726);
    // The points take 8 bytes each a chart, 1.4 MB; ticks and reports keep
    // nothing.
    if (!underAddressSanitizer) {
        EXPECT_LE(rise, 8 * MiB) << "peak rise in KiB: " << rise / 1024;
    }
}

}  // namespace
