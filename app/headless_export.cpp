// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless_export.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <memory>

#include <QFile>
#include <QWidget>

#include "chart/chart_design.h"
#include "chart/charts_plot.h"
#include "chart/measurement_chart.h"
#include "chart/regional_settings.h"
#include "export/chart_image.h"
#include "export/csv_export.h"
#include "measurement/headless_load.h"
#include "measurement/report_text.h"

namespace {

std::unique_ptr<QWidget> formInDesignFont() {
    auto form = std::make_unique<QWidget>();
    form->setFont(designFont());
    return form;
}

// The window's two charts without the window, in its font.
class HeadlessCharts {
public:
    chart::ChartsPlot& plot() { return plot_; }

private:
    // The charts' parent, never shown.
    std::unique_ptr<QWidget> form_ = formInDesignFont();
    chart::ChartsPlot plot_{createChart1(form_.get()), createChart2(form_.get())};
};

void write(const CommandLine& line, const chart::ChartsPlot& plot) {
    const DesignedChart& volts = plot.chartOf(measurement::PlotView::Series::Series1);
    const DesignedChart& degrees = plot.chartOf(measurement::PlotView::Series::Series2);
    if (line.action == CommandLine::Action::ExportCsv) {
        writeCsv(line.output, volts.chart->points(volts.series), degrees.chart->points(degrees.series));
        return;
    }
    // Twice the charts' size in the window unless told.
    const std::array pictures{
        ChartPicture{volts.chart, line.size.value_or(volts.chart->size() * 2)},
        ChartPicture{degrees.chart, line.size.value_or(degrees.chart->size() * 2)},
    };
    writeChartImage(line.output, pictures);
}

}  // namespace

int runHeadlessExport(const CommandLine& line) {
    // A reader that goes away part-way (a pipe closed early) is a failure to
    // report with its reason, not a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        HeadlessCharts charts;
        measurement::MeasurementState state;
        measurement::loadWholeFile(state, QFile::encodeName(line.file).toStdString(),
                                   static_cast<char>(userSeparators().decimal.unicode()), charts.plot());
        write(line, charts.plot());
        return 0;
    } catch (...) {
        std::fprintf(stderr, "membaca: %s\n", measurement::reportText(std::current_exception()).c_str());
    }
    return 1;
}
