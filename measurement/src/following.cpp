// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/following.h"

#include <exception>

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
    while (!followed.atCtrlZ() && followed.readWholeLine(state.LineText)) {
        try {
            plotLine(state, view.plot());
        } catch (const membaca::Failure&) {
            if (!firstFailure)
                firstFailure = std::current_exception();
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
