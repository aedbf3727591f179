// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/operations.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "failing_reads.h"
#include "failure_message.h"
#include "recording_view.h"
#include "sample_text.h"
#include "temp_folder.h"

using namespace measurement;
using Control = MainView::Control;
using Point = RecordingView::Point;
using Points = std::vector<Point>;

namespace {

// Calls the form's event handlers directly on a state and a recording view, so each test plays the
// user and the timer and then checks what was plotted, enabled or left open. The handlers share
// that one state: a Load reads the two header lines, may plot the readings, then sets the axis
// limits and enables the pages, while playback takes one line of the open file per tick. The order
// of calls in a test therefore matters, and curves and numbering carry over from one Load to the
// next.
class Operations : public testing::Test {
protected:
    // The members are declared below but are built before this body runs, so FormCreate gets a
    // complete state and view. Its effects are also in view.log, which is why tests that compare
    // the log clear it first.
    Operations() { FormCreate(state, view); }

    // Runs `operation` and expects it to fail with exactly `message`.
    void expectFailure(const std::function<void()>& operation, const std::string& message) {
        // failureMessage gives an optional that is empty when nothing failed, so an operation that
        // succeeds does not match `message` either.
        EXPECT_EQ(failureMessage(operation), message);
    }

    // The checkbox and the dialog's answer have to be in place before Button1Click, which takes
    // both from the view. With `dontSimulate` the whole file is plotted at once; without it only
    // the header is used and the readings wait for ticks.
    void load(const std::string& file, bool dontSimulate) {
        view.checked = dontSimulate;
        view.dialogAnswer = file;
        Button1Click(state, view);
    }

    // Sets each y to 0, so a test can compare the numbering of the points without working out
    // their voltages.
    Points xs(const Points& points) {
        Points only;
        for (const auto& [x, y] : points)
            only.emplace_back(x, 0.0);
        return only;
    }

    TempFolder folder;
    MeasurementState state;
    RecordingView view;
};

// Runs with a temporary folder as the current directory, where "datsim.txt"
// is looked up.
class Playback : public Operations {
protected:
    // Calls the handler itself, since nothing here fires a timer; view.timerRunning only records
    // whether playback is on.
    void tick() { Timer1Timer(state, view); }

    CurrentTempFolder current;
};

}  // namespace

// SampleX starts at -1 because it is advanced for each sample before plotting, which gives the
// first point x = 0.
TEST_F(Operations, FormCreatePutsTheWindowInItsStartingState) {
    EXPECT_EQ(state.SampleX, -1.0);
    EXPECT_FALSE(view.timerRunning);
    EXPECT_EQ(view.selectedTab, 0);
    EXPECT_FALSE(view.enabled[Control::TabSheet2]);
    EXPECT_FALSE(view.enabled[Control::TabSheet3]);
    EXPECT_FALSE(state.FileOpen);
}

// The header gives the lowest voltage and the range, and a reading r becomes lowest + r * range /
// 255. Here 128 gives 0 + 128 * 5 / 255 = 2.5098 volts, and degrees are volts * 100 - 273, so
// -22.0196.
TEST_F(Operations, LoadWithDontSimulatePlotsEveryReading) {
    load(folder.write("a.txt", "0\n5\n0\n128\n255\n"), true);
    EXPECT_EQ(view.edits[0], "0");
    EXPECT_EQ(view.edits[1], "5");
    EXPECT_EQ(view.voltages(), (Points{{0, 0.0}, {1, 2.5098039215686274}, {2, 5.0}}));
    EXPECT_EQ(view.degrees(), (Points{{0, -273.0}, {1, -22.01960784313726}, {2, 227.0}}));
    EXPECT_EQ(view.axisMinimum, 0.0);
    EXPECT_EQ(view.axisMaximum, 5.0);
    EXPECT_TRUE(view.pagesEnabled());
    EXPECT_TRUE(state.FileOpen);
    EXPECT_TRUE(state.DataFile.atEnd());
}

TEST_F(Operations, LoadAppendsAWholeFileInBulk) {
    load(SampleText().lines(1000, [](std::size_t i) { return std::to_string(i); }).writeTo(folder, "a.txt"),
         true);
    EXPECT_EQ(view.bulkAppends, 1);  // one batch for both curves
    ASSERT_EQ(view.voltages().size(), 1000u);
    EXPECT_EQ(view.voltages()[999], (Point{999, 231 * 5.0 / 255}));
    EXPECT_EQ(state.LineText, "999");
}

