// SPDX-License-Identifier: GPL-3.0-or-later

#include "headless_export.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include <QFile>

#include "chart/chart_design.h"
#include "chart/measurement_chart.h"
#include "chart/regional_settings.h"
#include "export/chart_image.h"
#include "export/csv_export.h"
#include "measurement/main_view.h"
#include "measurement/operations.h"
#include "measurement/report_text.h"

namespace {

std::unique_ptr<QWidget> formInDesignFont() {
    auto form = std::make_unique<QWidget>();
    form->setFont(designFont());
    return form;
}

// The window's view without the window: the boxes' texts, the check box
// checked, no timer, pages or dialog, and the two charts, in the window's
// font.
class HeadlessView : public measurement::MainView {
public:
    explicit HeadlessView(std::string file) : file_(std::move(file)) {}

    const DesignedChart& chart(Series series) const { return series == Series::Series1 ? chart1_ : chart2_; }

    const std::string& editText(EditBox box) const override { return edits_[static_cast<int>(box)]; }
    void setEditText(EditBox box, std::string text) override {
        edits_[static_cast<int>(box)] = std::move(text);
    }
    bool isChecked() const override { return true; }
    void setEnabled(Control, bool) override {}
    void setTimerRunning(bool) override {}
    bool isTimerRunning() const override { return false; }
    void selectTab(int) override {}
    std::optional<std::string> chooseFile() override { return file_; }
    void terminate() override {}
    char decimalSeparator() const override { return decimal_; }
    void appendPoint(Series series, double x, double y) override {
        chart(series).chart->appendPoint(chart(series).series, x, y);
    }
    void clearPoints(Series series) override { chart(series).chart->clearPoints(chart(series).series); }
    void clearPointsFrom(Series series, double x) override {
        chart(series).chart->clearPointsFrom(chart(series).series, x);
    }
    void setAxisMaximum(double value) override { chart1_.chart->setValueMaximum(value); }
    void setAxisMinimum(double value) override { chart1_.chart->setValueMinimum(value); }
    void appendTabulatedPoints(Series series, double firstX, const measurement::LowByteTable& yOfLowByte,
                               measurement::LowByteRun lowBytes) override {
        chart(series).chart->appendTabulatedPoints(chart(series).series, firstX, yOfLowByte, lowBytes);
    }

private:
    std::string file_;
    std::array<std::string, 2> edits_;
    char decimal_ = static_cast<char>(userSeparators().decimal.unicode());
    // The charts' parent, never shown.
    std::unique_ptr<QWidget> form_ = formInDesignFont();
    DesignedChart chart1_ = createChart1(form_.get());
    DesignedChart chart2_ = createChart2(form_.get());
};

void load(measurement::MeasurementState& state, HeadlessView& view) {
    measurement::FormCreate(state, view);
    measurement::CheckBox1Click(state, view);
    measurement::Button1Click(state, view);
}

void write(const CommandLine& line, const HeadlessView& view) {
    const DesignedChart& volts = view.chart(measurement::MainView::Series::Series1);
    const DesignedChart& degrees = view.chart(measurement::MainView::Series::Series2);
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
        HeadlessView view(QFile::encodeName(line.file).toStdString());
        measurement::MeasurementState state;
        load(state, view);
        write(line, view);
        return 0;
    } catch (...) {
        std::fprintf(stderr, "membaca: %s\n", measurement::reportText(std::current_exception()).c_str());
    }
    return 1;
}
