// SPDX-License-Identifier: GPL-3.0-or-later

#include <QAction>
#include <QMenu>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "file_follower.h"
#include "measurement/conversions.h"
#include "window_test.h"

namespace {

using namespace std::chrono_literals;
using Points = std::vector<std::pair<double, double>>;

// Drives a window that follows a growing file: tests append bytes to grows.txt, then let the event
// loop run until points or a report appear. The file must be loaded before following is switched
// on, which is the order startFollowing keeps. Appends come from the test itself or from the
// writer thread, while the window and its charts are touched on the test's thread only. Waits end
// as soon as their condition holds, so this long limit costs time only when a test fails.
constexpr int patientMs = 10000;

// Matches the header 0 and 5 that path writes: reading 255 gives 5 V. Results are compared
// exactly, so multiplying before dividing matters to the last bit.
double volts(int reading) { return reading * 5.0 / 255; }

// A window that follows grows.txt, which a writer thread appends to.
class WindowFollow : public WindowTest {
protected:
    WindowFollow() { QApplication::setActiveWindow(form.get()); }
    // The thread's work uses this fixture and its folder, so it must end before they go;
    // destroying a joinable std::thread would also terminate the program.
    ~WindowFollow() override {
        if (writer_.joinable())
            writer_.join();
    }

    QAction* followFile() const { return child<QAction>("Follow file"); }

    // Loads grows.txt ("don't simulate" as given) and presses Ctrl+F.
    void startFollowing(bool dontSimulate) {
        if (dontSimulate)
            click("CheckBox1");
        load(path);
        press(Qt::Key_F, Qt::ControlModifier);
        ASSERT_TRUE(followFile()->isChecked());
    }

    // Runs `writes` on a thread of its own, as a device would write.
    void write(std::function<void()> writes) {
        // Assigning to a std::thread that is still joinable terminates the program, so an earlier
        // writer is waited for first.
        if (writer_.joinable())
            writer_.join();
        writer_ = std::thread(std::move(writes));
    }
    // Where the user's keys go: to the focused widget of the active window.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
        // Without an active window there may be no focus widget, and the key would have nowhere to
        // go.
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    void append(const std::string& bytes) const { folder.append("grows.txt", bytes); }

    bool plotted(int count) const {
        // Waits for at least `count`, then demands exactly that many, so a line plotted twice
        // fails at once instead of running out the time.
        return QTest::qWaitFor([&] { return pointCount("Chart1") >= count; }, patientMs) &&
               pointCount("Chart1") == count;
    }
    bool reported() {
        return QTest::qWaitFor([&] { return !reports.empty(); }, patientMs);
    }
    Points plottedPoints(const char* chart) const {
        Points all;
        const model::Curve& store = points(chart);
        for (std::size_t i = 0; i < store.size(); ++i)
            all.emplace_back(store.x(i), store.y(i));
        return all;
    }

    // Written while the fixture is constructed, so each test starts with a header and no readings.
    std::string path = folder.write("grows.txt", "0\n5\n");

private:
    std::thread writer_;
};

TEST_F(WindowFollow, ChartMenuOffersTheWindowsFollowAndReload) {
    const QList<QAction*> offered = child<QMenu>("ChartMenu")->actions();
    EXPECT_TRUE(offered.contains(followFile()));
    EXPECT_TRUE(offered.contains(child<QAction>("Reload")));
}

TEST_F(WindowFollow, LinesArrivingOneByOneAndInABurstAreAllPlotted) {
    startFollowing(true);
    write([this] {
        for (int i = 0; i < 20; ++i) {
            append(std::to_string(i) + "\n");
            std::this_thread::sleep_for(5ms);
        }
        std::string burst;
        for (int i = 0; i < 500; ++i)
            burst += std::to_string(i % 256) + "\n";
        append(burst);
    });
    // 20 single lines and 500 from the burst.
    ASSERT_TRUE(plotted(520));
    const Points voltages = plottedPoints("Chart1");
    EXPECT_EQ(voltages[0], (std::pair{0.0, volts(0)}));
    EXPECT_EQ(voltages[19], (std::pair{19.0, volts(19)}));
    // Point 519 is the burst's last line, i = 499, written as 499 % 256 = 243.
    EXPECT_EQ(voltages[519], (std::pair{519.0, volts(499 % 256)}));
    EXPECT_EQ(pointCount("Chart2"), 520);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowFollow, LineWrittenInTwoHalvesIsPlottedOnceAndWhole) {
    startFollowing(true);
    append("12");
    QTest::qWait(3 * FileFollower::pollMs);  // several looks at the half line
    EXPECT_EQ(pointCount("Chart1"), 0);
    append("8\n");
    ASSERT_TRUE(plotted(1));
    // Reading the halves apart would have given 12 and 8 rather than 128.
    EXPECT_EQ(points("Chart1").y(0), volts(128));
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowFollow, BadLineIsReportedAndFollowingGoesOn) {
    startFollowing(true);
    append("1\nbad\n2\n");
    ASSERT_TRUE(reported());
    EXPECT_EQ(reports[0].text, "'bad' is not a valid integer value.");
    EXPECT_TRUE(plotted(2));
    append("3\n");
    EXPECT_TRUE(plotted(3));
    // Still one report: the line after the bad one did not bring it up again.
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(WindowFollow, CtrlZEndsFollowing) {
    startFollowing(true);
    append("1\n\x1a");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !followFile()->isChecked(); }, patientMs));
    append("2\n");
    // Gives a follower that had not stopped the time to pick up the 2.
    QTest::qWait(3 * FileFollower::pollMs);
    EXPECT_EQ(pointCount("Chart1"), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowFollow, TruncatedOrReplacedFileIsReportedAndThePointsStay) {
    // The first change leaves the file shorter, 4 bytes after 6; the second puts a longer one of
    // 10 bytes in its place, which size alone would not give away.
    const std::function<void()> changes[] = {
        [this] { folder.write("grows.txt", "0\n5\n"); },
        [this] { std::filesystem::rename(folder.write("new.txt", "0\n5\n1\n2\n3\n"), path); },
    };
    click("CheckBox1");
    for (const auto& change : changes) {
        folder.write("grows.txt", "0\n5\n");
        // A report left from the round before would satisfy reported() at once.
        reports.clear();
        load(path);  // the points of an earlier file stay, ahead of this one's
        followFile()->trigger();
        ASSERT_TRUE(followFile()->isChecked());
        // 0 in the first round and 1 in the second, whose Load keeps the first round's point.
        const int before = pointCount("Chart1");
        append("7\n");
        ASSERT_TRUE(plotted(before + 1));
        change();
        ASSERT_TRUE(reported());
        EXPECT_EQ(reports[0].text, "The followed file was truncated or replaced; following stopped.");
        EXPECT_FALSE(followFile()->isChecked());
        EXPECT_EQ(pointCount("Chart1"), before + 1);
    }
}

