// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/following.h"

#include <exception>
#include <memory>
#include <optional>

#include "measurement/chunk_pipeline.h"
#include "measurement/followed_file.h"
#include "measurement/plotting.h"
#include "membaca/failure.h"

namespace measurement {

namespace {

// Checked at each look before reading on, and while waiting for more: a file
// that was cut, swapped or rewritten would otherwise be waited on for ever, or
// read from a place that means nothing in it.
void stopIfTruncatedOrReplaced(const FollowedFile& followed, MainView& view) {
    if (!followed.truncatedOrReplaced())
        return;
    view.uncheckFollow();
    throw membaca::Failure("The followed file was truncated or replaced; following stopped");
}

// The view's curves for plotting what a look brings in bulk, as a Load
// plots: a device's thousands of lines a second cost their runs, not their
// lines, and the two curves keep their bytes once. Following is no Load: it
// asks nobody whether to go on.
class FollowingPlot final : public PlotViewOver {
public:
    explicit FollowingPlot(PlotView& view) : PlotViewOver(view), view_(view) {}

    void setAxisMaximum(double value) override { view_.setAxisMaximum(value); }
    void setAxisMinimum(double value) override { view_.setAxisMinimum(value); }

private:
    PlotView& view_;
};

}  // namespace

bool readPlayedLine(MeasurementState& state, MainView& view) {
    if (view.isFollowChecked()) {
        FollowedFile followed(state.DataFile);
        stopIfTruncatedOrReplaced(followed, view);
        if (!followed.atCtrlZ()) {
            if (!followed.readWholeLine(state.LineText))
                return false;
            state.DataFile.fingerprintRead();
            // The data ends right after this line: it plays as the last one.
            if (followed.atCtrlZ())
                view.uncheckFollow();
            return true;
        }
        view.uncheckFollow();
    }
    state.DataFile.readLine(state.LineText);
    return true;
}

bool followingActs(const MeasurementState& state, const MainView& view) {
    return state.FileOpen && view.isFollowChecked() && view.isChecked();
}

void FollowedFileChanged(MeasurementState& state, MainView& view) {
    if (!followingActs(state, view))
        return;
    // A device goes on writing after a bad line, so the lines after it are
    // plotted too.
    std::exception_ptr firstFailure;
    FollowedFile followed(state.DataFile);
    stopIfTruncatedOrReplaced(followed, view);
    FollowingPlot plot(view.plot());
    // A bad line ends plotting the rest after it; the lines after it are
    // plotted on. A failure that reads nothing (a byte that cannot be read)
    // is left for the next look.
    for (std::uint64_t from = state.DataFile.bytesRead();; from = state.DataFile.bytesRead()) {
        const WholeLines lines = followed.wholeLines();
        if (lines.size() <= from || followed.atCtrlZ())
            break;
        // Converted on this thread alone: a look, tens of times a second,
        // brings a few megabytes at most, which convert in less time than
        // starting workers for them takes.
        ChunkPlan plan = chunkPlanFor(lines.size() - from);
        plan.workers = 0;
        try {
            plotRest(state, plot, plan, lines);
            break;
        } catch (const membaca::Failure&) {
            if (!firstFailure)
                firstFailure = std::current_exception();
            if (state.DataFile.bytesRead() == from)
                break;
        }
    }
    state.DataFile.fingerprintRead();
    if (followed.atCtrlZ())
        view.uncheckFollow();
    else
        stopIfTruncatedOrReplaced(followed, view);
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

void FollowedFileEnded(MeasurementState& state, MainView& view) {
    if (!followingActs(state, view))
        return;
    stopIfTruncatedOrReplaced(FollowedFile(state.DataFile), view);
    std::exception_ptr firstFailure;
    while (!state.DataFile.atEnd()) {
        state.DataFile.readLine(state.LineText);
        try {
            plotLine(state, view.plot());
        } catch (const membaca::Failure&) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    view.uncheckFollow();
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

}  // namespace measurement
