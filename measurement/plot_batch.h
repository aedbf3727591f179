// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <vector>

#include "measurement/conversion_table.h"
#include "measurement/main_view.h"

namespace measurement {

// Readings of consecutive X collected for bulk appends to Series1 and Series2,
// so that plotting a whole file does not go to the window point by point.
// The window gets each reading's low byte and the table's values.
class PlotBatch {
public:
    PlotBatch(MainView& view, const ConversionTable& table) : view_(view), table_(table) {}

    // The reading at x, which is the previous reading's X + 1. Its
    // conversions must not overflow (see ConversionTable::overflows).
    void add(double x, std::int32_t reading) {
        if (lowBytes_.empty())
            firstX_ = x;
        lowBytes_.push_back(static_cast<std::uint8_t>(ConversionTable::lowByte(reading)));
    }

    std::size_t size() const { return lowBytes_.size(); }

    // Appends what was collected and starts anew.
    void flush();

private:
    MainView& view_;
    const ConversionTable& table_;
    double firstX_ = 0.0;
    std::vector<std::uint8_t> lowBytes_;
};

}  // namespace measurement
