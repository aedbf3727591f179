// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow/tform1.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QUrl>

#include "byte_text_edit.h"
#include "chart/chart_cursors.h"
#include "chart/chart_design.h"
#include "chart/file_names.h"
#include "chart/measurement_chart.h"
#include "chart/regional_settings.h"
#include "chart_menu.h"
#include "device_recording.h"
#include "error_report.h"
#include "file_follower.h"
#include "form_view.h"
#include "load_progress.h"
#include "measurement/following.h"
#include "measurement/operations.h"
#include "membaca/failure.h"
#include "news_during_load.h"
#include "open_dialog.h"
#include "page_button.h"
#include "playback_timer.h"
#include "program_icon.h"
#include "reference_files.h"
#include "window_alarms.h"

namespace {

// Creates a child of `parent` with its object name at its designed place.
template <class Widget, class... Arguments>
Widget* place(QWidget* parent, const char* name, QRect geometry, Arguments&&... arguments) {
    auto* widget = new Widget(std::forward<Arguments>(arguments)..., parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

QWidget* addPage(QTabWidget* pages, const char* name, const QString& caption) {
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, caption);
    return page;
}

// A label keeps its designed place but takes the size of its text, so a
// fallback font wider than the designed one does not clip it.
QLabel* placeLabel(QWidget* parent, const char* name, QPoint position, const QString& caption) {
    auto* label = place<QLabel>(parent, name, QRect(position, QSize()), caption);
    label->adjustSize();
    return label;
}

}  // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      reports_(std::make_unique<ErrorReports>()),
      news_(std::make_unique<NewsDuringLoad>([this] { return loadProgress_ != nullptr; },
                                             [this](NewsDuringLoad::News news, const QString& file) {
                                                 switch (news) {
                                                 case NewsDuringLoad::News::RecordingStarted:
                                                     return loadRecording(file);
                                                 case NewsDuringLoad::News::FileChanged:
                                                     return readFollowedFile();
                                                 case NewsDuringLoad::News::RecordingEnded:
                                                     return endFollowedRecording(file);
                                                 }
                                             })),
      OpenDialog1_(std::make_unique<OpenDialog>(this)) {
    buildDesign();
    addCommands();
    bindEvents();
    readNumberSeparators();
    ownView_ = std::make_unique<FormView>(*this);
    run(measurement::FormCreate);
}

// The charts draw the model: they go before it does.
TForm1::~TForm1() { delete PageControl1_; }

void TForm1::buildDesign() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Program membaca"));
    setWindowIcon(programIcon());
    setFont(designFont());
    setFixedSize(537, 347);
    move(194, 109);

    PageControl1_ = place<QTabWidget>(this, "PageControl1", {0, 0, 535, 345});
    PageControl1_->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { width: 176px; }"));
    TabSheet1_ = addPage(PageControl1_, "TabSheet1", QStringLiteral("Setting"));
    TabSheet2_ = addPage(PageControl1_, "TabSheet2", QStringLiteral("Voltage"));
    TabSheet3_ = addPage(PageControl1_, "TabSheet3", QStringLiteral("Degree"));

    GroupBox1_ = place<QGroupBox>(TabSheet1_, "GroupBox1", {0, 16, 185, 297}, QStringLiteral("Device"));
    Button1_ = place<PageButton>(GroupBox1_, "Button1", {8, 264, 75, 25}, QStringLiteral("Load"));
    Label1_ = placeLabel(GroupBox1_, "Label1", {8, 24}, QStringLiteral("Lowest point"));
    Label2_ = placeLabel(GroupBox1_, "Label2", {8, 72}, QStringLiteral("Range"));
    Edit1_ = place<ByteTextEdit>(GroupBox1_, "Edit1", {8, 40, 65, 21});
    Edit2_ = place<ByteTextEdit>(GroupBox1_, "Edit2", {8, 88, 65, 21});

    const DesignedChart chart1 = createChart1(TabSheet2_, plotted_);
    Chart1_ = chart1.chart;
    Series1_ = chart1.series;

    Timer1_ = new PlaybackTimer(this);

    Button2_ = place<PageButton>(TabSheet2_, "Button2", {0, 264, 75, 25}, QStringLiteral("Simulasi"));
    Button3_ = place<PageButton>(TabSheet2_, "Button3", {216, 264, 75, 25}, QStringLiteral("Stop"));
    Button4_ = place<PageButton>(TabSheet2_, "Button4", {448, 264, 75, 25}, QStringLiteral("Reset"));

    const DesignedChart chart2 = createChart2(TabSheet3_, plotted_);
    Chart2_ = chart2.chart;
    Series2_ = chart2.series;
    // Either chart's readout gives a sample's voltage and its degrees, and
    // those of the files compared with.
    referenceFiles_ =
        new ReferenceFiles(this, *reports_, {Chart1_, Series1_}, {Chart2_, Series2_}, separators_);
    cursors_ = new chart::ChartCursors(plotted_, {Chart1_, Series1_}, {Chart2_, Series2_},
                                       &referenceFiles_->references(), this);

