// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <QWidget>

#include "chart/number_format.h"
#include "device/recording_request.h"
#include "measurement/main_view.h"
#include "measurement/measurement_state.h"

namespace chart {
class MeasurementChart;
}  // namespace chart
class ByteTextEdit;
class DeviceRecording;
class ErrorReports;
class FileFollower;
class LoadProgress;
class OpenDialog;
class PlaybackTimer;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;

// The program's one window ("Form1"): builds the design, runs FormCreate once it
// is built, and binds each event to its operation. A failing operation is shown
// in the error report; ticks go on behind it, and those that fail while a report
// is up are not reported.
// Owns the program's one MeasurementState. "Follow file" (Ctrl+F, checkable)
// and "Reload" (F5) are commands of the whole window; on every page Ctrl+O
// does what "Load" does, and Ctrl+Q and Ctrl+W close the window as its close
// box does.
class TForm1 : public QWidget, public measurement::MainView {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // As if the operator checked "don't simulate" (its toggle runs as the
    // operator's does), then "Follow file" when `follow`, and then chose
    // `file` in "Load". "Follow file" ends unchecked when the Load leaves no
    // file open (the file not found, its header refused).
    void openOnStart(const QString& file, bool follow = false);
    // As "Record from device…" with `request` asked for in its dialog.
    void recordOnStart(const device::RecordingRequest& request);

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
    void clearPointsFrom(Series series, double x) override;
    void setAxisMaximum(double value) override;
    void setAxisMinimum(double value) override;
    void appendTabulatedPoints(Series series, double firstX, const measurement::LowByteTable& yOfLowByte,
                               measurement::LowByteRun lowBytes) override;
    bool keepPlotting(const PlotProgress& progress) override;
    bool isFollowChecked() const override;
    void uncheckFollow() override;

    // The window's commands, for menus to offer.
    QAction* followFileAction() const { return FollowFile_; }
    QAction* reloadAction() const { return Reload_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // One local file dropped on the window is loaded as if chosen in "Load";
    // anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildDesign();
    void addCommands();
    void addRecording();
    void bindEvents();
    void readNumberSeparators();
    // Runs `operation`; its failure, if any, goes to `report`.
    enum class Report { atOnce, afterTick };
    template <class Operation>
    void run(const Operation& operation, Report report = Report::atOnce);
    // `operation`, a Load or a Reload, with its progress shown from the
    // moment the file is known to its end.
    template <class Operation>
    void runWithProgress(const Operation& operation);
    // Button1Click, its progress shown from the choice of a file to its end.
    void load();
    // Button1Click with `file` as the chosen one, the dialog not shown.
    void loadGiven(const QString& file);
    // Watches the open file while it is followed in "don't simulate".
    void followOpenFile();
    ByteTextEdit* edit(EditBox box) const;
    // The chart that shows Series1 or Series2, and that series' index on it.
    std::pair<chart::MeasurementChart*, int> chartOf(Series series) const;

    measurement::MeasurementState state_;
    chart::NumberSeparators separators_;
    std::unique_ptr<ErrorReports> reports_;
    LoadProgress* loadProgress_ = nullptr;  // while a Load runs
    std::optional<QString> givenFile_;      // what the next chooseFile() returns
    QString sampleName_;                    // the last file held open, without folder and extension
    FileFollower* follower_;
    DeviceRecording* recording_;
    QAction* FollowFile_;
    QAction* Reload_;

    QTabWidget* PageControl1_;
    QWidget* TabSheet1_;
    QWidget* TabSheet2_;
    QWidget* TabSheet3_;
    QGroupBox* GroupBox1_;
    QPushButton* Button1_;
    QLabel* Label1_;
    QLabel* Label2_;
    ByteTextEdit* Edit1_;
    ByteTextEdit* Edit2_;
    chart::MeasurementChart* Chart1_;
    int Series1_;
    PlaybackTimer* Timer1_;
    QPushButton* Button2_;
    QPushButton* Button3_;
    QPushButton* Button4_;
    chart::MeasurementChart* Chart2_;
    int Series2_;
    std::unique_ptr<OpenDialog> OpenDialog1_;
    QCheckBox* CheckBox1_;
};
