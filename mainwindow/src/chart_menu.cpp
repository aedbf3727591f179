// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart_menu.h"

#include <algorithm>
#include <array>
#include <exception>
#include <new>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include "chart/measurement_chart.h"
#include "error_report.h"
#include "export/chart_image.h"
#include "export/csv_export.h"
#include "export_progress.h"
#include "membaca/failure.h"
#include "reference_files.h"
#include "sample_rate_dialog.h"
#include "save_dialog.h"
#include "statistics_dialog.h"
#include "time_axis_command.h"

namespace {

// Builds the charts' context menu and runs its commands. The event filter tells a right click from
// a right drag and passes the chart and the sample under the mouse to open(), which stores them,
// refreshes what depends on the cursors and references, and pops the menu up. A command chosen
// later goes through the wrapper made in addCommand(), which hands it the stored chart and sends
// exceptions to the error reports. The commands read the plotted curves, cursors and references
// when they run, so what was added since the menu opened counts too.
ChartPicture asShown(chart::MeasurementChart& chart) { return {&chart, chart.size()}; }

// The busy cursor over the application while the object lives.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so a copy would restore twice what was set once.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

// The model, separators, cursors and reference files are kept by reference and must outlive the
// menu. Commands appear in the order they are added here.
ChartMenu::ChartMenu(QWidget* window, ErrorReports& reports, const model::PlotModel& plotted,
                     std::array<chart::MeasurementChart*, 2> charts,
                     const chart::NumberSeparators& separators, std::function<QString()> sampleName,
                     chart::ChartCursors& cursors, ReferenceFiles& referenceFiles)
    : QObject(window),
      window_(window),
      reports_(reports),
      plotted_(plotted),
      separators_(separators),
      sampleName_(std::move(sampleName)),
      menu_(new QMenu(window)),
      cursors_(cursors),
      referenceFiles_(referenceFiles) {
    menu_->setObjectName(QStringLiteral("ChartMenu"));
    addCommand(QStringLiteral("Restore scales"),
               [](chart::MeasurementChart& chart) { chart.restoreScales(); });
    addCommand(QStringLiteral("Copy image"), [](chart::MeasurementChart& chart) {
        QApplication::clipboard()->setImage(chartImage(std::array{asShown(chart)}));
    });
    addCommand(QStringLiteral("Save image\u2026"),
               [this](chart::MeasurementChart& chart) { saveImage(chart); });
    // No range means every point; the visible export below passes the chart's range as it is when
    // the command runs.
    addCommand(QStringLiteral("Export data\u2026"),
               [this](chart::MeasurementChart&) { exportData(std::nullopt); });
    addCommand(QStringLiteral("Export visible data\u2026"),
               [this](chart::MeasurementChart& chart) { exportData(chart.visibleXRange()); });
    addCommand(QStringLiteral("Statistics\u2026"),
               [this](chart::MeasurementChart& chart) { showStatistics(chart); });
    addCursorCommands(charts);
    addReferenceCommands();
    for (chart::MeasurementChart* chart : charts)
        chart->installEventFilter(this);
}

void ChartMenu::addCommand(const QString& text, std::function<void(chart::MeasurementChart&)> command) {
    QAction* action = menu_->addAction(text);
    action->setObjectName(text);
    // The chart is looked up when the action fires, not when it is added, so one action serves
    // both charts. The guarded pointer is null if the chart was destroyed while the menu was up,
    // and the command is then dropped.
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
        if (!target_)
            return;
        // Qt does not support exceptions leaving a slot, so this is where a failure of a command
        // must stop. Commands can therefore simply throw.
        try {
            command(*target_);
        } catch (...) {
            reports_.show(std::current_exception());
        }
    });
}

