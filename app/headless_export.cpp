// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless_export.h"

#include <array>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>

#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "chart/chart_cursors.h"
#include "chart/chart_design.h"
#include "chart/chart_references.h"
#include "chart/chart_scales.h"
#include "chart/charts_plot.h"
#include "chart/file_names.h"
#include "chart/measurement_chart.h"
#include "chart/regional_settings.h"
#include "export/alarm_csv.h"
#include "export/chart_image.h"
#include "export/csv_export.h"
#include "measurement/headless_load.h"
#include "measurement/report_text.h"
#include "model/alarm.h"
#include "model/cursor_measurement.h"
#include "model/plot_model.h"
#include "model/references.h"

namespace {

// Plotting into the model alone, for a CSV: Chart1's value axis is kept as
// its limits and rules, so that a Load refused there is refused here too.
class ModelPlot : public measurement::PlotViewOver {
public:
    explicit ModelPlot(model::PlotModel& plotted) : PlotViewOver(plotted) {}

    // Nothing is drawn: the value goes through the scale's own rules, and what that refuses ends
    // the load.
    void setAxisMaximum(double value) override { valueAxis_.setValueMaximum(value); }
    void setAxisMinimum(double value) override { valueAxis_.setValueMinimum(value); }

private:
    // Starts from the same limits as Chart1, so the CSV and the alarms accept the same files as
    // the image.
    chart::ChartScales valueAxis_{chart1ValueLimits};
};

// The window's two charts over the model and the references, without the
// window, in its font.
class HeadlessCharts {
public:
    // Both objects are kept by reference and must outlive the charts. The members below are built
    // before this body runs.
    HeadlessCharts(model::PlotModel& plotted, const model::References& references)
        : plotted_(plotted), references_(references) {
        // Set on the parent once the charts exist; Qt passes a widget's font down to its children.
        form_->setFont(designFont());
    }