TEST_F(Operations, StoppedLoadKeepsItsPointsFinishesAndLeavesTheRestUnread) {
    view.stopPlottingAfter = 1;  // at the first chance
    load(SampleText().repeat(100000, "7").add("9").writeTo(folder, "a.txt"), true);
    const std::size_t plotted = view.voltages().size();
    EXPECT_GT(plotted, 0u);
    EXPECT_LT(plotted, 100000u);
    EXPECT_EQ(view.degrees().size(), plotted);
    EXPECT_TRUE(view.pagesEnabled());
    EXPECT_EQ(view.axisMaximum, 5.0);
    EXPECT_TRUE(state.FileOpen);
    // The last line of the file is "9", so getting "7" shows that the file stands among the
    // readings not plotted.
    EXPECT_EQ(state.DataFile.readLine(), "7");
}

// The progress of a long Load tells the readings plotted and the share of the
// file they took.
TEST_F(Operations, LoadProgressCountsReadingsAndTheBytesTheyTook) {
    const SampleText text = SampleText().repeat(100000, "7");
    load(text.writeTo(folder, "a.txt"), true);
    ASSERT_FALSE(view.progressSeen.empty());
    for (const PlotView::PlotProgress& progress : view.progressSeen) {
        // The header "0\n5\n" takes 4 bytes and each "7\n" takes 2, so 1000 readings plotted must
        // report 2004 bytes.
        EXPECT_EQ(progress.bytesRead, 4 + 2 * progress.readings);
        EXPECT_EQ(progress.fileBytes, text.text().size());
    }
}

// The maximum is lowest + range, 2 + 1.5 = 3.5. The whole log is compared, so the pages must come
// last, after both limits were accepted.
TEST_F(Operations, LoadSetsTheAxisMaximumBeforeTheMinimum) {
    view.log.clear();
    load(folder.write("a.txt", "2\n1.5\n"), false);
    EXPECT_EQ(view.log,
              (std::vector<std::string>{"edit 2", "edit 1.5", "axis maximum 3.500000",
                                        "axis minimum 2.000000", "enable TabSheet2", "enable TabSheet3"}));
    EXPECT_TRUE(view.voltages().empty());
    EXPECT_TRUE(state.FileOpen);
}

// The blanks around "2,5" are accepted, but once the separator is a comma a point is refused.
TEST_F(Operations, LoadConvertsTheHeaderWithTheUsersSeparator) {
    view.separator = ',';
    load(folder.write("a.txt", " 2,5 \n1\n"), false);
    EXPECT_EQ(state.LowestPoint, 2.5);
    expectFailure([&] { load(folder.write("b.txt", "2.5\n1\n"), false); },
                  "'2.5' is not a valid floating point value");
}

// An empty dialogAnswer stands for a dialog closed without choosing a file.
TEST_F(Operations, CancelledLoadChangesNothing) {
    view.log.clear();
    view.dialogAnswer.reset();
    Button1Click(state, view);
    EXPECT_TRUE(view.log.empty());
    EXPECT_FALSE(state.FileOpen);
}

TEST_F(Operations, LoadOfAMissingFileChangesNothing) {
    view.log.clear();
    expectFailure([&] { load((folder.path() / "missing.txt").string(), true); }, "File not found");
    EXPECT_TRUE(view.log.empty());
    EXPECT_FALSE(state.FileOpen);
}

TEST_F(Operations, BadHeaderShowsBothLinesKeepsWhatConvertedAndDropsTheFile) {
    // Marker values: the first header line converts and replaces 7.0, while the second fails and
    // must leave 9.0 in place.
    state.LowestPoint = 7.0;
    state.Range = 9.0;
    expectFailure([&] { load(folder.write("a.txt", "1.5\nfive\n1\n"), true); },
                  "'five' is not a valid floating point value");
    EXPECT_EQ(view.edits[0], "1.5");
    EXPECT_EQ(view.edits[1], "five");
    EXPECT_EQ(state.LowestPoint, 1.5);
    EXPECT_EQ(state.Range, 9.0);
    EXPECT_FALSE(state.FileOpen);
    EXPECT_FALSE(state.DataFile.isOpen());
    EXPECT_FALSE(view.pagesEnabled());
}

