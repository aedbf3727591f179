// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QObject>

#include "chart/chart_design.h"
#include "model/cursor_measurement.h"
#include "model/plot_model.h"

namespace chart {

// The cursors A and B the voltage chart and the degree chart share (they
// share the sample axis). Each sits on a sample of either curve of the model,
// or is not set; both charts draw them with the measurement box, take their keys and
// let the mouse drag their lines (see MeasurementChart::setCursors()).
// Clearing the points of either chart clears the cursors. The sample rate,
// when given, adds time to the readout, the box and the CSV exports; it is
// never stored.
class ChartCursors : public QObject {
    Q_OBJECT
public:
    enum class Cursor { A, B };

    // Registers itself with both charts, which draw `plotted`; the model and
    // the charts must outlive it or be its parents' children with it.
    ChartCursors(const model::PlotModel& plotted, DesignedChart volts, DesignedChart degrees,
                 QObject* parent = nullptr);

    std::optional<double> at(Cursor cursor) const { return cursor == Cursor::A ? a_ : b_; }
    bool anySet() const { return a_ || b_; }

    // Puts `cursor` on the sample nearest to `x` and makes it the last set;
    // nothing without samples.
    void set(Cursor cursor, double x);
    // Moves the last set cursor one sample on (`forward`) or back, staying
    // put at the first and last sample.
    void step(bool forward);
    // Moves the last set cursor by `distance` in X, onto the nearest sample.
    void moveBy(double distance);
    void clear();

    // The lowest rate taken: the time of any sample a chart can number is
    // then finite.
    static constexpr double lowestRate = 1e-280;

    // Readings a second, finite and at least lowestRate; nothing while
    // unknown. Throws measurement::Failure "The sample rate must be a positive
    // number of readings a second" for any other, or "The sample rate must be
    // at least 1e-280 readings a second" for a positive one below lowestRate,
    // leaving the rate as it was.
    std::optional<double> rate() const { return rate_; }
    void setRate(std::optional<double> readingsASecond);

    // Between A and B, or at the one cursor set (a = b); nothing without one.
    std::optional<model::CursorMeasurement> measurement() const;

    const model::Curve& volts() const { return plotted_.volts(); }
    const model::Curve& degrees() const { return plotted_.degrees(); }

signals:
    // The cursors or the rate changed.
    void changed();

private:
    std::optional<double>& last() { return lastIsB_ ? b_ : a_; }
    void moveLastTo(std::optional<double> sample);

    const model::PlotModel& plotted_;
    std::optional<double> a_;
    std::optional<double> b_;
    bool lastIsB_ = false;
    std::optional<double> rate_;
};

}  // namespace chart