void ChartMenu::addCursorCommands(std::array<chart::MeasurementChart*, 2> charts) {
    using Cursor = chart::ChartCursors::Cursor;
    menu_->addSeparator();
    for (const auto& [text, cursor] : {std::pair{QStringLiteral("Set cursor A here"), Cursor::A},
                                       std::pair{QStringLiteral("Set cursor B here"), Cursor::B}}) {
        addCommand(text, [this, cursor](chart::MeasurementChart&) {
            // Without a sample at the place of opening, the cursor stays where it was.
            if (sample_)
                cursors_.set(cursor, *sample_);
        });
    }
    addCommand(QStringLiteral("Clear cursors"), [this](chart::MeasurementChart&) { cursors_.clear(); });
    addCommand(QStringLiteral("Copy measurement"), [](chart::MeasurementChart& chart) {
        QApplication::clipboard()->setText(chart.measurementText());
    });
    addCommand(QStringLiteral("Export data between cursors\u2026"), [this](chart::MeasurementChart&) {
        // Cursor B may lie before A, while the export wants its limits in ascending order: A at 40
        // and B at 10 give 10 to 40. Without a measurement nothing is exported and no dialog
        // appears.
        const std::optional<model::CursorMeasurement> between = cursors_.measurement();
        if (between)
            exportData(model::Limits{std::min(between->a, between->b), std::max(between->a, between->b)});
    });
    // Takes the last three actions added so far: clearing, copying and exporting between cursors.
    // The count and this place go together: a command added just above, or moved, changes which
    // ones open() disables.
    needCursor_ = menu_->actions().mid(menu_->actions().size() - 3);
    addCommand(QStringLiteral("Sample rate\u2026"),
               [this](chart::MeasurementChart&) { askSampleRate(window_, cursors_, separators_.decimal); });
    menu_->addAction((new TimeAxisCommand(menu_, {charts.begin(), charts.end()}, cursors_))->action());
}

void ChartMenu::addReferenceCommands() {
    menu_->addSeparator();
    addCommand(QStringLiteral("Compare with file\u2026"),
               [this](chart::MeasurementChart&) { referenceFiles_.compareChosen(); });
    references_ = menu_->addMenu(QStringLiteral("References"));
    references_->setObjectName(QStringLiteral("References"));
    references_->menuAction()->setObjectName(QStringLiteral("References"));
}

// Runs at each opening, before the menu pops up, so that the submenu matches the references of
// that moment.
void ChartMenu::listReferences() {
    references_->clear();
    const model::References& references = referenceFiles_.references();
    references_->setEnabled(!references.empty());
    for (std::size_t i = 0; i < references.size(); ++i) {
        QMenu* reference = references_->addMenu(QString::fromStdString(references[i].name));
        QAction* remove = reference->addAction(QStringLiteral("Remove"));
        remove->setObjectName(QStringLiteral("Remove"));
        // The entry remembers its position in the list, not the reference itself. Positions shift
        // when an earlier one is removed, which is why the entries are not kept from one opening
        // to the next.
        connect(remove, &QAction::triggered, this, [this, i] { referenceFiles_.remove(i); });
    }
}

void ChartMenu::addWindowCommands(const QList<QAction*>& actions) {
    menu_->addSeparator();
    menu_->addActions(actions);
}

