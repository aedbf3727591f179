// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/following.h"

#include <exception>

#include "measurement/failure.h"
#include "measurement/plotting.h"

namespace measurement {

namespace {

// Checked while waiting for more: a file that was cut or swapped would
// otherwise be waited on for ever, or read from a place that means nothing.
void stopIfTruncatedOrReplaced(MeasurementState& state, MainView& view) {
    if (!state.DataFile.truncatedOrReplaced())
        return;
    view.uncheckFollow();
    throw Failure("The followed file was truncated or replaced; following stopped");
}

}  // namespace

bool readPlayedLine(MeasurementState& state, MainView& view) {
    if (view.isFollowChecked()) {
        if (!state.DataFile.atCtrlZ()) {
            if (!state.DataFile.readWholeLine(state.LineText)) {
                stopIfTruncatedOrReplaced(state, view);
                return false;
            }
            // The data ends right after this line: it plays as the last one.
            if (state.DataFile.atCtrlZ())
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
    while (!state.DataFile.atCtrlZ() && state.DataFile.readWholeLine(state.LineText)) {
        try {
            plotLine(state, view.plot());
        } catch (const Failure&) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    if (state.DataFile.atCtrlZ())
        view.uncheckFollow();
    else
        stopIfTruncatedOrReplaced(state, view);
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

}  // namespace measurement
