// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "measurement/failure.h"
#include "measurement/main_view.h"

// What the recording view's summariser makes of a batch: its bytes and the
// readings of the Load before them, as it was told.
struct RecordedSummary : measurement::BatchSummary {
    // A copy, so that the later comparison does not depend on the buffer summarise was shown.
    std::vector<std::uint8_t> lowBytes;
    std::size_t readingsBefore = 0;
};

class RecordingSummariser : public measurement::BatchSummariser {
public:
    void summarise(measurement::LowBytes lowBytes, std::size_t readingsBefore,
                   std::unique_ptr<measurement::BatchSummary>& summary) const override {
        // A summary handed in again is reused and its contents replaced; only a null one is
        // allocated.
        if (!summary)
            summary = std::make_unique<RecordedSummary>();
        // Unchecked cast: a summary passed in must have been made by this class.
        auto& recorded = static_cast<RecordedSummary&>(*summary);
        recorded.lowBytes.assign(lowBytes.begin(), lowBytes.end());
        recorded.readingsBefore = readingsBefore;
    }
};

// A MainView, with its PlotView, without a window: it keeps what a window
// would show and logs every call that changes something, so tests can check
// order and effects.
class RecordingView : public measurement::MainView, public measurement::PlotView {
public:
    using Point = std::pair<double, double>;

    std::string edits[2];
    bool checked = false;
    bool timerRunning = false;
    // pagesEnabled looks both tab sheets up with at(), which throws for a missing key, so they
    // need entries from the start.
    std::map<Control, bool> enabled{{Control::TabSheet2, true},
                                    {Control::TabSheet3, true},
                                    {Control::Button2, true},
                                    {Control::Button3, true},
                                    {Control::Button4, true}};
    int selectedTab = -1;
    std::optional<std::string> dialogAnswer;
    // Runs inside chooseFile before the answer is read, so it can act while the dialog is up and
    // even change dialogAnswer.
    std::function<void()> whileDialogIsUp;
    bool terminated = false;
    char separator = '.';
    // Volts in the first curve, degrees in the second, which is shorter when some points come
    // without degrees.
    std::vector<Point> points[2];
    double axisMinimum = 0.0;
    double axisMaximum = 5.0;
    std::vector<std::string> log;
    // Counts calls of appendReadings, which tells plotting in batches from plotting point by
    // point.
    int bulkAppends = 0;
    // Batches whose summary is not that of their bytes after the readings of
    // the Load before them.
    int wrongSummaries = 0;
    std::size_t stopPlottingAfter = SIZE_MAX;  // readings, as keepPlotting is told
    // Holds every progress reported, including the one that was answered with a stop.
    std::vector<PlotProgress> progressSeen;
    bool followChecked = false;

    const std::string& editText(EditBox box) const override { return edits[index(box)]; }
    void setEditText(EditBox box, std::string text) override {
        // Logged before the move, which leaves text with unspecified contents.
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
    void terminate() override { terminated = true; }
    char decimalSeparator() const override { return separator; }
    void append(double x, double volts, std::optional<double> degrees) override {
        points[0].emplace_back(x, volts);
        if (degrees)
            points[1].emplace_back(x, *degrees);
    }
    // Leaves loadBegan as it was, so a new summariser must be asked for before the next batch;
    // otherwise the count of readings before it comes out wrong.
    void clear() override {
        points[0].clear();
        points[1].clear();
    }
    // The point at x itself goes too: clearFrom(3) on points at 0 to 5 leaves 0, 1 and 2.
    void clearFrom(double x) noexcept override {
        for (std::vector<Point>& curve : points)
            std::erase_if(curve, [x](const Point& point) { return point.first >= x; });
    }
    std::unique_ptr<measurement::BatchSummariser> summariser() const override {
        // Marks where this Load's points begin; appendReadings counts from here, so points plotted
        // earlier do not upset its check.
        loadBegan = points[0].size();
        return std::make_unique<RecordingSummariser>();
    }
    bool keepPlotting(const PlotProgress& progress) override {
        progressSeen.push_back(progress);
        // With a limit of 1000, a progress of 999 readings goes on and one of 1000 stops.
        return progress.readings < stopPlottingAfter;
    }
    void appendReadings(double firstX, const measurement::LowByteTable& volts,
                        const measurement::LowByteTable& degrees, measurement::LowBytes lowBytes,
                        const measurement::BatchSummary* summary) override {
        ++bulkAppends;
        // Gives null for a missing summary as well as for one of another type, so both count as
        // wrong instead of being dereferenced.
        const auto* recorded = dynamic_cast<const RecordedSummary*>(summary);
        // If the Load began at 200 points and 250 are there now, the summary must say 50 readings
        // before it, and its bytes must equal those of this batch.
        if (!recorded || recorded->readingsBefore != points[0].size() - loadBegan ||
            !std::ranges::equal(recorded->lowBytes, lowBytes))
            ++wrongSummaries;
        // The qualified name calls the base version rather than this override again. It has to
        // follow the check, which takes the points as they stood before this batch.
        PlotView::appendReadings(firstX, volts, degrees, lowBytes, summary);
    }
    bool isFollowChecked() const override { return followChecked; }
    void uncheckFollow() override { followChecked = false; }
    // The view is its own plot, so the reference lasts no longer than the view.
    PlotView& plot() override { return *this; }
    // Logs before checking, so a refused value is in the log too, while axisMaximum keeps its old
    // value. A maximum equal to the minimum is accepted.
    void setAxisMaximum(double value) override {
        log.push_back("axis maximum " + std::to_string(value));
        if (value < axisMinimum)
            throw measurement::Failure("Axis Maximum Value must be >= Minimum");
        axisMaximum = value;
    }
    // Mirrors setAxisMaximum, which makes the order of the two calls matter: going from 0..5 to
    // 6..10 works only with the maximum set first, as a minimum of 6 is above 5 and throws.
    void setAxisMinimum(double value) override {
        log.push_back("axis minimum " + std::to_string(value));
        if (value > axisMaximum)
            throw measurement::Failure("Axis Minimum Value must be <= Maximum");
        axisMinimum = value;
    }

    const std::vector<Point>& voltages() const { return points[0]; }
    const std::vector<Point>& degrees() const { return points[1]; }
    bool pagesEnabled() const { return enabled.at(Control::TabSheet2) && enabled.at(Control::TabSheet3); }

private:
    // Mutable because summariser(), a const method, sets it.
    mutable std::size_t loadBegan = 0;  // Series1's points when the Load's summariser was made

    static int index(EditBox box) { return box == EditBox::Edit1 ? 0 : 1; }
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
        // Reached only by a value that is none of the cases above.
        return "?";
    }
};