    CheckBox1_ =
        place<QCheckBox>(GroupBox1_, "CheckBox1", {8, 120, 97, 17}, QStringLiteral("don't simulate"));
    // Wide enough for its caption in a fallback font wider than the designed one.
    CheckBox1_->resize(std::max(97, CheckBox1_->sizeHint().width()), 17);

    // Assistive tools name each control by its caption, an edit box by its
    // label, a chart by its title.
    for (int page = 0; page < PageControl1_->count(); ++page)
        PageControl1_->widget(page)->setAccessibleName(PageControl1_->tabText(page));
    GroupBox1_->setAccessibleName(GroupBox1_->title());
    Edit1_->setAccessibleName(Label1_->text());
    Edit2_->setAccessibleName(Label2_->text());
    Chart1_->setAccessibleDescription(QStringLiteral("The voltage of every sample by its number"));
    Chart2_->setAccessibleDescription(QStringLiteral("The degrees of every sample by its number"));
    CheckBox1_->setAccessibleName(CheckBox1_->text());
    for (QPushButton* button : {Button1_, Button2_, Button3_, Button4_}) {
        button->setAccessibleName(button->text());
        // Return presses the focused button, as it does in a dialog.
        button->setAutoDefault(true);
    }

    // A file dropped anywhere on the window is loaded; the edit boxes would
    // take its name as typed text.
    setAcceptDrops(true);
    Edit1_->setAcceptDrops(false);
    Edit2_->setAcceptDrops(false);

    setTabOrder(Button1_, Edit1_);
    setTabOrder(Edit1_, Edit2_);
    setTabOrder(Edit2_, CheckBox1_);
    setTabOrder(Button2_, Button3_);
    setTabOrder(Button3_, Button4_);
    PageControl1_->tabBar()->setFocus();
}

void TForm1::addCommands() {
    FollowFile_ = new QAction(QStringLiteral("Follow file"), this);
    FollowFile_->setObjectName(FollowFile_->text());
    FollowFile_->setCheckable(true);
    FollowFile_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    Reload_ = new QAction(QStringLiteral("Reload"), this);
    Reload_->setObjectName(Reload_->text());
    Reload_->setShortcut(QKeySequence(Qt::Key_F5));
    // Added to the window, so that their shortcuts work on every page.
    addAction(FollowFile_);
    addAction(Reload_);
    // Keys of the window's own buttons and close box, on every page.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this), &QShortcut::activated, this,
            &TForm1::load);
    for (const QKeyCombination key : {Qt::CTRL | Qt::Key_Q, Qt::CTRL | Qt::Key_W})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, &QWidget::close);
    auto* chartMenu = new ChartMenu(
        this, *reports_, plotted_, {Chart1_, Chart2_}, separators_, [this] { return sampleName_; }, *cursors_,
        *referenceFiles_);
    follower_ = new FileFollower(this);
    alarms_ = new WindowAlarms(this, plotted_.degrees(), Chart2_, *cursors_, separators_);
    addRecording();
    chartMenu->addWindowCommands({FollowFile_, Reload_, recording_->recordAction(), recording_->stopAction(),
                                  recording_->windowAction()});
    chartMenu->addWindowCommands({alarms_->alarmAction(), alarms_->alarmsAction()});
}

// The recording's file is followed as "Follow file" follows.
void TForm1::addRecording() {
    using News = NewsDuringLoad::News;
    recording_ =
        new DeviceRecording(this, *reports_, separators_,
                            {[this] { run(measurement::RecordingStarted); },
                             [this](const QString& file) { news_->arrive(News::RecordingStarted, file); },
                             [this](const QString&) { news_->arrive(News::FileChanged); },
                             [this](const QString& file) { news_->arrive(News::RecordingEnded, file); }},
                            Chart1_);
    for (chart::MeasurementChart* chart : {Chart1_, Chart2_})
        chart->setReadoutNote([this] { return recording_->statusLine(); });
    recording_->addWindowSection([this] { return alarms_->recordingSection(); });
}

void TForm1::recordOnStart(const device::RecordingRequest& request) { recording_->start(request); }

void TForm1::compareOnStart(const QStringList& files) {
    for (const QString& file : files)
        referenceFiles_->compareWith(file);
}

void TForm1::bindEvents() {
    using Operation = void (*)(measurement::MeasurementState&, measurement::MainView&);
    const std::pair<QPushButton*, Operation> clicks[] = {
        {Button2_, measurement::Button2Click},
        {Button3_, measurement::Button3Click},
        {Button4_, measurement::Button4Click},
    };
    for (const auto& [button, operation] : clicks)
        connect(button, &QPushButton::clicked, this, [this, operation] { run(operation); });
    connect(Button1_, &QPushButton::clicked, this, &TForm1::load);
    connect(Reload_, &QAction::triggered, this, [this] { runWithProgress(measurement::ReloadClick); });
    connect(FollowFile_, &QAction::toggled, this, &TForm1::followOpenFile);
    connect(follower_, &FileFollower::changed, this,
            [this] { news_->arrive(NewsDuringLoad::News::FileChanged); });
    // Only the user toggles the box (a click, Space, an assistive tool's toggle
    // action); the program never sets it.
    connect(CheckBox1_, &QCheckBox::toggled, this, [this] { run(measurement::CheckBox1Click); });
    // Redraws run from the event loop, which no failure may leave.
    for (chart::MeasurementChart* chart : {Chart1_, Chart2_})
        connect(chart, &chart::MeasurementChart::outOfMemory, this,
                [this] { reports_->showAfterTick(std::make_exception_ptr(std::bad_alloc())); });
    connect(Timer1_, &PlaybackTimer::tick, this, [this] {
        const QScopedValueRollback following(followedNews_, measurement::followingActs(state_, view()));
        run(measurement::Timer1Timer, Report::afterTick);
    });
}

