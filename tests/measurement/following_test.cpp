// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/following.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "failing_reads.h"
#include "failure_message.h"
#include "measurement/followed_file.h"
#include "measurement/operations.h"
#include "recording_view.h"
#include "temp_folder.h"

using namespace measurement;
using Point = RecordingView::Point;
using Points = std::vector<Point>;

namespace {

// Tests reading a measurement file while it is still being written, both plotted at once and
// played back by timer ticks. The fixture writes the header 0 / 5 to a temporary file, loads it
// through Button1Click, then lets a test append to the file and call FollowedFileChanged or
// Timer1Timer, and compares the points the RecordingView collected. State and view carry over from
// step to step, so order counts: a load comes before the looks, and playback also needs
// Button2Click before its ticks. Failures come back as optional text, with nullopt when nothing
// was thrown.
const std::string stopped = "The followed file was truncated or replaced; following stopped";

// Volts of a reading under the header 0 / 5.
double volts(int reading) { return reading * 5.0 / 255; }

class Following : public testing::Test {
protected:
    // The check mark is set after FormCreate, so a test starts with following on and clears it
    // where it wants the plain behaviour.
    Following() {
        FormCreate(state, view);
        view.followChecked = true;
    }

    // With true the lines are plotted at once; with false they wait for playback. The dialog
    // answer is taken from path at the call, so a test can assign path first to load another file.
    void load(bool dontSimulate) {
        view.checked = dontSimulate;
        view.dialogAnswer = path;
        Button1Click(state, view);
    }
    void append(const std::string& bytes) { folder.append("grows.txt", bytes); }
    // One look at the file, as after a notice that it changed.
    std::optional<std::string> changed() {
        return failureMessage([&] { FollowedFileChanged(state, view); });
    }
    std::optional<std::string> tick() {
        return failureMessage([&] { Timer1Timer(state, view); });
    }
    // Drops the x values; a test that cares about sample positions compares view.voltages()
    // instead.
    std::vector<double> plottedVolts() const {
        std::vector<double> ys;
        for (const auto& [x, y] : view.voltages())
            ys.push_back(y);
        return ys;
    }