// The failing line is used up, so the next read gives "3". Unlike a bad header, a bad reading
// leaves the file open, but the pages stay disabled.
TEST_F(Operations, BadReadingKeepsEarlierPointsAndLeavesTheFileOpenAfterIt) {
    expectFailure([&] { load(folder.write("a.txt", "0\n5\n1\n2\nbad\n3\n"), true); },
                  "'bad' is not a valid integer value");
    EXPECT_EQ(xs(view.voltages()), (Points{{0, 0}, {1, 0}}));
    EXPECT_EQ(view.degrees().size(), 2u);
    EXPECT_FALSE(view.pagesEnabled());
    EXPECT_EQ(view.axisMaximum, 5.0);
    EXPECT_TRUE(state.FileOpen);
    EXPECT_EQ(state.DataFile.readLine(), "3");
}

TEST_F(Operations, HeaderOnlyFileLoadsWithNoPoints) {
    load(folder.write("a.txt", "0\n5\n"), true);
    EXPECT_TRUE(view.voltages().empty());
    EXPECT_TRUE(view.pagesEnabled());
    EXPECT_TRUE(state.FileOpen);
    EXPECT_TRUE(state.DataFile.atEnd());
}

TEST_F(Operations, EmptyLineInsideTheDataFailsToConvert) {
    expectFailure([&] { load(folder.write("a.txt", "0\n5\n1\n\n2\n"), true); },
                  "'' is not a valid integer value");
    EXPECT_EQ(view.voltages().size(), 1u);
}

// The curves are not cleared by a second Load: the reading of the first file has x = 0, so the one
// from b.txt has x = 1. Its voltage, 1 + 255 * 2 / 255 = 3, uses the new header.
TEST_F(Operations, LoadWhileAFileIsOpenReadsTheChosenFile) {
    load(folder.write("a.txt", "0\n5\n10\n"), true);
    load(folder.write("b.txt", "1\n2\n255\n"), true);
    EXPECT_EQ(view.edits[0], "1");
    EXPECT_EQ(view.edits[1], "2");
    EXPECT_EQ(view.voltages().back(), (Point{1, 3.0}));
    EXPECT_EQ(view.axisMaximum, 3.0);
    EXPECT_TRUE(state.FileOpen);
}

TEST_F(Operations, LoadDuringPlaybackStopsItAndTakesTheChosenFile) {
    load(folder.write("a.txt", "0\n5\n10\n20\n"), false);
    Button2Click(state, view);
    ASSERT_TRUE(view.timerRunning);
    ASSERT_FALSE(view.enabled[Control::Button4]);

    load(folder.write("b.txt", "1\n2\n255\n"), false);
    EXPECT_FALSE(view.timerRunning);
    EXPECT_TRUE(view.enabled[Control::Button4]);
    EXPECT_EQ(view.edits[1], "2");
    // Ticks by hand although the timer is stopped, to see which file is read next. No reading of
    // a.txt was plotted, so the first point has x = 0.
    Timer1Timer(state, view);
    EXPECT_EQ(view.voltages().back(), (Point{0, 3.0}));
}

// The failure must come before the playing file is given up: the next tick still reads 10 from
// a.txt with that file's header.
TEST_F(Operations, LoadOfAnUnopenableFileKeepsThePlayingFile) {
    load(folder.write("a.txt", "0\n5\n10\n20\n"), false);
    Button2Click(state, view);
    expectFailure([&] { load((folder.path() / "missing.txt").string(), false); }, "File not found");
    EXPECT_TRUE(view.timerRunning);
    EXPECT_TRUE(state.FileOpen);
    Timer1Timer(state, view);
    EXPECT_EQ(view.voltages().back(), (Point{0, 10 * 5.0 / 255}));
}

TEST_F(Operations, RefusedAxisLimitsLeaveThePagesDisabled) {
    load(folder.write("a.txt", "3\n4\n"), false);
    EXPECT_EQ(view.axisMinimum, 3.0);
    EXPECT_EQ(view.axisMaximum, 7.0);

    FormCreate(state, view);  // pages disabled again, to see that no later Load enables them
    // The new maximum, -10 + 5 = -5, is below the current minimum of 3, so it is refused before
    // either limit changes.
    expectFailure([&] { load(folder.write("b.txt", "-10\n5\n"), false); },
                  "Axis Maximum Value must be >= Minimum");
    EXPECT_EQ(view.axisMinimum, 3.0);
    EXPECT_EQ(view.axisMaximum, 7.0);
    EXPECT_FALSE(view.pagesEnabled());

    // The maximum 6 - 1 = 5 is accepted because it is above the old minimum of 3. The new minimum
    // of 6 is then above 5 and refused, so the axis keeps one new limit and one old.
    expectFailure([&] { load(folder.write("c.txt", "6\n-1\n"), false); },
                  "Axis Minimum Value must be <= Maximum");
    EXPECT_EQ(view.axisMaximum, 5.0);
    EXPECT_EQ(view.axisMinimum, 3.0);
    EXPECT_FALSE(view.pagesEnabled());
}

