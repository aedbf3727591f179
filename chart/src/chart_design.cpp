// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/chart_design.h"

#include "chart/measurement_chart.h"
#include "model/plot_model.h"

namespace {

// Builds the two measurement charts at fixed pixel positions, and the font of the design. Both
// builders share one helper for the title, value limits, object name and geometry, then add two
// series: the first is given a curve of the plot model, the second none. They return the chart
// with the first series' index, by which readout lines refer to it.
chart::MeasurementChart* createChart(QWidget* parent, const char* name, QRect geometry, const QString& title,
                                     chart::Limits values) {
    auto* chart = new chart::MeasurementChart(title, values.minimum, values.maximum, parent);
    chart->setObjectName(QLatin1String(name));
    chart->setGeometry(geometry);
    return chart;
}

}  // namespace

QFont designFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    // Pixels rather than points: the size then stays in proportion to the charts' pixel geometry
    // at any screen resolution.
    font.setPixelSize(11);
    return font;
}

DesignedChart createChart1(QWidget* parent, const model::PlotModel& plotted) {
    auto* chart = createChart(parent, "Chart1", {0, 8, 521, 250}, QStringLiteral("Pengukuran Dalam Tegangan"),
                              chart1ValueLimits);
    const int series1 = chart->addSeries(QStringLiteral("Series1"), Qt::red, &plotted.volts());
    chart->addSeries(QStringLiteral("Series3"), Qt::blue);
    return {chart, series1};
}

DesignedChart createChart2(QWidget* parent, const model::PlotModel& plotted) {
    auto* chart = createChart(parent, "Chart2", {8, 8, 513, 297}, QStringLiteral("Pengukuran Dalam Derajat"),
                              chart2ValueLimits);
    const int series2 = chart->addSeries(QStringLiteral("Series2"), Qt::red, &plotted.degrees());
    chart->addSeries(QStringLiteral("Series4"), Qt::green);
    return {chart, series2};
}
