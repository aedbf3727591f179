// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/headless_load.h"

#include <array>
#include <optional>
#include <utility>

#include "measurement/main_view.h"
#include "measurement/operations.h"

namespace measurement {

namespace {

// "don't simulate" checked, and no dialog: the file is given.
class HeadlessView : public MainView {
public:
    HeadlessView(char decimalSeparator, PlotView& plot) : decimalSeparator_(decimalSeparator), plot_(plot) {}

    // The enum's value is the index, unchecked, so it must be 0 or 1. The reference shows later
    // changes to that box.
    const std::string& editText(EditBox box) const override { return edits_[static_cast<int>(box)]; }
    void setEditText(EditBox box, std::string text) override {
        edits_[static_cast<int>(box)] = std::move(text);
    }
    bool isChecked() const override { return true; }
    void setEnabled(Control, bool) override {}
    void setTimerRunning(bool) override {}
    // Requests to start the timer are dropped, so code that starts it and then asks still sees it
    // stopped.
    bool isTimerRunning() const override { return false; }
    void selectTab(int) override {}
    std::optional<std::string> chooseFile() override { return std::nullopt; }
    void terminate() override {}
    char decimalSeparator() const override { return decimalSeparator_; }
    PlotView& plot() override { return plot_; }

private:
    char decimalSeparator_;
    // Borrowed from the caller, so it must outlive the view.
    PlotView& plot_;
    std::array<std::string, 2> edits_;
};

}  // namespace

// Runs the form's operations in turn against a view that exists only for this call. Results last
// only in state and plot, which the caller owns; edit box texts go with the view.
void loadWholeFile(MeasurementState& state, const std::string& file, char decimalSeparator, PlotView& plot) {
    HeadlessView view(decimalSeparator, plot);
    FormCreate(state, view);
    CheckBox1Click(state, view);
    LoadFile(state, view, file);
}

}  // namespace measurement
