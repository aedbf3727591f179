// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "measurement/failure.h"
#include "measurement/main_view.h"

// A MainView, with its PlotView, without a window: it keeps what a window
// would show and logs every call that changes something, so tests can check
// order and effects.
class RecordingView : public measurement::MainView, public measurement::PlotView {
public:
    using Point = std::pair<double, double>;

    // index() gives the places: Edit1 has 0 and the other box 1. A test that writes here directly
    // leaves no entry in the log.
    std::string edits[2];
    bool checked = false;
    bool timerRunning = false;
    std::map<Control, bool> enabled{{Control::TabSheet2, true},
                                    {Control::TabSheet3, true},
                                    {Control::Button2, true},
                                    {Control::Button3, true},
                                    {Control::Button4, true}};
    // -1 until selectTab() is first called.
    int selectedTab = -1;
    std::optional<std::string> dialogAnswer;
    // Runs inside chooseFile() before the answer is read, so it can act while the dialog counts as
    // open and can still change `dialogAnswer`.
    std::function<void()> whileDialogIsUp;
    bool terminated = false;
    char separator = '.';
    std::vector<Point> points[2];
    double axisMinimum = 0.0;
    double axisMaximum = 5.0;
    // Holds edits, enabling, timer switches and axis limits in the order of the calls. Points, the
    // selected tab and termination show only in their own fields.
    std::vector<std::string> log;
    // Counts the calls of appendTabulatedRun(), not the readings in them.
    int bulkAppends = 0;
    // Runs whose summary is not that of their bytes where this view keeps them.
    int wrongSummaries = 0;
    // With 1000 here, keepPlotting() still agrees at 999 readings and refuses at 1000.
    std::size_t stopPlottingAfter = SIZE_MAX;  // readings, as keepPlotting is told
    std::vector<PlotProgress> progressSeen;
    bool followChecked = false;

    const std::string& editText(EditBox box) const override { return edits[index(box)]; }
    void setEditText(EditBox box, std::string text) override {
        // The text has to be logged before the next line moves it away.
        log.push_back("edit " + text);
        edits[index(box)] = std::move(text);
    }
    bool isChecked() const override { return checked; }
    void setEnabled(Control control, bool on) override {
        enabled[control] = on;
        log.push_back(std::string(on ? "enable " : "disable ") + name(control));
    }
    void setTimerRunning(bool running) override {
        timerRunning = running;
        log.push_back(running ? "timer on" : "timer off");
    }
    bool isTimerRunning() const override { return timerRunning; }
    void selectTab(int tab) override { selectedTab = tab; }
    std::optional<std::string> chooseFile() override {
        if (whileDialogIsUp)
            whileDialogIsUp();
        return dialogAnswer;
    }
    // Only sets the flag, so the caller runs on after this returns.
    void terminate() override { terminated = true; }
    char decimalSeparator() const override { return separator; }
    void append(Series series, double x, double y) override { points[index(series)].emplace_back(x, y); }
    void clear(Series series) override { points[index(series)].clear(); }
    void clearFrom(Series series, double x) override {
        // The point at `x` itself goes too: clearing from 2 leaves only the first of the points at
        // 1, 2 and 3. Points are picked by their x, not by their place in the vector.
        std::erase_if(points[index(series)], [x](const Point& point) { return point.first >= x; });
    }
    bool keepPlotting(const PlotProgress& progress) override {
        // Recorded before the answer is given, so the last entry can be the one that was refused.
        progressSeen.push_back(progress);
        return progress.readings < stopPlottingAfter;
    }
    void appendTabulatedRun(Series series, double firstX, const measurement::LowByteTable& yOfLowByte,
                            measurement::LowByteRun lowBytes,
                            const measurement::LowByteSummary& summary) override {
        ++bulkAppends;
        measurement::LowByteSummary expected;
        // The number of points has to be taken before the run is passed on below, since points
        // added there would change it.
        expected.summarise(lowBytes, points[index(series)].size());
        // A mismatch is counted rather than thrown, so the run still goes through and a test can
        // check the count at the end.
        if (!(summary == expected))
            ++wrongSummaries;
        PlotView::appendTabulatedRun(series, firstX, yOfLowByte, lowBytes, summary);
    }
    bool isFollowChecked() const override { return followChecked; }
    void uncheckFollow() override { followChecked = false; }
    // The window and its plot are one object, so axis changes and control changes share one log
    // and their order can be compared.
    PlotView& plot() override { return *this; }
    void setAxisMaximum(double value) override {
        // Logged before the check, so a refused value appears in the log while `axisMaximum` keeps
        // its old value. Equal limits are accepted.
        log.push_back("axis maximum " + std::to_string(value));
        if (value < axisMinimum)
            throw measurement::Failure("Axis Maximum Value must be >= Minimum");
        axisMaximum = value;
    }
    void setAxisMinimum(double value) override {
        log.push_back("axis minimum " + std::to_string(value));
        // The order of the two setters matters: to go from 0..5 to 6..10 the maximum must be set
        // first, because a minimum of 6 is refused while the maximum is 5.
        if (value > axisMaximum)
            throw measurement::Failure("Axis Minimum Value must be <= Maximum");
        axisMinimum = value;
    }

    const std::vector<Point>& voltages() const { return points[0]; }
    const std::vector<Point>& degrees() const { return points[1]; }
    // at() throws if a control is missing from the map; the initial entries, which nothing here
    // removes, prevent that.
    bool pagesEnabled() const { return enabled.at(Control::TabSheet2) && enabled.at(Control::TabSheet3); }

private:
    static int index(EditBox box) { return box == EditBox::Edit1 ? 0 : 1; }
    static int index(Series series) { return series == Series::Series1 ? 0 : 1; }
    static const char* name(Control control) {
        switch (control) {
        case Control::TabSheet2:
            return "TabSheet2";
        case Control::TabSheet3:
            return "TabSheet3";
        case Control::Button2:
            return "Button2";
        case Control::Button3:
            return "Button3";
        case Control::Button4:
            return "Button4";
        }
        return "?";
    }
};
