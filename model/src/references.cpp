// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/references.h"

#include <utility>

#include "measurement/headless_load.h"
#include "measurement/measurement_state.h"
#include "membaca/failure.h"

namespace model {

namespace {

// Plotting into a reference's curves: Chart1's axis is the main curves'.
class ReferencePlot : public measurement::PlotViewOver {
public:
    ReferencePlot(PlotModel& curves, const std::function<bool(const PlotProgress&)>& keepGoing)
        : PlotViewOver(curves), keepGoing_(keepGoing) {}

    bool keepPlotting(const PlotProgress& progress) override {
        // An empty keepGoing never stops the load. The answer is kept because add() has to ask for
        // it once loadWholeFile() is back.
        stopped_ = keepGoing_ && !keepGoing_(progress);
        return !stopped_;
    }
    void setAxisMaximum(double) override {}
    void setAxisMinimum(double) override {}

    bool stopped() const { return stopped_; }

private:
    // Held by reference, not copied: the function must outlive the plot, as the argument of add()
    // does.
    const std::function<bool(const PlotProgress&)>& keepGoing_;
    bool stopped_ = false;
};

}  // namespace

bool References::add(const std::string& file, std::string name, char decimalSeparator,
                     const std::function<bool(const measurement::PlotView::PlotProgress&)>& keepGoing) {
    // Checked before the file is read, so that a full list costs no load.
    if (references_.size() >= most)
        throw membaca::Failure("At most four files can be compared; remove one first");
    // Filled outside the list: a load that throws or is stopped frees it and leaves references_ as
    // it was.
    auto reference = std::make_unique<Reference>();
    reference->name = std::move(name);
    ReferencePlot plot(reference->curves, keepGoing);
    measurement::MeasurementState state;
    measurement::loadWholeFile(state, file, decimalSeparator, plot);
    if (plot.stopped())
        return false;
    references_.push_back(std::move(reference));
    return true;
}

// The index must be below the number of references; those after it move down by one.
void References::remove(std::size_t index) { references_.erase(references_.begin() + std::ptrdiff_t(index)); }

}  // namespace model
