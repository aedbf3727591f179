// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include "measurement/low_bytes.h"
#include "measurement/plot_view.h"
#include "model/code_column.h"
#include "model/curve.h"
#include "model/point_store.h"
#include "model/x_column.h"

namespace model {

// The model of what is plotted: the voltage and the degree curve of the
// samples plotted so far, which the charts draw and the cursors, statistics
// and exports read. It is the curves' side of measurement::PlotView, and
// owns every point's X and both curves.
//
// The readings of a Load are kept once, a byte a reading (their low bytes)
// at X running on by 1, and each curve sees them through its own table: the
// header's volts, and their degrees. A curve that cannot see its points that
// way goes its own way: it becomes a PointStore of its own, copying what it
// showed, and keeps it until the curves are cleared. That happens to the
// curve that is given a value its table does not hold (a degree that
// overflowed, a point one by one at an X that does not run on), to both on a
// second header, and to a curve whose table neither rises nor falls with the
// low bytes (only absurd headers give one). Curves plotted from nothing one
// point at a time keep their own from the start.
class PlotModel : public measurement::PlotCurves {
public:
    enum class Series { Series1, Series2 };

    PlotModel();
    PlotModel(const PlotModel&) = delete;
    PlotModel& operator=(const PlotModel&) = delete;

    // The curve of `series`: valid as long as the model, and always the same
    // object, whatever keeps its points.
    const Curve& curve(Series series) const { return curves_[index(series)]; }
    const Curve& volts() const { return curve(Series::Series1); }
    const Curve& degrees() const { return curve(Series::Series2); }
    // Whether the curve sees the readings kept once for both, rather than
    // keeping points of its own.
    bool seesReadings(Series series) const { return !own_[index(series)]; }

    void append(double x, double volts, std::optional<double> degrees) override;
    void appendReadings(double firstX, const LowByteTable& volts, const LowByteTable& degrees,
                        LowBytes lowBytes, const measurement::BatchSummary* summary) override;
    void clear() override;
    void clearFrom(double x) noexcept override;
    std::unique_ptr<measurement::BatchSummariser> summariser() const override;

private:
    static constexpr std::size_t curveCount = 2;
    static std::size_t index(Series series) { return series == Series::Series1 ? 0 : 1; }

    // Makes curve `curve` a store of its own, copying the points it sees.
    // Throws std::bad_alloc, changing nothing.
    void goOwnWay(std::size_t curve);
    // Takes the tables through which the curves will see the readings.
    void takeTables(const LowByteTable& volts, const LowByteTable& degrees);
    // The low byte that each curve seeing the readings among `curves` would
    // show as its value at the readings' next X.
    std::optional<std::uint8_t> byteFor(const std::array<std::optional<double>, curveCount>& values,
                                        const std::array<bool, curveCount>& curves) const;
    // Lets go of the readings once no curve sees them, and updates curves_.
    void settle() noexcept;

    XColumn readingsX_;
    CodeColumn readings_{CodeColumn::Order::codes};
    bool tablesTaken_ = false;
    std::array<LowByteTable, curveCount> tables_{};
    std::array<Rank, curveCount> ranks_{};
    std::array<std::optional<PointStore>, curveCount> own_;
    std::array<Curve, curveCount> curves_;
};

}  // namespace model