    // Must stand before path, whose initializer writes through it: members are initialized in
    // order of declaration. They are destroyed in reverse, so state goes before the folder does.
    TempFolder folder;
    std::string path = folder.write("grows.txt", "0\n5\n");
    MeasurementState state;
    RecordingView view;
};

TEST(FollowedReader, HandsOutALineOnlyOnceItsTerminatorHasArrived) {
    TempFolder folder;
    const std::string path = folder.write("a.txt", "1\n12");
    SampleFile file;
    file.open(path);
    FollowedFile followed(file);
    std::string text;
    ASSERT_TRUE(followed.readWholeLine(text));
    EXPECT_EQ(text, "1");
    // "12" has no terminator yet. The refused call leaves the text empty, not holding the half
    // line.
    EXPECT_FALSE(followed.readWholeLine(text));
    EXPECT_EQ(text, "");
    // A CR alone does not finish the line, since its LF may still be on the way.
    folder.append("a.txt", "8\r");
    EXPECT_FALSE(followed.readWholeLine(text));
    EXPECT_FALSE(followed.atCtrlZ());  // inside a line, nothing ends the data
    // The LF completes "12" and "8\r" to "128", and the Ctrl-Z now stands at the start of a line,
    // where it does end the data.
    folder.append("a.txt", "\n\x1a");
    ASSERT_TRUE(followed.readWholeLine(text));
    EXPECT_EQ(text, "128");
    EXPECT_TRUE(followed.atCtrlZ());
    EXPECT_FALSE(followed.readWholeLine(text));
}

TEST(FollowedReader, LeavesALineStillBeingWrittenToTheReader) {
    TempFolder folder;
    SampleFile file;
    file.open(folder.write("a.txt", "1\n12\r"));
    std::string text;
    // Both FollowedFile objects are temporaries over the same SampleFile, so a refused line must
    // leave the file's own position before "12" for readLine to find it. readLine then takes the
    // line with its lone CR as the last one.
    ASSERT_TRUE(FollowedFile(file).readWholeLine(text));
    EXPECT_FALSE(FollowedFile(file).readWholeLine(text));
    EXPECT_FALSE(file.atEnd());
    EXPECT_EQ(file.readLine(), "12");
    EXPECT_TRUE(file.atEnd());
}

TEST_F(Following, LoadLeavesAReadingStillBeingWrittenAndPlotsItWhole) {
    append("1\n2\n12");
    load(true);
    EXPECT_EQ(plottedVolts(), (std::vector{volts(1), volts(2)}));
    // A look that finds nothing new to finish the "12" adds no point and reports nothing.
    EXPECT_EQ(changed(), std::nullopt);
    EXPECT_EQ(view.voltages().size(), 2u);

    append("8\n3\n");
    EXPECT_EQ(changed(), std::nullopt);
    // The x values go on from the load's, 0 and 1, and the two pieces "12" and "8" make one
    // reading of 128.
    EXPECT_EQ(view.voltages(), (Points{{0, volts(1)}, {1, volts(2)}, {2, volts(128)}, {3, volts(3)}}));
    EXPECT_EQ(view.degrees().size(), 4u);
    EXPECT_TRUE(view.followChecked);
}

// A recorder cuts back the unfinished line of a device that went away, and
// writes on where it was.
TEST_F(Following, AnUnfinishedLineCutBackAndWrittenOtherwiseIsReadAsWritten) {
    append("1\n2\n12");
    load(true);
    EXPECT_EQ(changed(), std::nullopt);
    EXPECT_EQ(plottedVolts(), (std::vector{volts(1), volts(2)}));
    // The header takes 4 bytes and "1\n2\n" another 4, so a size of 8 removes just the "12".
    // Nothing plotted came from those bytes, so the file counts as grown, not as truncated.
    std::filesystem::resize_file(path, 8);
    append("3\n4\n");
    EXPECT_EQ(changed(), std::nullopt);
    EXPECT_EQ(plottedVolts(), (std::vector{volts(1), volts(2), volts(3), volts(4)}));
    EXPECT_TRUE(view.followChecked);
}

TEST_F(Following, BadLineIsReportedAsPlottingTheRestReportsItAndTheLinesAfterItArePlotted) {
    load(true);
    append("1\n1x\n2\n\n3\n");
    // Neither "1x" nor the empty line gives a point; the message is the one for "1x", the first of
    // the two.
    EXPECT_EQ(changed(), "'1x' is not a valid integer value");
    EXPECT_EQ(plottedVolts(), (std::vector{volts(1), volts(2), volts(3)}));
    EXPECT_TRUE(view.followChecked);
}

// Not taken for where the lines that arrived end, which would leave the
// lines after it unseen for good.
TEST_F(Following, UnreadableByteIsReportedUntilItCanBeRead) {
    readFailuresOrSkip();
    append("1\n2\n3\n");
    failReadsAt(8, EIO);  // the "3"
    // The load fails, yet the file stays open and followed: the next look meets the same byte and
    // reports it again.
    EXPECT_EQ(failureMessage([&] { load(true); }), "I/O error 5");
    EXPECT_EQ(changed(), "I/O error 5");
    failReadsAt(0, 0);
    // One look now plots what is missing, without repeating points already there.
    EXPECT_EQ(changed(), std::nullopt);
    EXPECT_EQ(plottedVolts(), (std::vector{volts(1), volts(2), volts(3)}));
}

// Thousands of lines a look cost their runs, not their lines, and the two
// curves may keep their bytes once; following asks nobody whether to go on.
TEST_F(Following, WhatALookBringsIsPlottedInBulkAsALoadPlotsIt) {
    // Loaded while it holds just the header, so that all 1000 lines arrive through the look.
    load(true);
    std::string lines;
    for (int i = 0; i < 1000; ++i)
        lines += std::to_string(i % 256) + '\n';
    append(lines + "7");
    // Reset after the load, so that the look's appends alone are counted.
    view.bulkAppends = 0;
    EXPECT_EQ(changed(), std::nullopt);
    EXPECT_EQ(view.bulkAppends, 1);  // one batch for both curves
    EXPECT_EQ(view.wrongSummaries, 0);
    EXPECT_TRUE(view.progressSeen.empty());
    EXPECT_EQ(view.voltages().size(), 1000u);
    EXPECT_EQ(view.voltages().back(), (Point{999, volts(999 % 256)}));
    // 999 % 256 is 231, the last finished line; the unterminated "7" behind it must not show up
    // here.
    EXPECT_EQ(state.LineText, std::to_string(999 % 256));
}

TEST_F(Following, ABacklogOfMegabytesIsPlottedOnceEachAsALoadWould) {
    // A device that wrote far more than the reader's buffer between two
    // looks, in pieces that end inside lines, some just before their LF.
    load(true);
    std::string backlog;
    for (int i = 0; i < 400'000; ++i)
        backlog += std::to_string(i % 256) + (i % 7 == 0 ? "\r\n" : "\n");
    std::size_t at = 0;
    // The first piece is the "0" of "0\r\n" without its terminator. The four pieces come to
    // 1,000,004 bytes, and the append after the loop brings the rest.
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{300'000}, std::size_t{700'001}, std::size_t{2}}) {
        append(backlog.substr(at, piece));
        at += piece;
        ASSERT_EQ(changed(), std::nullopt);
    }
    append(backlog.substr(at));
    ASSERT_EQ(changed(), std::nullopt);

