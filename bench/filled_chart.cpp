// SPDX-License-Identifier: GPL-3.0-or-later
#include "filled_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QApplication>
#include <QMouseEvent>

#include "chart/measurement_chart.h"
#include "measurement/conversion_table.h"
#include "model/plot_model.h"
#include "standalone_chart.h"

// Makes a repeatable noisy wave, puts it into a model or a chart, and zooms a chart by sending it
// mouse events. Both fills go through the one generator, so equal counts give equal bytes. One
// buffer is refilled for every batch, so `take` must not hold on to a pointer into it.
void forEachWaveBatch(std::int64_t count,
                      const std::function<void(double firstX, measurement::LowBytes)>& take) {
    constexpr std::int64_t batch = 1 << 14;
    std::vector<std::uint8_t> lowBytes;
    lowBytes.reserve(batch);
    std::uint32_t noise = 1;
    for (std::int64_t first = 0; first < count; first += batch) {
        lowBytes.clear();
        for (std::int64_t i = first; i < std::min(count, first + batch); ++i) {
            // Unsigned wraparound is part of this generator; the fixed start value makes each run
            // repeat the same noise.
            noise = noise * 1664525u + 1013904223u;
            // The sine spans 12 radians whatever the count. With noise of 15 either way the value
            // stays between 37 and 219, so the cast to a byte never overflows.
            lowBytes.push_back(std::uint8_t(128 + 76 * std::sin(double(i) * 12.0 / double(count)) +
                                            30 * (double(noise >> 8) / double(1 << 24) - 0.5)));
        }
        take(double(first), lowBytes);
    }
}

void fillWithWave(model::PlotModel& plotted, std::int64_t count) {
    const measurement::ConversionTable header(5.0, 0.0);
    forEachWaveBatch(count, [&](double firstX, measurement::LowBytes lowBytes) {
        plotted.appendReadings(firstX, header.volts(), header.degrees(), lowBytes, nullptr);
    });
}

void fillWithWave(StandaloneChart& chart, std::int64_t count) {
    fillWithWave(chart.plotted, count);
    // One notice after the last batch, as the points went into the model directly.
    chart.chart.pointsChanged();
}

void zoomIntoTheMiddle(chart::MeasurementChart& chart, double share) {
    const QRectF area = chart.axisRect()->rect();
    // A share of 0.1 drags from 0.45 to 0.55 of the width.
    const QPointF from{area.left() + (0.5 - share / 2) * area.width(), area.top() + 1.0};
    const QPointF to{area.left() + (0.5 + share / 2) * area.width(), area.bottom() - 1.0};
    const auto send = [&chart](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, chart.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&chart, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    chart.redrawNow();
}
