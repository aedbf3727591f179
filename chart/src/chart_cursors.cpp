// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/chart_cursors.h"

#include <cmath>

#include "chart/measurement_chart.h"
#include "measurement/failure.h"

namespace chart {

// Keeps one pair of sample cursors and a sample rate for both charts, which are handed this same
// object, and emits changed() when either is altered. Positions snap to samples of the two curves:
// set() chooses which cursor counts as the last one, and step() and moveBy() then move that one
// through moveLastTo(). Until a cursor has been set they do nothing.
ChartCursors::ChartCursors(const model::PlotModel& plotted, DesignedChart volts, DesignedChart degrees,
                           QObject* parent)
    : QObject(parent), plotted_(plotted) {
    setObjectName(QStringLiteral("Cursors"));
    for (MeasurementChart* chart : {volts.chart, degrees.chart}) {
        connect(chart, &MeasurementChart::cleared, this, &ChartCursors::clear);
        chart->setCursors(this);
    }
}

void ChartCursors::set(Cursor cursor, double x) {
    const std::optional<double> sample = model::nearestSample(volts(), degrees(), x);
    // Checked before lastIsB_ is written, so a failed lookup also leaves the choice of the last
    // cursor alone.
    if (!sample)
        return;
    lastIsB_ = cursor == Cursor::B;
    moveLastTo(sample);
}

void ChartCursors::step(bool forward) {
    if (last())
        moveLastTo(forward ? model::sampleAfter(volts(), degrees(), *last())
                           : model::sampleBefore(volts(), degrees(), *last()));
}

void ChartCursors::moveBy(double distance) {
    // The sum can overflow to infinity even when both terms are finite; such a move is dropped.
    if (last() && std::isfinite(*last() + distance))
        moveLastTo(model::nearestSample(volts(), degrees(), *last() + distance));
}

void ChartCursors::moveLastTo(std::optional<double> sample) {
    if (!sample || last() == sample)
        return;
    last() = sample;
    emit changed();
}

void ChartCursors::clear() {
    // Both charts' cleared signals lead here; when both arrive, the second finds nothing set and
    // emits nothing.
    if (!anySet())
        return;
    a_.reset();
    b_.reset();
    emit changed();
}

void ChartCursors::setRate(std::optional<double> readingsASecond) {
    // Both checks come before the assignment, so a refused rate leaves the former one in force;
    // nullopt passes them and removes the rate.
    if (readingsASecond && !(std::isfinite(*readingsASecond) && *readingsASecond > 0))
        throw measurement::Failure("The sample rate must be a positive number of readings a second");
    if (readingsASecond && *readingsASecond < lowestRate)
        throw measurement::Failure("The sample rate must be at least 1e-280 readings a second");
    rate_ = readingsASecond;
    emit changed();
}

std::optional<model::CursorMeasurement> ChartCursors::measurement() const {
    if (!anySet())
        return std::nullopt;
    return model::measureBetween(volts(), degrees(), a_.value_or(*b_), b_.value_or(*a_));
}

}  // namespace chart