    // Built from the index alone, so a reading lost, doubled or cut in two at a piece's end makes
    // the lists differ.
    std::vector<double> loaded;
    for (int i = 0; i < 400'000; ++i)
        loaded.push_back(volts(i % 256));
    EXPECT_EQ(plottedVolts(), loaded);
    ASSERT_FALSE(view.voltages().empty());
    EXPECT_EQ(view.voltages().back().first, 399'999);
}

TEST_F(Following, CtrlZEndsTheDataAndFollowing) {
    load(true);
    // The literal is split because a hex escape takes in all hex digits that follow it: written
    // together, the 2 would become part of the escape.
    append(
        "1\n\x1a"
        "2\n");
    EXPECT_EQ(changed(), std::nullopt);
    EXPECT_EQ(plottedVolts(), (std::vector{volts(1)}));
    // The Ctrl-Z clears the check mark but leaves the file open, unlike playback, which closes it
    // at the same mark.
    EXPECT_FALSE(view.followChecked);
    EXPECT_TRUE(state.FileOpen);
}

TEST_F(Following, EndedFilePlotsEveryLineLeftTheLastUnterminatedOneTooAsALoadWould) {
    load(true);
    append("1\n2\n12");
    EXPECT_EQ(failureMessage([&] { FollowedFileEnded(state, view); }), std::nullopt);
    EXPECT_FALSE(view.followChecked);
    EXPECT_TRUE(state.FileOpen);
    // A second state and view load the finished file afresh, as the measure for what following has
    // plotted, x values included.
    MeasurementState loaded;
    RecordingView viewOfLoad;
    FormCreate(loaded, viewOfLoad);
    viewOfLoad.checked = true;
    viewOfLoad.dialogAnswer = path;
    Button1Click(loaded, viewOfLoad);
    EXPECT_EQ(view.voltages(), viewOfLoad.voltages());
    EXPECT_EQ(plottedVolts(), (std::vector{volts(1), volts(2), volts(12)}));

    // A bad line does not stop the lines after it, as in following.
    path = folder.write("bad.txt", "0\n5\n");
    // The ending above cleared the check mark, so it is set again for the second file.
    view.followChecked = true;
    load(true);
    // The "3" has no terminator and comes after a bad line, and must be plotted all the same.
    folder.append("bad.txt", "1x\n3");
    EXPECT_EQ(failureMessage([&] { FollowedFileEnded(state, view); }), "'1x' is not a valid integer value");
    EXPECT_EQ(plottedVolts().back(), volts(3));
}

TEST_F(Following, NothingIsFollowedUnlessBothCommandsAreChecked) {
    load(false);
    append("1\n");
    view.followChecked = true;
    EXPECT_EQ(changed(), std::nullopt);  // the lines are left for playback
    // Now the other way round: plotting at once is chosen, but following is off.
    view.checked = true;
    view.followChecked = false;
    EXPECT_EQ(changed(), std::nullopt);
    EXPECT_TRUE(view.voltages().empty());
}

// The rule by which the window watches the open file for changes.
TEST_F(Following, ActsOnlyWithAFileOpenAndBothCommandsChecked) {
    struct Case {
        bool open;
        bool follow;
        bool dontSimulate;
        bool acts;
    };
    // All three conditions hold, then one at a time is missing, then all are: the lack of a single
    // one is enough to stop.
    const Case cases[] = {
        {true, true, true, true},   {false, true, true, false},   {true, false, true, false},
        {true, true, false, false}, {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.open << c.follow << c.dontSimulate);
        // No file is opened here; the flag is set by hand.
        state.FileOpen = c.open;
        view.followChecked = c.follow;
        view.checked = c.dontSimulate;
        EXPECT_EQ(followingActs(state, view), c.acts);
    }
}

// Each change comes after "1" was plotted from "0 5 1"; the next look either
// reads on or stops, keeping what was plotted.
TEST_F(Following, AChangedFileIsReadOnOnlyWhereItGrewElseFollowingStops) {
    // 3000 lines of 4 bytes make the rewritten file far longer than the 6 bytes read so far. By
    // size alone it would pass for growth; the "2" where the "1" was gives it away.
    const std::string manyLines = [] {
        std::string lines;
        for (int i = 0; i < 3000; ++i)
            lines += "200\n";
        return lines;
    }();
    struct Case {
        const char* change;
        std::function<void()> make;
        std::optional<std::string> message;
        std::vector<double> plotted;
    };
    // Growth is judged by content, not by how the file was written: a whole rewrite that repeats
    // the bytes already read is read on from there, so "2" is plotted once.
    std::vector<Case> cases = {
        {"appended", [this] { append("2\n"); }, std::nullopt, {volts(1), volts(2)}},
        {"rewritten whole with the same lines and one more",
         [this] { folder.write("grows.txt", "0\n5\n1\n2\n"); },
         std::nullopt,
         {volts(1), volts(2)}},
        {"rewritten shorter", [this] { folder.write("grows.txt", "0\n5\n"); }, stopped, {volts(1)}},
        {"rewritten longer in one look",
         [&] { folder.write("grows.txt", "0\n5\n" + manyLines); },
         stopped,
         {volts(1)}},
        {"rewritten as long, one byte changed",
         [this] { folder.write("grows.txt", "0\n5\n7\n"); },
         stopped,
         {volts(1)}},
    };
#if !defined(_WIN32)  // Windows keeps the name of a file held open
    // On POSIX an open handle goes on reading a file whose name is gone, so the bytes read through
    // it cannot show this change.
    cases.push_back({"removed", [this] { std::filesystem::remove(path); }, stopped, {volts(1)}});
    // The new file begins with the same "0 5 1" and is longer, so its content too would pass for
    // growth; it is another file under the old name.
    cases.push_back({"replaced by a move",
                     [this] { std::filesystem::rename(folder.write("new.txt", "0\n5\n1\n2\n3\n4\n"), path); },
                     stopped,
                     {volts(1)}});
#endif
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A fresh view drops the points and check marks of the case before, while state is reused
        // and opens the file anew in load.
        view = RecordingView();
        view.followChecked = true;
        folder.write("grows.txt", "0\n5\n");
        load(true);
        append("1\n");
        // "1" has to be read before the change, so that reading stands at byte 6 and there is
        // something to compare.
        ASSERT_EQ(changed(), std::nullopt);
        c.make();
        EXPECT_EQ(changed(), c.message);
        // Following stays on exactly where no message is expected.
        EXPECT_EQ(view.followChecked, !c.message);
        EXPECT_EQ(plottedVolts(), c.plotted);
    }
}

// Past the few KiB at the start, only the bytes just before where reading
// stands tell a rewrite: a file that keeps its first lines is still caught.
TEST_F(Following, ARewriteThatKeepsTheFirstKilobytesIsCaughtAtTheLastLinesRead) {
    std::string lines;
    for (int i = 0; i < 5000; ++i)
        lines += "1\n";
    folder.write("grows.txt", "0\n5\n" + lines);
    load(true);
    append("2\n");
    ASSERT_EQ(changed(), std::nullopt);
    // The header and 5000 lines fill 10,004 bytes, which stay the same. The "3" lands where the
    // "2" was read, and "4" makes the file longer, so neither its start nor its size shows the
    // rewrite.
    folder.write("grows.txt", "0\n5\n" + lines + "3\n4\n");
    EXPECT_EQ(changed(), stopped);
    EXPECT_EQ(view.voltages().size(), 5001U);
}

TEST_F(Following, PlaybackAtTheEndWaitsAndPlaysTheNextLineOnTheNextTick) {
    append("1\n");
    load(false);
    Button2Click(state, view);
    EXPECT_EQ(tick(), std::nullopt);
    // At the end of the data a tick with following on gives no message and no point, and the timer
    // keeps running.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tick(), std::nullopt);
    EXPECT_TRUE(view.timerRunning);
    EXPECT_TRUE(state.FileOpen);
    append("2");
    EXPECT_EQ(tick(), std::nullopt);  // half a line waits
    append("5\n");
    EXPECT_EQ(tick(), std::nullopt);
    EXPECT_EQ(plottedVolts(), (std::vector{volts(1), volts(25)}));

    // A Ctrl-Z after the last line: that line is played as the last one.
    append("3\n\x1a");
    // The same tick that plays "3" sees the Ctrl-Z behind it, stops the timer, closes the file and
    // unchecks following.
    EXPECT_EQ(tick(), std::nullopt);
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(state.FileOpen);
    EXPECT_FALSE(view.followChecked);
    EXPECT_EQ(plottedVolts(), (std::vector{volts(1), volts(25), volts(3)}));
}

TEST_F(Following, UncheckingFollowEndsAWaitingPlaybackAsUsual) {
    append("1\n");
    load(false);
    Button2Click(state, view);
    EXPECT_EQ(tick(), std::nullopt);
    EXPECT_EQ(tick(), std::nullopt);
    view.followChecked = false;
    // Without following, a tick at the end reads an empty line, reports it as a bad value, and
    // ends playback.
    EXPECT_EQ(tick(), "'' is not a valid integer value");
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(state.FileOpen);
}

TEST_F(Following, PlaybackStopsFollowingWhenTheFileIsTruncatedOrRewritten) {
    // The first text is shorter than the 6 bytes read; the second is longer, but has "7" where "1"
    // was played.
    for (const char* rewritten : {"0\n", "0\n5\n7\n8\n"}) {
        SCOPED_TRACE(rewritten);
        view = RecordingView();
        view.followChecked = true;
        folder.write("grows.txt", "0\n5\n1\n");
        load(false);
        Button2Click(state, view);
        // Plays "1", so that a reading lies behind the position when the file is rewritten.
        tick();
        folder.write("grows.txt", rewritten);
        EXPECT_EQ(tick(), stopped);
        EXPECT_FALSE(view.followChecked);
        EXPECT_EQ(plottedVolts(), (std::vector{volts(1)}));
    }
}

TEST_F(Following, ReloadGivesTheSamePointsAsAFreshStartAndLoad) {
    // With following off, the "3" appended after the load can reach the view through the reload
    // alone.
    view.followChecked = false;
    append("1\n2\n");
    load(true);
    append("3\n");
    RecordingView fresh;
    fresh.checked = true;
    MeasurementState freshState;
    FormCreate(freshState, fresh);
    fresh.dialogAnswer = path;
    Button1Click(freshState, fresh);

    // Cleared so that the log holds the reload's steps and nothing from the first load; their
    // order is compared too.
    view.log.clear();
    ReloadClick(state, view);
    EXPECT_EQ(view.voltages(), fresh.voltages());
    EXPECT_EQ(view.degrees(), fresh.degrees());
    EXPECT_EQ(view.voltages().front().first, 0.0);
    EXPECT_EQ(view.log,
              (std::vector<std::string>{"edit 0", "edit 5", "axis maximum 5.000000", "axis minimum 0.000000",
                                        "enable TabSheet2", "enable TabSheet3"}));
}

TEST_F(Following, ReloadStopsPlaybackFirstAndDoesNothingWithoutAFile) {
    // Clears what the constructor's FormCreate may have logged.
    view.log.clear();
    ReloadClick(state, view);
    EXPECT_TRUE(view.log.empty());

    append("1\n2\n");
    load(false);
    Button2Click(state, view);
    tick();
    ReloadClick(state, view);
    EXPECT_FALSE(view.timerRunning);
    // The load was made for playback, so the reload plots nothing by itself. It leaves the file
    // open and SampleX at -1, before the first point's x of 0.
    EXPECT_TRUE(view.voltages().empty());
    EXPECT_TRUE(state.FileOpen);
    EXPECT_EQ(state.SampleX, -1.0);
}

}  // namespace