TEST_F(WindowFollow, PlaybackWaitsAtTheEndAndPlaysTheNextLineWritten) {
    append("1\n2\n");
    startFollowing(false);
    clickTab(1);
    click("Button2");
    ASSERT_TRUE(plotted(2));
    QTest::qWait(50);  // many ticks at the end of the data
    EXPECT_TRUE(form->view().isTimerRunning());
    append("3\n");
    ASSERT_TRUE(plotted(3));
    EXPECT_TRUE(form->view().isTimerRunning());
    EXPECT_EQ(points("Chart1").y(2), volts(3));

    // Playback then reads past the last line, and the empty text it gets there is what the report
    // quotes.
    followFile()->trigger();  // off: the end of the data ends playback
    ASSERT_TRUE(reported());
    EXPECT_EQ(reports[0].text, "'' is not a valid integer value.");
    EXPECT_FALSE(form->view().isTimerRunning());
}

TEST_F(WindowFollow, ReloadGivesTheSamePointsAsAFreshLoadNumberedFromZero) {
    press(Qt::Key_F5);  // no file loaded: nothing happens
    EXPECT_FALSE(child("TabSheet2")->isEnabled());

    append("1\n2\n");
    click("CheckBox1");
    load(path);
    // Following is off here, so only the reload can bring in these two lines.
    append("3\n250\n");
    press(Qt::Key_F5);

    Points voltages;
    Points degrees;
    for (int reading : {1, 2, 3, 250}) {
        // The size before the point is added numbers it 0 to 3; a reload that kept the old points
        // would show six.
        const double x = static_cast<double>(voltages.size());
        voltages.emplace_back(x, measurement::voltage(reading, 5.0, 0.0));
        degrees.emplace_back(x, measurement::degrees(voltages.back().second));
    }
    EXPECT_EQ(plottedPoints("Chart1"), voltages);
    EXPECT_EQ(plottedPoints("Chart2"), degrees);
    EXPECT_TRUE(reports.empty());
}

// A Load lets the window handle events while it reads; what the followed
// file tells meanwhile is acted on once the Load is done, not lost.
TEST_F(WindowFollow, LinesWrittenDuringAReloadArePlottedAfterIt) {
    class WrittenToDuringTheLoad : public AnsweredForm {
    public:
        std::function<void()> duringTheLoad;
        bool keepPlotting(const PlotProgress& progress) override {
            // Emptied before it is called, so the write happens once, however often progress is
            // told, even from events handled inside it.
            if (const auto write = std::exchange(duringTheLoad, {}))
                write();
            return AnsweredForm::keepPlotting(progress);
        }
    };
    auto watched = std::make_unique<WrittenToDuringTheLoad>();
    // Taken before the move, as form then owns the window and knows it only by its base type.
    WrittenToDuringTheLoad& window = *watched;
    form = std::move(watched);
    form->show();
    append("1\n2\n");
    startFollowing(true);
    ASSERT_TRUE(plotted(2));

    // Set after the first Load, so that the reload is the one interrupted.
    window.duringTheLoad = [this] {
        append("3\n4\n");
        QTest::qWait(5 * FileFollower::collectMs);  // the change is seen while the Load runs
    };
    press(Qt::Key_F5);
    // Empty only if the write really ran during the reload; otherwise the test would prove
    // nothing.
    EXPECT_FALSE(window.duringTheLoad);
    // Two lines from before and two written meanwhile, none lost or plotted twice.
    ASSERT_TRUE(plotted(4));
    EXPECT_EQ(points("Chart1").y(3), volts(4));
    EXPECT_TRUE(reports.empty());
}

}  // namespace
