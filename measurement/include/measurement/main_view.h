// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>

#include "measurement/plot_view.h"

namespace measurement {

// What the operations may do to the window: its controls, and through plot()
// its charts. The window implements it; tests implement it with a recording
// fake. Any call may throw Failure, which ends the operation that made it.
class MainView {
public:
    enum class EditBox { Edit1, Edit2 };
    enum class Control { TabSheet2, TabSheet3, Button2, Button3, Button4 };

    virtual ~MainView() = default;

    // Edit1 (lowest point) and Edit2 (range): the box's whole text, valid
    // until the box changes (a header line may be hundreds of megabytes).
    virtual const std::string& editText(EditBox box) const = 0;
    virtual void setEditText(EditBox box, std::string text) = 0;

    // CheckBox1, "don't simulate".
    virtual bool isChecked() const = 0;

    // A disabled page keeps its tab selectable, but its controls take no input.
    virtual void setEnabled(Control control, bool enabled) = 0;

    // Timer1. Starting a running timer changes nothing.
    // Throws Failure "Not enough timers available" when it cannot start.
    virtual void setTimerRunning(bool running) = 0;
    virtual bool isTimerRunning() const = 0;

    // Highlights tab `index` of PageControl1.
    virtual void selectTab(int index) = 0;

    // OpenDialog1: the chosen file's full path, or nothing when cancelled.
    virtual std::optional<std::string> chooseFile() = 0;

    // Ends the application once the current event has been handled.
    virtual void terminate() = 0;

    // The user's decimal separator, for the header values.
    virtual char decimalSeparator() const = 0;

    // "Follow file": whether the open file is followed as it grows. A view
    // without the command never follows.
    virtual bool isFollowChecked() const { return false; }
    // Following has ended by itself (the data ended, or the file went): the
    // command is unchecked.
    virtual void uncheckFollow() {}

    // The curves and the value axis, for as long as the view lives.
    virtual PlotView& plot() = 0;
};

}  // namespace measurement
