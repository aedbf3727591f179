// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/chart_design.h"

#include "chart/measurement_chart.h"

namespace {

// Builds two charts with fixed geometry and value ranges, sharing one helper that creates the
// widget under the given parent, names it and places it. Each chart gets a red series first and
// then one in another colour; the returned DesignedChart pairs the chart with the number of the
// red one.
chart::MeasurementChart* createChart(QWidget* parent, const char* name, QRect geometry, const QString& title,
                                     double valueMinimum, double valueMaximum) {
    auto* chart = new chart::MeasurementChart(title, valueMinimum, valueMaximum, parent);
    chart->setObjectName(QLatin1String(name));
    chart->setGeometry(geometry);
    return chart;
}

}  // namespace

QFont designFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    // Set in pixels, like the charts' geometry, so the type doesn't grow with the screen's DPI.
    font.setPixelSize(11);
    return font;
}

DesignedChart createChart1(QWidget* parent) {
    auto* chart = createChart(parent, "Chart1", {0, 8, 521, 250}, QStringLiteral("Pengukuran Dalam Tegangan"),
                              0.0, 5.0);
    // Only this number is kept; the one for the blue series is dropped.
    const int series1 = chart->addSeries(QStringLiteral("Series1"), Qt::red);
    chart->addSeries(QStringLiteral("Series3"), Qt::blue);
    return {chart, series1};
}

DesignedChart createChart2(QWidget* parent) {
    auto* chart = createChart(parent, "Chart2", {8, 8, 513, 297}, QStringLiteral("Pengukuran Dalam Derajat"),
                              -40.0, 80.0);
    const int series2 = chart->addSeries(QStringLiteral("Series2"), Qt::red);
    chart->addSeries(QStringLiteral("Series4"), Qt::green);
    return {chart, series2};
}