bool ChartMenu::eventFilter(QObject* watched, QEvent* event) {
    // A chart being built or destroyed is only a QWidget for its last events.
    auto* chart = qobject_cast<chart::MeasurementChart*>(watched);
    if (!chart)
        return false;
    // A chart on a page that takes no input answers nothing. Filters see a
    // disabled widget's events before it drops them.
    if (!chart->isEnabled()) {
        // Forgets a press made before the chart was disabled, so that its release cannot open the
        // menu once the chart is enabled again.
        rightPressedOn_ = nullptr;
        return event->type() == QEvent::ContextMenu;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            // The press is only noted and still reaches the chart, which may begin a drag with it.
            rightPressedOn_ = watched;
            rightPressedAt_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        }
        break;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release must belong to a right press on this same chart; one that began elsewhere
        // opens nothing.
        if (mouse->button() != Qt::RightButton || rightPressedOn_ != watched)
            break;
        rightPressedOn_ = nullptr;
        // Both points are in screen coordinates and the distance is the sum of both directions.
        // With a drag distance of 10, a move of 4 across and 3 down makes 7 and opens the menu; 6
        // and 5 make 11 and do not.
        const QPoint at = mouse->globalPosition().toPoint();
        // Moving less than a drag leaves a click, whatever the chart made of it.
        if ((at - rightPressedAt_).manhattanLength() < QApplication::startDragDistance())
            open(chart, at, chart->sampleAt(mouse->position().toPoint()));
        break;
    }
    case QEvent::ContextMenu: {
        // The mouse's comes with the press, before it is known whether the
        // press starts a drag: the release decides.
        const auto* request = static_cast<QContextMenuEvent*>(event);
        if (request->reason() != QContextMenuEvent::Mouse) {
            // From the keyboard there is no clicked point: the readout's sample is taken if there
            // is one, else the sample nearest to the middle of the visible range.
            const model::Limits view = chart->visibleXRange();
            const std::optional<double> readout = chart->readoutSample();
            open(
                chart, request->globalPos(),
                readout ? readout : model::nearestSample(plotted_.volts(), plotted_.degrees(), view.at(0.5)));
        }
        // Consumed for the mouse too, so that the request is not passed on and answered a second
        // time.
        return true;
    }
    default:
        break;
    }
    return false;
}

void ChartMenu::open(chart::MeasurementChart* chart, QPoint globalPosition, std::optional<double> sample) {
    // popup() returns at once and the command runs later, so the chart and sample must be stored
    // before it.
    target_ = chart;
    sample_ = sample;
    for (QAction* action : needCursor_)
        action->setEnabled(cursors_.anySet());
    listReferences();
    menu_->popup(globalPosition);
}

void ChartMenu::saveImage(chart::MeasurementChart& chart) {
    const std::optional<QString> path =
        chooseFileToSave(window_, QStringLiteral("Save image"), imageFileFilters(), sampleName_());
    if (!path)
        return;
    // Set only after the save dialog has closed. The destructor restores the cursor even when
    // writing throws.
    const BusyCursor busy;
    writeChartImage(*path, std::array{asShown(chart)});
}

void ChartMenu::exportData(std::optional<model::Limits> xRange) {
    const std::optional<QString> path = chooseFileToSave(window_, QStringLiteral("Export data"),
                                                         {QStringLiteral("CSV file (*.csv)")}, sampleName_());
    if (!path)
        return;
    ExportProgress progress(window_);
    // The callback's false, once the operator cancels, is what tells the writer to give up.
    writeCsv(
        *path, plotted_.volts(), plotted_.degrees(), xRange,
        [&progress](double share) { return progress.keepGoing(share); }, cursors_.rate(),
        &referenceFiles_.references());
}

void ChartMenu::showStatistics(chart::MeasurementChart& chart) {
    const model::Limits shown = chart.visibleXRange();
    const model::Curve& volts = plotted_.volts();
    const model::Curve& degrees = plotted_.degrees();
    // Empty when neither plotted curve has a sample in view; the first reference that has some
    // then supplies the range, and later ones widen it.
    std::optional<model::Limits> samples = model::samplesWithin(volts, degrees, shown);
    std::vector<StatisticsDialog::Reference> references;
    const model::References& compared = referenceFiles_.references();
    for (std::size_t i = 0; i < compared.size(); ++i) {
        const model::PlotModel& curves = compared[i].curves;
        references.push_back({QString::fromStdString(compared[i].name),
                              curves.volts().yStatisticsWithin(shown),
                              curves.degrees().yStatisticsWithin(shown)});
        if (const std::optional<model::Limits> own =
                model::samplesWithin(curves.volts(), curves.degrees(), shown))
            samples = samples ? model::widened(*samples, *own) : *own;
    }
    StatisticsDialog dialog(window_, samples, volts.yStatisticsWithin(shown),
                            degrees.yStatisticsWithin(shown), separators_, references);
    // Blocks until closed; the figures were taken before and do not follow playback.
    dialog.exec();
}