    chart::ChartsPlot& plot() { return plot_; }
    chart::ChartCursors& cursors() { return *cursors_; }
    const DesignedChart& volts() const { return volts_; }
    const DesignedChart& degrees() const { return degrees_; }

private:
    model::PlotModel& plotted_;
    const model::References& references_;
    // The charts' parent, never shown.
    std::unique_ptr<QWidget> form_ = std::make_unique<QWidget>();
    // Members are built in the order declared: the charts need form_, and plot_ and cursors_ need
    // both charts. Reordering these lines would hand out objects not yet built.
    DesignedChart volts_ = createChart1(form_.get(), plotted_);
    DesignedChart degrees_ = createChart2(form_.get(), plotted_);
    chart::ChartsPlot plot_{plotted_, volts_, degrees_};
    chart::ChartCursors* cursors_ =
        new chart::ChartCursors(plotted_, volts_, degrees_, &references_, form_.get());
};

// Throws UsageError unless every sample given lies within the samples of the
// curves; `options` names what was given them, as "--cursors takes".
void checkWithinSamples(const model::PlotModel& plotted, const char* options,
                        std::initializer_list<std::optional<TypedNumber>> samples) {
    // Empty when the curves hold no samples. Every given sample is then refused, with a message of
    // its own since there is no range to quote.
    const std::optional<model::Limits> all = model::samplesWithin(plotted.volts(), plotted.degrees());
    for (const std::optional<TypedNumber>& sample : samples) {
        // Samples not given are skipped, and both ends of the range count as inside: with samples
        // 0 to 99, 99 passes and 99.5 does not.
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

// Sample files are read with the user's decimal sign, unlike numbers on the command line, which
// take a point.
char decimalSeparator() { return static_cast<char>(userSeparators().decimal.unicode()); }

// The measurement state lasts for this one load; what remains is what `plot` put into the model. A
// failure leaves as an exception for runHeadlessExport.
void load(const CommandLine& line, measurement::PlotView& plot) {
    measurement::MeasurementState state;
    measurement::loadWholeFile(state, coreFileName(line.file), decimalSeparator(), plot);
}

// Adds the files in the order typed, labelled by name without the folder: "data/run2.txt" appears
// as "run2.txt".
void compare(const CommandLine& line, model::References& references) {
    for (const QString& file : line.compare)
        references.add(coreFileName(file), QFileInfo(file).fileName().toStdString(), decimalSeparator());
}

void writeCsvOf(const CommandLine& line, const model::PlotModel& plotted,
                const model::References& references) {
    // Left empty when neither end was given, which asks for no restriction.
    std::optional<model::Limits> samples;
    if (line.from || line.to) {
        // Comes before writeCsv, so a range outside the file is refused before any output is
        // begun.
        checkWithinSamples(plotted, "--from and --to take", {line.from, line.to});
        constexpr double infinity = std::numeric_limits<double>::infinity();
        // An end not given becomes infinite: --from 10 alone selects from 10 to infinity.
        samples =
            model::Limits{line.from ? line.from->value : -infinity, line.to ? line.to->value : infinity};
    }
    writeCsv(line.output, plotted.volts(), plotted.degrees(), samples, {}, line.rate, &references);
}

// `alarms` is drawn by the charts: it outlives them.
void writeImageOf(const CommandLine& line, const model::PlotModel& plotted,
                  const model::References& references, HeadlessCharts& charts,
                  std::optional<model::AlarmWatch>& alarms) {
    chart::showReferences(charts.volts(), charts.degrees(), references);
    chart::ChartCursors& cursors = charts.cursors();
    cursors.setRate(line.rate);
    if (line.cursors) {
        // Parsing could compare A with B but not with the file, whose samples are known just now,
        // after the load.
        checkWithinSamples(plotted, "--cursors takes", {line.cursors->first, line.cursors->second});
        cursors.set(chart::ChartCursors::Cursor::A, line.cursors->first.value);
        cursors.set(chart::ChartCursors::Cursor::B, line.cursors->second.value);
    }
    if (line.timeAxis)
        for (const DesignedChart* chart : {&charts.volts(), &charts.degrees()})
            chart->chart->setTimeAxis(line.rate);
    if (line.alarms) {
        // Built in the caller's variable because the chart is given a pointer to it, and a local
        // one would be gone when this function returns.
        alarms.emplace(*line.alarms);
        // The degrees are already loaded, so the watch takes them in at one go before the picture
        // is made.
        alarms->takeIn(plotted.degrees());
        charts.degrees().chart->setAlarms(&*alarms);
    }
    // Twice the charts' size in the window unless told.
    const std::array pictures{
        ChartPicture{charts.volts().chart, line.size.value_or(charts.volts().chart->size() * 2)},
        ChartPicture{charts.degrees().chart, line.size.value_or(charts.degrees().chart->size() * 2)},
    };
    writeChartImage(line.output, pictures);
}

}  // namespace

// Does the work of the three actions without a window and returns the exit code: 0 for success, 1
// for a failure, 2 for a wrong command line and 3 when --alarms found excursions. An action other
// than Alarms or ExportCsv is handled as an image, so the caller must not pass Window, Help or
// Version.
int runHeadlessExport(const CommandLine& line) {
    try {
        model::PlotModel plotted;
        model::References references;
        if (line.action == CommandLine::Action::Alarms) {
            ModelPlot plot(plotted);
            load(line, plot);
            const std::vector<model::Excursion> excursions =
                model::excursionsOf(plotted.degrees(), *line.alarms);
            writeAlarmsCsv(QStringLiteral("-"), excursions, line.rate);
            // The CSV is written even when there are no excursions; the exit code makes the
            // difference.
            return excursions.empty() ? 0 : 3;
        }
        if (line.action == CommandLine::Action::ExportCsv) {
            ModelPlot plot(plotted);
            load(line, plot);
            compare(line, references);
            writeCsvOf(line, plotted, references);
        } else {
            // Declared before the charts so that it is destroyed after them, as they hold a
            // pointer into it.
            std::optional<model::AlarmWatch> alarms;
            HeadlessCharts charts(plotted, references);
            // Loads through the charts' own plot, so the axes are set as well as the model filled.
            load(line, charts.plot());
            compare(line, references);
            writeImageOf(line, plotted, references, charts, alarms);
        }
        return 0;
    } catch (const UsageError& error) {
        // Reached by samples outside the file, which are found after parsing. This handler must
        // stand before the general one, which would otherwise report them with exit code 1.
        std::fputs(qPrintable(usageErrorText(error)), stderr);
        return 2;
    } catch (...) {
        // Control then falls through to the return of 1.
        std::fprintf(stderr, "membaca: %s\n", measurement::reportText(std::current_exception()).c_str());
    }
    return 1;
}
