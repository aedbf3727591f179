#pragma once

#include <optional>
#include <string>

#include <QElapsedTimer>
#include <QWidget>

#include "mainwindow/load_progress.h"
#include "mainwindow/open_dialog.h"
#include "mainwindow/regional_settings.h"
#include "measurement/main_view.h"
#include "measurement/measurement_state.h"

namespace chart {
class MeasurementChart;
}  // namespace chart
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

// The program's one window ("Form1"): builds the design, runs FormCreate once it
// is built, and binds each event to its operation. A failing operation is shown
// in the error report; ticks go on behind it, and those that fail while a report
// is up are not reported.
// Owns the program's one MeasurementState.
class TForm1 : public QWidget, public measurement::MainView {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    using QWidget::setEnabled;

    const std::string& editText(EditBox box) const override;
    void setEditText(EditBox box, std::string text) override;
    bool isChecked() const override;
    void setEnabled(Control control, bool enabled) override;
    void setTimerRunning(bool running) override;
    bool isTimerRunning() const override;
    void selectTab(int index) override;
    std::optional<std::string> chooseFile() override;
    void terminate() override;
    char decimalSeparator() const override;
    void appendPoint(Series series, double x, double y) override;
    void clearPoints(Series series) override;
    void setAxisMaximum(double value) override;
    void setAxisMinimum(double value) override;
    void appendTabulatedPoints(Series series, double firstX, const measurement::LowByteTable& yOfLowByte,
                               measurement::LowByteRun lowBytes) override;
    bool keepPlotting(const PlotProgress& progress) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    using Operation = void (*)(measurement::MeasurementState&, measurement::MainView&);

    void buildDesign();
    void bindEvents();
    void readNumberSeparators();
    // Runs the operation and reports its failure, if any.
    void run(Operation operation, bool tick = false);
    void report(const std::string& message, bool tick);
    void deliverDueTicks();
    QLineEdit* edit(EditBox box) const;
    // The chart that shows Series1 or Series2, and that series' index on it.
    std::pair<chart::MeasurementChart*, int> chartOf(Series series) const;

    measurement::MeasurementState state_;
    chart::NumberSeparators separators_;
    int openReports_ = 0;  // shown or about to be
    LoadProgress loadProgress_{this};
    struct EditContent {
        std::string whole;  // the text last written by the operations
        QString shown;      // what the box showed of it
    };
    mutable EditContent editContents_[2];  // brought up to date with what the user typed when read
    QElapsedTimer playbackClock_;          // since Timer1 last started
    qint64 ticksDelivered_ = 0;

    QTabWidget* PageControl1_;
    QWidget* TabSheet1_;
    QWidget* TabSheet2_;
    QWidget* TabSheet3_;
    QGroupBox* GroupBox1_;
    QPushButton* Button1_;
    QLabel* Label1_;
    QLabel* Label2_;
    QLineEdit* Edit1_;
    QLineEdit* Edit2_;
    chart::MeasurementChart* Chart1_;
    int Series1_;
    QTimer* Timer1_;
    QPushButton* Button2_;
    QPushButton* Button3_;
    QPushButton* Button4_;
    chart::MeasurementChart* Chart2_;
    int Series2_;
    OpenDialog OpenDialog1_{this};
    QCheckBox* CheckBox1_;
};
