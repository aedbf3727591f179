// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless_export.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>

#include <QFile>
#include <QWidget>

#include "chart/chart_cursors.h"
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
    chart::ChartCursors& cursors() { return *cursors_; }

private:
    // The charts' parent, never shown.
    std::unique_ptr<QWidget> form_ = formInDesignFont();
    chart::ChartsPlot plot_{createChart1(form_.get()), createChart2(form_.get())};
    chart::ChartCursors* cursors_ =
        new chart::ChartCursors(plot_.chartOf(measurement::PlotView::Series::Series1),
                                plot_.chartOf(measurement::PlotView::Series::Series2), form_.get());
};

// Throws UsageError unless every sample given lies within the samples of the
// curves; `options` names what was given them, as "--cursors takes".
void checkWithinSamples(const chart::ChartCursors& cursors, const char* options,
                        std::initializer_list<std::optional<TypedNumber>> samples) {
    std::optional<chart::Limits> all;
    for (const chart::PointStore* points : {&cursors.volts(), &cursors.degrees()}) {
        if (points->empty())
            continue;
        const chart::Limits own{points->x(0), points->x(points->size() - 1)};
        all = all ? chart::Limits{std::min(all->minimum, own.minimum), std::max(all->maximum, own.maximum)}
                  : own;
    }
    for (const std::optional<TypedNumber>& sample : samples) {
        if (sample && (!all || sample->value < all->minimum || sample->value > all->maximum))
            throw UsageError(
                (all ? QStringLiteral("%1 samples from %2 to %3, not %4.")
                           .arg(QLatin1String(options))
                           .arg(all->minimum)
                           .arg(all->maximum)
                           .arg(sample->typed)
                     : QStringLiteral("%1 samples, and FILE has none.").arg(QLatin1String(options)))
                    .toStdString());
    }
}

void write(const CommandLine& line, HeadlessCharts& charts) {
    const DesignedChart& volts = charts.plot().chartOf(measurement::PlotView::Series::Series1);
    const DesignedChart& degrees = charts.plot().chartOf(measurement::PlotView::Series::Series2);
    chart::ChartCursors& cursors = charts.cursors();
    cursors.setRate(line.rate);
    if (line.action == CommandLine::Action::ExportCsv) {
        std::optional<chart::Limits> samples;
        if (line.from || line.to) {
            checkWithinSamples(cursors, "--from and --to take", {line.from, line.to});
            constexpr double infinity = std::numeric_limits<double>::infinity();
            samples =
                chart::Limits{line.from ? line.from->value : -infinity, line.to ? line.to->value : infinity};
        }
        writeCsv(line.output, volts.chart->points(volts.series), degrees.chart->points(degrees.series),
                 samples, {}, line.rate);
        return;
    }
    if (line.cursors) {
        checkWithinSamples(cursors, "--cursors takes", {line.cursors->first, line.cursors->second});
        cursors.set(chart::ChartCursors::Cursor::A, line.cursors->first.value);
        cursors.set(chart::ChartCursors::Cursor::B, line.cursors->second.value);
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
    try {
        HeadlessCharts charts;
        measurement::MeasurementState state;
        measurement::loadWholeFile(state, QFile::encodeName(line.file).toStdString(),
                                   static_cast<char>(userSeparators().decimal.unicode()), charts.plot());
        write(line, charts);
        return 0;
    } catch (const UsageError& error) {
        std::fputs(qPrintable(usageErrorText(error)), stderr);
        return 2;
    } catch (...) {
        std::fprintf(stderr, "membaca: %s\n", measurement::reportText(std::current_exception()).c_str());
    }
    return 1;
}
