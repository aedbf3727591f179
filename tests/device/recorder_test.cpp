// SPDX-License-Identifier: GPL-3.0-or-later

// Recording a device, played by a pseudo-terminal, into a new sample file.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "device/recorder.h"
#include "failure_message.h"
#include "membaca/failure.h"
#include "pseudo_terminal.h"
#include "returning_device.h"
#include "temp_folder.h"

namespace {

using device::Recorder;
using device::RecordingRequest;
using Format = RecordingRequest::Format;
using State = device::RecordingStatus::State;
using Event = device::RecordingEvent::Kind;

// Runs this thread's event loop while it waits, so that queued signals arrive; a plain sleep would
// hold them back. The condition is asked once more at the end, so one that came true in the last
// round counts.
bool spinUntil(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Opened without the text flag, so CR LF stays as it is in the file. A function that returns a
// value can't use ASSERT, so a failed open is reported and the test goes on with empty content.
std::string contentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

class RecorderTest : public testing::Test {
protected:
    // Takes the value of `file` at the time of the call, so a test that makes several recordings
    // sets a new name first; start refuses a file that exists.
    RecordingRequest request(Format format = Format::Text,
                             std::optional<RecordingRequest::Header> header = std::nullopt) const {
        return {QString::fromStdString(device.port()), 115200, QString::fromStdString(file), format, header};
    }
    // A request that waits for `returning` when it goes.
    RecordingRequest returningRequest(const ReturningDevice& returning, Format format = Format::Text,
                                      std::optional<RecordingRequest::Header> header = std::nullopt) const {
        RecordingRequest asked = request(format, header);
        asked.port = QString::fromStdString(returning.port());
        asked.reconnect = true;
        return asked;
    }
    // Sends `pieces` one by one, each once the recorder has received all
    // before it, adding their bytes to `sent`.
    void sendEach(const std::vector<std::string>& pieces, std::uint64_t& sent) {
        for (const std::string& piece : pieces) {
            // An ASSERT here leaves this helper and not the test, so callers wrap it in
            // ASSERT_NO_FATAL_FAILURE.
            ASSERT_TRUE(device.send(piece));
            sent += piece.size();
            // Equality needs `sent` to start at 0 with each recording, as the recorder's counts
            // do. Waiting keeps the pieces apart: sent at once, a CR and the LF in the next piece
            // could arrive in one read.
            ASSERT_TRUE(spinUntil([&] { return recorder.counts().received == sent; }));
        }
    }

    // The order matters: `file` is built from `folder`, and members are destroyed in reverse, so
    // the recorder goes before the folder and the terminal it uses.
    PseudoTerminal device;
    TempFolder folder;
    std::string file = folder.file("recorded.txt");
    Recorder recorder;
};

TEST_F(RecorderTest, WritesWhatTheDeviceSendsByteForByte) {
    struct Case {
        const char* what;
        Format format;
        std::optional<RecordingRequest::Header> header;
        std::vector<std::string> sent;
        std::string expected;
        std::uint64_t readings;
    };
    // Built byte by byte, since a string made from a literal would end at the NUL. From 128 on a
    // char may be negative, yet 128 to 255 are expected in the file.
    const std::string everyByte = [] {
        std::string bytes;
        for (int value = 0; value < 256; ++value)
            bytes += char(value);
        return bytes;
    }();
    const std::string everyLine = [] {
        std::string lines = "0\n5\n";
        for (int value = 0; value < 256; ++value)
            lines += std::to_string(value) + '\n';
        return lines;
    }();
    // In text the first two lines are the header unless it is given, and a last line without an
    // end is written but isn't a reading: of 0, 5, 128, 255 and 3 two are readings. Joined
    // mid-line, 7 and 0 are taken for the header, leaving 5 and 12. Raw turns each byte into a
    // line, so 256 bytes make 256 readings.
    const Case cases[] = {
        {"a sample file, in pieces",
         Format::Text,
         {},
         {"0\n", "5\n1", "28\n255\n", "3"},
         "0\n5\n128\n255\n3",
         2},
        {"joined mid-line", Format::Text, {}, {"7\n0\n5\n12", "\n"}, "7\n0\n5\n12\n", 2},
        {"CR LF", Format::Text, {}, {"0\r\n5\r\n1\r", "\n2\r\n"}, "0\r\n5\r\n1\r\n2\r\n", 2},
        {"readings, header given", Format::Text, {{"0,5", "5"}}, {"1\n2\n", "3"}, "0,5\n5\n1\n2\n3", 2},
        {"raw, header given",
         Format::Raw,
         {{"0", "5"}},
         {everyByte.substr(0, 100), everyByte.substr(100)},
         everyLine,
         256},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        file = folder.file(std::string(test.what) + ".txt");
        recorder.start(request(test.format, test.header));
        std::uint64_t sentBytes = 0;
        ASSERT_NO_FATAL_FAILURE(sendEach(test.sent, sentBytes));
        recorder.stop();
        EXPECT_EQ(contentOf(file), test.expected);
        // Counts bytes of the device, so neither a given header nor the digits written for a raw
        // byte add to it.
        EXPECT_EQ(recorder.counts().recorded, sentBytes);
        EXPECT_EQ(recorder.counts().readings, test.readings);
    }
}

TEST_F(RecorderTest, TellsOnceTheHeaderHasArrived) {
    QSignalSpy recorded(&recorder, &Recorder::recorded);
    recorder.start(request());
    device.send("0\n");
    // Without this wait the next check could pass just because nothing had arrived yet.
    ASSERT_TRUE(spinUntil([&] { return recorder.counts().received == 2; }));
    EXPECT_FALSE(recorder.headerRecorded());
    // Another digit could still follow the 5, so the second header line isn't complete before its
    // line end.
    device.send("5");
    ASSERT_TRUE(spinUntil([&] { return recorder.counts().received == 3; }));
    EXPECT_FALSE(recorder.headerRecorded());
    device.send("\n");
    EXPECT_TRUE(spinUntil([&] { return recorder.headerRecorded(); }));
    EXPECT_FALSE(recorded.isEmpty());
}

TEST_F(RecorderTest, RefusesWhatItCannotOpenLeavingNothingOpen) {
    const std::string existing = folder.write("existing.txt", "0\n5\n1\n");
    PseudoTerminal busy;
    Recorder holder;
    holder.start({QString::fromStdString(busy.port()),
                  9600,
                  QString::fromStdString(folder.file("h.txt")),
                  Format::Text,
                  {}});
    struct Case {
        RecordingRequest request;
        std::string message;
    };
    // In the first and last case the port is good and the file is refused; in the others the port
    // is refused. One recorder takes them all in turn, so something left open by one refusal would
    // disturb the next.
    const Case cases[] = {
        {{QString::fromStdString(device.port()), 115200, QString::fromStdString(existing), Format::Text, {}},
         "'" + existing + "' already exists; a recording never overwrites or appends to a file"},
        {{QStringLiteral("/dev/membaca-no-such-port"),
          115200,
          QString::fromStdString(file),
          Format::Text,
          {}},
         "The port '/dev/membaca-no-such-port' does not exist"},
        {{QString::fromStdString(busy.port()), 115200, QString::fromStdString(file), Format::Text, {}},
         "The port '" + busy.port() + "' is busy: another program has it open"},
        {{QString::fromStdString(existing), 115200, QString::fromStdString(file), Format::Text, {}},
         "'" + existing + "' is not a serial port"},
        {{QString::fromStdString(folder.path().string()),
          115200,
          QString::fromStdString(file),
          Format::Text,
          {}},
         "'" + folder.path().string() + "' is not a serial port"},
        {{QString::fromStdString(device.port()),
          115200,
          QString::fromStdString(folder.file("no/such.txt")),
          Format::Text,
          {}},
         "Cannot create '" + folder.file("no/such.txt") + "': No such file or directory"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(failureMessage([&] { recorder.start(test.request); }), test.message);
        EXPECT_FALSE(recorder.isRecording());
    }
    EXPECT_EQ(contentOf(existing), "0\n5\n1\n");
    // A refused port must not leave an empty file behind either, which would make the start below
    // fail as already existing.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
    // The port refused for the file is free again.
    recorder.start(request());
    EXPECT_TRUE(recorder.isRecording());
}

TEST_F(RecorderTest, DeviceGoneStopsTheRecordingKeepingTheFile) {
    QSignalSpy ended(&recorder, &Recorder::ended);
    recorder.start(request());
    device.send("0\n5\n1\n2\n");
    ASSERT_TRUE(spinUntil([&] { return recorder.counts().received == 8; }));
    device.closeDevice();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(spinUntil([&] { return !ended.isEmpty(); }));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(ended.at(0).at(0).toString(), QStringLiteral("The device was disconnected; recording stopped"));
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_EQ(contentOf(file), "0\n5\n1\n2\n");
}

// The system refuses to let the file grow past a limit, as a full disk does.
TEST_F(RecorderTest, FailedWriteStopsTheRecordingWithTheReasonKeepingWhatWasWritten) {
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error, the "File too large" of the message.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Lowers just the soft limit, since a process without privileges can't raise the hard one
    // again.
    const rlimit small{4096, limit.rlim_max};
    QSignalSpy ended(&recorder, &Recorder::ended);
    recorder.start(request(Format::Raw, {{"0", "5"}}));
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string bytes(3000, char(200));  // 12000 bytes of text
    device.send(bytes);
    const bool stopped = spinUntil([&] { return !ended.isEmpty(); });
    // The limit and the signal go back before the next fatal check, or a failure there would leave
    // them to the tests that run later in this process.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(stopped);
    const device::RecordingCounts counts = recorder.counts();
    // After the 4 bytes of the header, 4092 bytes hold 1023 lines of 4 bytes, 200 and its line
    // end; each stands for one byte of the device.
    EXPECT_EQ(counts.recorded, (4096 - 4) / 4);
    EXPECT_EQ(ended.at(0).at(0).toString().toStdString(),
              "Cannot write '" + file + "': File too large; recording stopped; " +
                  std::to_string(counts.received - counts.recorded) +
                  " bytes received from the device were not written");
    const std::string kept = contentOf(file);
    EXPECT_EQ(kept.size(), 4096u);
    EXPECT_EQ(kept.substr(0, 8), "0\n5\n200\n");
}

TEST_F(RecorderTest, StopWhileDataFlowsKeepsEveryByteReadInOrder) {
    recorder.start(request(Format::Text, {{"0", "5"}}));
    // Shared by both threads and so atomic. `sent` is a plain string: the writer alone touches it
    // until join, after which the test reads it.
    std::atomic<bool> going = true;
    std::string sent;
    std::thread writer([&] {
        for (int i = 0; going; ++i) {
            const std::string line = std::to_string(i % 256) + '\n';
            if (!device.send(line))
                break;
            sent += line;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    ASSERT_TRUE(spinUntil([&] { return recorder.counts().readings > 500; }));
    // Comes before `going` is cleared, so that data still flows while the recorder stops.
    recorder.stop();
    going = false;
    writer.join();
    const std::string kept = contentOf(file);
    EXPECT_EQ(kept.substr(0, 4), "0\n5\n");
    // The file must be an unbroken start of what was sent; bytes still on the way at the stop are
    // missing at its end and nowhere else.
    EXPECT_EQ(kept.substr(4), sent.substr(0, kept.size() - 4));
    EXPECT_EQ(recorder.counts().recorded, kept.size() - 4);
}

// Unplugged and plugged in again under its link, the device is recorded on
// into the same file: an unfinished line is cut back out of it, what the
// device sends before its first line end after it returns is left out, and
// so are the header lines a restarted device sends again.
TEST_F(RecorderTest, ReturningDeviceIsRecordedOnWithNothingFalse) {
    // How the device is recorded.
    struct Kind {
        Format format;
        std::optional<RecordingRequest::Header> header;
        bool carriageReturns;
    };
    const Kind text{Format::Text, {}, false};
    const Kind headed{Format::Text, {{"0", "5"}}, false};
    const Kind crText{Format::Text, {}, true};
    const Kind raw{Format::Raw, {{"0", "5"}}, false};
    struct Case {
        const char* what;
        Kind kind;
        std::string before;  // sent before it goes
        std::string after;   // once it is back
        std::string expected;
        std::uint64_t sample;  // where it went and came
        std::uint64_t cut;
    };
    // The length is given since the first byte is NUL, at which a string made from the literal
    // alone would end.
    const std::string noise("\0\xff\n", 3);
    // Gone mid-line: the 2 has no line end and is cut, 1 byte after 1 reading; on return 7 may be
    // the rest of some line and is left out, and 3 is recorded. After noise: 23 is cut, 2 bytes,
    // the noise up to its line end is left out, then 0 and 5 as the header again. 07 differs from
    // the header's 0 and is kept, as is the 0 after it.
    const Case cases[] = {
        {"gone between lines", text, "0\n5\n1\n2\n", "9\n3\n4\n", "0\n5\n1\n2\n3\n4\n", 2, 0},
        {"gone mid-line", text, "0\n5\n1\n2", "7\n3\n", "0\n5\n1\n3\n", 1, 1},
        {"back mid-line", text, "0\n5\n1\n", "45\n3\n", "0\n5\n1\n3\n", 1, 0},
        {"restarted, its header again", text, "0\n5\n1\n2\n", "0\n5\n3\n", "0\n5\n1\n2\n3\n", 2, 0},
        {"restarted after noise", text, "0\n5\n1\n23", noise + "0\n5\n3\n", "0\n5\n1\n3\n", 1, 2},
        {"restarted, CR LF", text, "0\r\n5\r\n1\r\n", "0\r\n5\r\n3\r\n", "0\r\n5\r\n1\r\n3\r\n", 1, 0},
        {"a reading like the header's start", text, "0\n5\n1\n", "x\n07\n0\n", "0\n5\n1\n07\n0\n", 1, 0},
        {"header given", headed, "1\n2\n3", "x\n4\n", "0\n5\n1\n2\n4\n", 2, 1},
        {"lines ended by CR", crText, "0\r5\r1\r2", "7\r3\r\n", "0\n5\n1\n3\n", 1, 1},
        {"raw keeps every byte", raw, "\x01\x02", "\x03\x04", "0\n5\n1\n2\n3\n4\n", 2, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ReturningDevice returning(folder.path() / "by-id");
        file = folder.file(std::string(test.what) + ".txt");
        RecordingRequest asked = returningRequest(returning, test.kind.format, test.kind.header);
        asked.carriageReturnsEndLines = test.kind.carriageReturns;
        recorder.start(asked);
        ASSERT_TRUE(returning.send(test.before));
        ASSERT_TRUE(spinUntil([&] { return recorder.counts().received == test.before.size(); }));

        returning.unplug();
        ASSERT_TRUE(spinUntil([&] { return recorder.status().state == State::waiting; }));
        // Waiting, the file stays open with its whole lines.
        const std::string kept = contentOf(file);
        // Compares just as much as the file has so far: what is kept must be the start of the
        // final content, so an unfinished line has to be gone already.
        EXPECT_EQ(kept, test.expected.substr(0, kept.size()));
        EXPECT_EQ(recorder.counts().readings, test.sample);

        returning.plugIn();
        ASSERT_TRUE(spinUntil([&] { return recorder.status().state == State::recording; }));
        ASSERT_TRUE(returning.send(test.after));
        const std::uint64_t sent = test.before.size() + test.after.size();
        ASSERT_TRUE(spinUntil([&] { return recorder.counts().received == sent; }));
        recorder.stop();

        EXPECT_EQ(contentOf(file), test.expected);
        const device::RecordingCounts counts = recorder.counts();
        EXPECT_EQ(counts.recorded + counts.leftOut, sent);
        const std::vector<device::RecordingEvent> events = recorder.events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].kind, Event::wentAway);
        EXPECT_EQ(events[0].sample, test.sample);
        EXPECT_EQ(events[0].cutBytes, test.cut);
        EXPECT_EQ(events[1].kind, Event::returned);
        // No reading is made while the device is away, so it returns at the sample where it went.
        EXPECT_EQ(events[1].sample, test.sample);
        EXPECT_LE(events[0].at, events[1].at);
        EXPECT_EQ(recorder.status().state, State::stopped);
    }
}

TEST_F(RecorderTest, DeviceThatComesAndGoesAgainAndAgainKeepsItsWholeLines) {
    ReturningDevice returning(folder.path() / "by-id");
    recorder.start(returningRequest(returning, Format::Text, {{"0", "5"}}));
    std::string expected = "0\n5\n";
    std::uint64_t sent = 0;
    for (int round = 0; round < 5; ++round) {
        const std::string line = std::to_string(round) + '\n';
        // The first line after a return is left out, as is the unfinished one.
        const std::string burst = "x\n" + line + "12";
        // No return comes before the first round, so it has no line to lose: it sends 4 bytes, 0,
        // its line end and 12, and later rounds 6.
        ASSERT_TRUE(returning.send(round == 0 ? line + "12" : burst));
        sent += round == 0 ? line.size() + 2 : burst.size();
        expected += line;
        ASSERT_TRUE(spinUntil([&] { return recorder.counts().received == sent; }));
        returning.unplug();
        ASSERT_TRUE(spinUntil([&] { return recorder.status().state == State::waiting; }));
        returning.plugIn();
        ASSERT_TRUE(spinUntil([&] { return recorder.status().state == State::recording; }));
    }
    // One for going and one for returning in each of 5 rounds.
    EXPECT_EQ(recorder.status().events, 10u);
    // Stopped while the device sends nothing: nothing more is written.
    recorder.stop();
    EXPECT_EQ(contentOf(file), expected);
    EXPECT_EQ(recorder.counts().readings, 5u);
}

TEST_F(RecorderTest, StopWhileWaitingKeepsTheWholeLinesAndReportsNothing) {
    ReturningDevice returning(folder.path() / "by-id");
    QSignalSpy ended(&recorder, &Recorder::ended);
    recorder.start(returningRequest(returning));
    ASSERT_TRUE(returning.send("0\n5\n1\n2"));
    ASSERT_TRUE(spinUntil([&] { return recorder.counts().received == 7; }));
    returning.unplug();
    ASSERT_TRUE(spinUntil([&] { return recorder.status().state == State::waiting; }));
    EXPECT_TRUE(recorder.isRecording());
    // Stopping while the device is away must not fail, and the `ended` signal is kept for stops
    // that nobody asked for.
    EXPECT_EQ(failureMessage([&] { recorder.stop(); }), std::nullopt);
    EXPECT_TRUE(ended.isEmpty());
    EXPECT_EQ(contentOf(file), "0\n5\n1\n");
    EXPECT_EQ(recorder.counts().leftOut, 1u);
}

TEST_F(RecorderTest, CarriageReturnsEndLinesOnlyWhenAsked) {
    struct Case {
        const char* what;
        bool carriageReturns;
        std::vector<std::string> sent;
        std::string expected;
        std::uint64_t readings;
    };
    // Asked to, the recorder writes each CR as a line feed. The pieces cut CR LF in two, and the
    // LF that starts the next one must not make an empty line. Not asked, CRs stay as they are:
    // text with CR alone is then one unfinished line, with neither header nor readings.
    const Case cases[] = {
        {"CR alone, asked", true, {"0\r5\r1\r", "2\r"}, "0\n5\n1\n2\n", 2},
        {"CR LF, asked", true, {"0\r", "\n5\r\n1\r", "\n2\r\n"}, "0\n5\n1\n2\n", 2},
        {"LF, asked", true, {"0\n5\n1\n", "2\n"}, "0\n5\n1\n2\n", 2},
        {"CR alone, not asked", false, {"0\r5\r1\r", "2\r"}, "0\r5\r1\r2\r", 0},
        {"CR LF, not asked", false, {"0\r", "\n5\r\n1\r", "\n2\r\n"}, "0\r\n5\r\n1\r\n2\r\n", 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        file = folder.file(std::string(test.what) + ".txt");
        RecordingRequest asked = request();
        asked.carriageReturnsEndLines = test.carriageReturns;
        recorder.start(asked);
        std::uint64_t sent = 0;
        ASSERT_NO_FATAL_FAILURE(sendEach(test.sent, sent));
        recorder.stop();
        EXPECT_EQ(contentOf(file), test.expected);
        EXPECT_EQ(recorder.counts().readings, test.readings);
        // With CR LF asked for, 12 bytes are sent but the file has 8; the counts still have to add
        // up to 12.
        EXPECT_EQ(recorder.counts().recorded + recorder.counts().leftOut, sent);
    }
}

// An unfinished line past 1 KiB with CRs in it tells of a device that ends
// its lines with CR alone, once; a long line without them, or CRs asked to
// end lines, tells nothing.
TEST_F(RecorderTest, LongUnfinishedLineWithCarriageReturnsIsToldOnce) {
    std::string crLines;
    std::string crLfLines;
    // 400 numbers make 1380 bytes with CR, so twice that in one unfinished line is well past 1
    // KiB. With CR LF there are 1780 bytes, but no line is longer than 5.
    for (int i = 0; i < 400; ++i) {
        crLines += std::to_string(i % 256) + '\r';
        crLfLines += std::to_string(i % 256) + "\r\n";
    }
    struct Case {
        const char* what;
        bool carriageReturns;
        std::string sent;
        bool told;
    };
    const Case cases[] = {
        {"CR alone", false, "0\r5\r" + crLines + crLines, true},
        {"CR alone, asked", true, "0\r5\r" + crLines + crLines, false},
        {"a long line without CR", false, "0\n5\n" + std::string(2000, '7'), false},
        {"CR LF", false, "0\r\n5\r\n" + crLfLines, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        file = folder.file(std::string(test.what) + ".txt");
        RecordingRequest asked = request();
        asked.carriageReturnsEndLines = test.carriageReturns;
        recorder.start(asked);
        // Made after start, so that status changes made by start itself aren't counted.
        QSignalSpy changed(&recorder, &Recorder::statusChanged);
        ASSERT_TRUE(device.send(test.sent));
        // Counted as recorded once written, and so once looked at.
        ASSERT_TRUE(spinUntil([&] {
            const device::RecordingCounts counts = recorder.counts();
            return counts.recorded + counts.leftOut == test.sent.size();
        }));
        // Delivers a statusChanged still in the queue, which the count below would miss.
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder.status().carriageReturnsAlone, test.told);
        EXPECT_EQ(changed.count(), test.told ? 1 : 0);
        recorder.stop();
    }
}

}  // namespace