TEST_F(Operations, OverflowingValuesFailAtTheirStep) {
    // 1e308 + 1e308 overflows the voltage of reading 255 and the axis maximum;
    // reading 0 gives 1e308 volts whose degrees overflow.
    expectFailure([&] { load(folder.write("a.txt", "1e308\n1e308\n0\n255\n"), true); },
                  "Floating point overflow");
    EXPECT_EQ(view.voltages(), (Points{{0, 1e308}}));
    EXPECT_TRUE(view.degrees().empty());
    // SampleX has already moved from -1 to 0 and the voltage is plotted when the degrees fail;
    // reading 255 is not reached.
    EXPECT_EQ(state.SampleX, 0.0);

    view.log.clear();
    // With no readings to plot, the Load gets as far as the axis maximum, which overflows before
    // anything but the two edits is logged.
    expectFailure([&] { load(folder.write("b.txt", "1e308\n1e308\n"), true); }, "Floating point overflow");
    EXPECT_EQ(view.log, (std::vector<std::string>{"edit 1e308", "edit 1e308"}));
}

TEST_F(Operations, DontSimulateStopsAndDisablesPlaybackUntilUnchecked) {
    view.timerRunning = true;
    view.checked = true;
    CheckBox1Click(state, view);
    EXPECT_FALSE(view.timerRunning);
    for (Control c : {Control::Button2, Control::Button3, Control::Button4})
        EXPECT_FALSE(view.enabled[c]);

    // Unchecking enables the buttons again but does not restart the timer.
    view.checked = false;
    CheckBox1Click(state, view);
    EXPECT_FALSE(view.timerRunning);
    for (Control c : {Control::Button2, Control::Button3, Control::Button4})
        EXPECT_TRUE(view.enabled[c]);
}

TEST_F(Operations, FormCloseClosesAnOpenFileAndEndsTheApplication) {
    FormClose(state, view);
    EXPECT_FALSE(view.terminated);

    load(folder.write("a.txt", "0\n5\n1\n"), false);
    FormClose(state, view);
    EXPECT_TRUE(view.terminated);
    EXPECT_FALSE(state.DataFile.isOpen());
}

TEST_F(Playback, SimulasiOpensTheDefaultFileAndPlaysOneReadingPerTick) {
    current.write("datsim.txt", "0\n5\n0\n255\n");
    Button2Click(state, view);
    EXPECT_TRUE(state.FileOpen);
    EXPECT_TRUE(view.timerRunning);
    EXPECT_FALSE(view.enabled[Control::Button4]);
    EXPECT_EQ(view.edits[1], "5");
    EXPECT_EQ(view.axisMaximum, 5.0);  // Simulasi leaves the axis alone

    tick();
    EXPECT_EQ(view.voltages(), (Points{{0, 0.0}}));
    EXPECT_TRUE(view.timerRunning);
    tick();  // the last reading stops playback on the tick that plots it
    EXPECT_EQ(view.voltages(), (Points{{0, 0.0}, {1, 5.0}}));
    EXPECT_EQ(view.degrees().back(), (Point{1, 227.0}));
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(state.FileOpen);
    EXPECT_FALSE(state.DataFile.isOpen());
    EXPECT_FALSE(view.enabled[Control::Button4]);
}

TEST_F(Playback, SimulasiWithoutTheDefaultFileStaysIdle) {
    // The current directory is a new temporary folder without "datsim.txt", so there is nothing to
    // open.
    expectFailure([&] { Button2Click(state, view); }, "File not found");
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(state.FileOpen);
}

// After 7 the empty line is still unread, so the first tick does not end playback. The second
// takes the last line, fails to convert it, and must still stop the timer and close the file.
TEST_F(Playback, ExtraEmptyLineEndsPlaybackWithAFailure) {
    current.write("datsim.txt", "0\n5\n7\n\n");
    Button2Click(state, view);
    tick();
    EXPECT_TRUE(view.timerRunning);
    expectFailure([&] { tick(); }, "'' is not a valid integer value");
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(state.FileOpen);
    EXPECT_EQ(view.voltages().size(), 1u);
}

