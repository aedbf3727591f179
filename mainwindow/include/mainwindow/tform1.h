// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <optional>

#include <QStringList>
#include <QWidget>

#include "chart/number_format.h"
#include "device/recording_request.h"
#include "measurement/main_view.h"
#include "measurement/measurement_state.h"
#include "model/alarm.h"
#include "model/plot_model.h"

namespace chart {
class ChartCursors;
class MeasurementChart;
}  // namespace chart
class ByteTextEdit;
class DeviceRecording;
class ErrorReports;
class FileFollower;
class LoadProgress;
class NewsDuringLoad;
class OpenDialog;
class PlaybackTimer;
class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class ReferenceFiles;
class WindowAlarms;

// The program's one window ("Form1"): builds the design, runs FormCreate once it
// is built, and binds each event to its operation, which acts on the window
// through view(). A failing operation is shown in the error report; ticks go
// on behind it, and those that fail while a report is up are not reported.
// Owns the program's one MeasurementState and the model of what is plotted,
// which its charts draw. "Follow file" (Ctrl+F, checkable)
// and "Reload" (F5) are commands of the whole window; on every page Ctrl+O
// does what "Load" does, and Ctrl+Q and Ctrl+W close the window as its close
// box does.
class TForm1 : public QWidget {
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
    // As "Compare with file…" with each of `files` chosen in its dialog.
    void compareOnStart(const QStringList& files);
    // The sample rate the charts' cursors, readout and exports tell time by
    // (see chart::ChartCursors::setRate()).
    void setSampleRate(std::optional<double> readingsASecond);
    // The alarm on the degrees, as if asked for in "Alarm…" (see WindowAlarms).
    void setAlarmLimits(std::optional<model::AlarmLimits> limits);

    // What the operations act on: the window's controls and charts, or what
    // stands in for them (see actOn).
    measurement::MainView& view() const;

    // The window's commands, for menus to offer.
    QAction* followFileAction() const { return FollowFile_; }
    QAction* reloadAction() const { return Reload_; }

protected:
    // From now on the operations act on `standIn`, which may pass their calls
    // on to the window's own view (view() before): for a test that answers
    // the dialog or watches the plotting.
    void actOn(std::unique_ptr<measurement::MainView> standIn);

    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    // One local file dropped on the window is loaded as if chosen in "Load";
    // anything else is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    class FormView;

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
    // Button1Click, its progress shown from its first readings to its end.
    void load();
    // LoadFile of `file`, the dialog not shown.
    void loadGiven(const QString& file);
    // Watches the open file while following acts on its changes.
    void followOpenFile();
    // A recording's file is ready to be loaded and followed, the followed
    // file grew, a recording's file ended: each acted on once no Load runs.
    void loadRecording(const QString& file);
    void readFollowedFile();
    void endFollowedRecording(const QString& file);

    measurement::MeasurementState state_;
    model::PlotModel plotted_;
    chart::NumberSeparators separators_;
    std::unique_ptr<ErrorReports> reports_;
    LoadProgress* loadProgress_ = nullptr;  // while a Load runs
    std::unique_ptr<NewsDuringLoad> news_;  // of a recording or the followed file
    QString sampleName_;                    // the last file held open, without folder and extension
    FileFollower* follower_;
    DeviceRecording* recording_;
    WindowAlarms* alarms_;
    bool followedNews_ = false;  // the operation running brings points read while following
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
    ReferenceFiles* referenceFiles_;  // drawn by the charts, so gone after them
    chart::ChartCursors* cursors_;
    std::unique_ptr<OpenDialog> OpenDialog1_;
    QCheckBox* CheckBox1_;

    std::unique_ptr<FormView> ownView_;
    std::unique_ptr<measurement::MainView> standIn_;
};
