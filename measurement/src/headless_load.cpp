// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/headless_load.h"

#include <array>
#include <optional>
#include <utility>

#include "measurement/main_view.h"
#include "measurement/operations.h"

namespace measurement {

namespace {

// "don't simulate" checked, and a dialog that always chooses the one file.
class HeadlessView : public MainView {
public:
    // The file name and the plot are held by reference, so both must outlive the view.
    HeadlessView(const std::string& file, char decimalSeparator, PlotView& plot)
        : file_(file), decimalSeparator_(decimalSeparator), plot_(plot) {}

    // The header lines are stored here and read back for conversion, so the boxes must really keep
    // their text.
    const std::string& editText(EditBox box) const override { return edits_[static_cast<int>(box)]; }
    void setEditText(EditBox box, std::string text) override {
        edits_[static_cast<int>(box)] = std::move(text);
    }
    // Being checked makes the load plot everything after the header at once, with no timer.
    bool isChecked() const override { return true; }
    void setEnabled(Control, bool) override {}
    void setTimerRunning(bool) override {}
    bool isTimerRunning() const override { return false; }
    void selectTab(int) override {}
    std::optional<std::string> chooseFile() override { return file_; }
    void terminate() override {}
    char decimalSeparator() const override { return decimalSeparator_; }
    PlotView& plot() override { return plot_; }

private:
    const std::string& file_;
    char decimalSeparator_;
    PlotView& plot_;
    std::array<std::string, 2> edits_;
};

}  // namespace

// FormCreate goes first: it sets SampleX to -1 and FileOpen to false, so the load numbers its
// points afresh and closes no earlier file. A Failure from opening, the header or a reading
// reaches the caller.
void loadWholeFile(MeasurementState& state, const std::string& file, char decimalSeparator, PlotView& plot) {
    HeadlessView view(file, decimalSeparator, plot);
    FormCreate(state, view);
    CheckBox1Click(state, view);
    Button1Click(state, view);
}

}  // namespace measurement