// The bad line is used up but SampleX does not advance, so the points stay numbered 0 and 1
// without a gap.
TEST_F(Playback, BadReadingIsSkippedAndPlaybackGoesOn) {
    current.write("datsim.txt", "0\n5\n1\n1x\n2\n");
    Button2Click(state, view);
    tick();
    expectFailure([&] { tick(); }, "'1x' is not a valid integer value");
    EXPECT_EQ(state.SampleX, 0.0);
    EXPECT_TRUE(view.timerRunning);
    tick();
    EXPECT_EQ(xs(view.voltages()), (Points{{0, 0}, {1, 0}}));
}

// A tick whose read fails changes nothing; the next one plays the same
// reading whole, even when the failure came in the middle of its line.
TEST_F(Playback, FailedReadIsRetriedWholeByTheNextTick) {
    readFailuresOrSkip();
    // The ones fill the reader's buffer but for its last two bytes or three,
    // so that "255" runs over it.
    const std::size_t ones = (SampleFile::bufferSize - 5) / 2;
    SampleText().repeat(ones, "1").add("255").writeTo(current, "datsim.txt");
    Button2Click(state, view);
    for (std::size_t i = 0; i < ones; ++i)
        tick();
    ASSERT_EQ(view.voltages().size(), ones);
    failNextRead(EIO);
    expectFailure([&] { tick(); }, "I/O error 5");
    EXPECT_EQ(view.voltages().size(), ones);
    EXPECT_TRUE(view.timerRunning);
    tick();
    EXPECT_EQ(view.voltages().back(), (Point{double(ones), 5.0}));
    EXPECT_FALSE(view.timerRunning);
}

// Stop keeps the file open at its place, so Simulasi goes on with reading 2 at x = 1 and does not
// read the header again.
TEST_F(Playback, StopThenSimulasiContinuesWithTheNextLine) {
    current.write("datsim.txt", "0\n5\n1\n2\n3\n");
    Button2Click(state, view);
    tick();
    Button3Click(state, view);
    EXPECT_FALSE(view.timerRunning);
    EXPECT_TRUE(view.enabled[Control::Button4]);
    Button2Click(state, view);
    tick();
    EXPECT_EQ(view.voltages().back(), (Point{1, 2 * 5.0 / 255}));
}

TEST_F(Playback, ResetClearsBothCurvesAndRestartsNumberingAtOne) {
    current.write("datsim.txt", "0\n5\n1\n2\n3\n");
    Button2Click(state, view);
    tick();
    tick();
    Button3Click(state, view);
    Button4Click(state, view);
    EXPECT_TRUE(view.voltages().empty());
    EXPECT_TRUE(view.degrees().empty());
    EXPECT_FALSE(state.FileOpen);
    EXPECT_FALSE(state.DataFile.isOpen());

    Button2Click(state, view);  // the file was closed, so it starts over
    tick();
    // The first point after Reset has x = 1, while after FormCreate it has x = 0.
    EXPECT_EQ(view.voltages(), (Points{{1, 1 * 5.0 / 255}}));
    EXPECT_EQ(view.degrees().size(), 1u);
}

// A Load that plots everything leaves its file open at the end, and Simulasi uses an open file
// before the default one. The first tick then reads an empty line, fails and closes the file, so
// the next Simulasi opens "datsim.txt". The failed tick takes no number, hence x = 1.
TEST_F(Playback, PlayingAFileLoadedToItsEndFailsOnceThenUsesTheDefaultFile) {
    current.write("datsim.txt", "0\n5\n9\n");
    load(folder.write("a.txt", "0\n5\n1\n"), true);
    view.checked = false;
    CheckBox1Click(state, view);
    Button2Click(state, view);
    expectFailure([&] { tick(); }, "'' is not a valid integer value");
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(state.FileOpen);

    Button2Click(state, view);
    tick();
    EXPECT_EQ(view.voltages().back(), (Point{1, 9 * 5.0 / 255}));
}

// The tick plots the only reading and closes the playing file while the dialog is up. Load must
// therefore go by the state after the dialog returns, not by what it saw before; the one voltage
// is from that tick.
TEST_F(Playback, TicksDuringTheFileDialogAreSeenByLoad) {
    current.write("datsim.txt", "0\n5\n1\n");
    Button2Click(state, view);
    view.whileDialogIsUp = [&] { tick(); };  // playback reaches its end meanwhile
    load(folder.write("a.txt", "2\n1\n"), false);
    EXPECT_TRUE(state.FileOpen);
    EXPECT_EQ(view.edits[0], "2");
    EXPECT_EQ(view.voltages().size(), 1u);
}
