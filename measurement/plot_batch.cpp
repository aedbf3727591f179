#include "measurement/plot_batch.h"

namespace measurement {

void PlotBatch::addVoltage(double x, double volts) {
    if (volts_.empty())
        firstX_ = x;
    volts_.push_back(volts);
}

void PlotBatch::flush() {
    if (!volts_.empty())
        view_.appendPoints(MainView::Series::Series1, firstX_, volts_);
    if (!degrees_.empty())
        view_.appendPoints(MainView::Series::Series2, firstX_, degrees_);
    volts_.clear();
    degrees_.clear();
}

}  // namespace measurement