void TForm1::setSampleRate(std::optional<double> readingsASecond) { cursors_->setRate(readingsASecond); }

void TForm1::setAlarmLimits(std::optional<model::AlarmLimits> limits) { alarms_->setLimits(limits); }

void TForm1::load() { runWithProgress(measurement::Button1Click); }

void TForm1::loadGiven(const QString& file) {
    runWithProgress(
        [name = coreFileName(file)](measurement::MeasurementState& state, measurement::MainView& view) {
            measurement::LoadFile(state, view, name);
        });
}

void TForm1::openOnStart(const QString& file, bool follow) {
    CheckBox1_->setChecked(true);
    FollowFile_->setChecked(follow);
    loadGiven(file);
    // A file that could not be loaded is not followed: checked, the command
    // would promise what nothing does.
    if (!state_.FileOpen)
        FollowFile_->setChecked(false);
}

template <class Operation>
void TForm1::run(const Operation& operation, Report report) {
    try {
        operation(state_, view());
    } catch (...) {
        if (report == Report::atOnce)
            reports_->show(std::current_exception());
        else
            reports_->showAfterTick(std::current_exception());
    }
    alarms_->look(followedNews_);
    // Remembered past the file's closing, when playback ends or "Reset" runs.
    if (state_.FileOpen)
        sampleName_ = QFileInfo(fromCoreFileName(state_.DataFile.name())).completeBaseName();
    followOpenFile();
}

// The progress is gone before a failure is reported.
template <class Operation>
void TForm1::runWithProgress(const Operation& operation) {
    run([this, &operation](measurement::MeasurementState& state, measurement::MainView& view) {
        LoadProgress progress(this);
        const QScopedValueRollback current(loadProgress_, &progress);
        operation(state, view);
    });
    news_->loadDone();
}

// What a recording or a followed file brings may set off alarms; what a
// followed file held before is only listed.
void TForm1::loadRecording(const QString& file) {
    const QScopedValueRollback following(followedNews_, true);
    openOnStart(file, true);
}

void TForm1::readFollowedFile() {
    const QScopedValueRollback following(followedNews_, true);
    run(
        [this](measurement::MeasurementState& state, measurement::MainView& view) {
            // A device may bring thousands of lines a look.
            const chart::MeasurementChart::ScalesMovedOnce voltage(*Chart1_);
            const chart::MeasurementChart::ScalesMovedOnce degrees(*Chart2_);
            measurement::FollowedFileChanged(state, view);
        },
        Report::afterTick);
}

// Following ends only if the recording's file is still the one open.
void TForm1::endFollowedRecording(const QString& file) {
    if (state_.FileOpen && state_.DataFile.name() == coreFileName(file)) {
        const QScopedValueRollback following(followedNews_, true);
        run(measurement::FollowedFileEnded);
    }
}

// Every operation may open, close or end following a file, so the watch is
// brought up to date after each.
void TForm1::followOpenFile() {
    if (measurement::followingActs(state_, view()))
        follower_->follow(fromCoreFileName(state_.DataFile.name()));
    else
        follower_->stop();
}

namespace {

// The one local file a drag carries, if that is all it carries.
std::optional<QString> droppedFile(const QMimeData* data) {
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls[0].isLocalFile())
        return std::nullopt;
    return urls[0].toLocalFile();
}

}  // namespace

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData()))
        event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = droppedFile(event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    // Loaded once the drop has completed: the drag's source waits for it, and
    // a Load may bring up its progress or a report.
    QMetaObject::invokeMethod(
        this, [this, file = *file] { loadGiven(file); }, Qt::QueuedConnection);
}

void TForm1::closeEvent(QCloseEvent* event) {
    recording_->stop();
    run(measurement::FormClose);
    // The program ends with this window: no tick or change may read the file
    // just closed.
    Timer1_->stop();
    follower_->stop();
    event->accept();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange)
        readNumberSeparators();
    QWidget::changeEvent(event);
}

void TForm1::readNumberSeparators() {
    separators_ = userSeparators();
    Chart1_->setNumberSeparators(separators_);
    Chart2_->setNumberSeparators(separators_);
}

measurement::MainView& TForm1::view() const {
    return standIn_ ? *standIn_ : static_cast<measurement::MainView&>(*ownView_);
}

void TForm1::actOn(std::unique_ptr<measurement::MainView> standIn) { standIn_ = std::move(standIn); }
