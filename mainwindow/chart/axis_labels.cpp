#include "mainwindow/chart/axis_labels.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

// A step as mantissa x 10^exponent, so that labels come out as the doubles
// nearest their decimals (3 x 0.1 gives 0.3, not 0.30000000000000004).
struct Step {
    int mantissa;
    int exponent;

    double times(double index) const {
        const double scale = std::pow(10.0, std::abs(exponent));
        return exponent >= 0 ? index * mantissa * scale : index * mantissa / scale;
    }
    double size() const { return times(1); }
    Step next() const {
        if (mantissa == 1)
            return {2, exponent};
        if (mantissa == 2)
            return {5, exponent};
        return {1, exponent + 1};
    }
};

// Indexes of the first and last multiple of the step within the limits; the
// tolerance keeps limits such as 0.3 = 3 x 0.1 from being lost to rounding.
struct IndexRange {
    double first;
    double last;
};

IndexRange indexesWithin(double minimum, double maximum, Step step) {
    constexpr double tolerance = 1e-9;
    return {std::ceil(minimum / step.size() - tolerance), std::floor(maximum / step.size() + tolerance)};
}

}  // namespace

QVector<double> labelValues(double minimum, double maximum, double pixels,
                            const std::function<double(double)>& extent) {
    if (!(maximum > minimum))
        return {minimum};

    const double range = maximum - minimum;
    Step step{1, std::clamp(static_cast<int>(std::floor(std::log10(range))), -3, 0)};
    const auto fits = [&](Step candidate) {
        const auto [first, last] = indexesWithin(minimum, maximum, candidate);
        if (last <= first)
            return true;
        // The widest labels sit at the ends: most digits before the point,
        // and the neighbours of the ends show the step's decimals.
        double widest = 0;
        for (double index : {first, std::min(first + 1, last), std::max(last - 1, first), last})
            widest = std::max(widest, extent(candidate.times(index)));
        return candidate.size() / range * pixels >= widest * 1.1;
    };
    while (!fits(step) && step.size() < range)
        step = step.next();

    QVector<double> values;
    const auto [first, last] = indexesWithin(minimum, maximum, step);
    for (double index = first; index <= last; ++index)
        values.append(step.times(index));
    return values;
}

AxisLabels::AxisLabels(QCPAxis* axis) : axis_(axis) {}

int AxisLabels::axisLength() const {
    return axis_->orientation() == Qt::Vertical ? axis_->axisRect()->height() : axis_->axisRect()->width();
}

void AxisLabels::generate(const QCPRange&, const QLocale&, QChar, int, QVector<double>& ticks,
                          QVector<double>* subTicks, QVector<QString>* tickLabels) {
    const QFontMetricsF metrics(axis_->tickLabelFont());
    const auto extent = [&](double value) {
        return axis_->orientation() == Qt::Vertical
                   ? metrics.height()
                   : metrics.horizontalAdvance(formatNumber(value, separators_));
    };
    lengthUsed_ = axisLength();
    ticks = labelValues(limits_.minimum, limits_.maximum, lengthUsed_, extent);
    if (subTicks)
        subTicks->clear();
    if (tickLabels) {
        tickLabels->clear();
        for (double tick : ticks)
            tickLabels->append(formatNumber(tick, separators_));
    }
}

}  // namespace chart
