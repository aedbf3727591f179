#pragma once

#include <vector>

#include "measurement/main_view.h"

namespace measurement {

// Samples of consecutive X collected for bulk appends to Series1 and Series2,
// so that plotting a whole file does not go to the window point by point.
class PlotBatch {
public:
    explicit PlotBatch(MainView& view) : view_(view) {}

    // The voltage of the sample at x, which is the previous sample's X + 1.
    void addVoltage(double x, double volts);
    // The degrees of the sample whose voltage was added last.
    void addDegrees(double degrees) { degrees_.push_back(degrees); }

    std::size_t size() const { return volts_.size(); }

    // Appends what was collected and starts anew.
    void flush();

private:
    MainView& view_;
    double firstX_ = 0.0;
    std::vector<double> volts_;
    std::vector<double> degrees_;
};

}  // namespace measurement
