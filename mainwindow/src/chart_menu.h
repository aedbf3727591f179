// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>

#include "chart/chart_cursors.h"
#include "chart/chart_scales.h"
#include "chart/number_format.h"
#include "model/plot_model.h"

class ErrorReports;
class ReferenceFiles;
class QAction;
class QMenu;

// The charts' context menu, "ChartMenu": a right click on a chart that does
// not drag (a right drag pans), or the Menu key while a chart has the focus,
// opens it, unless the chart takes no input (its page disabled); its
// commands act on that chart. They are "Restore scales", "Copy
// image" (to the clipboard), "Save image…", "Export data…" (every point),
// "Export visible data…" (the points of the X range shown) and
// "Statistics…"; each action's object name is its text, as is the name
// assistive tools read.
// Images are of the chart as shown; the data and the statistics are of both
// curves, joined by sample number, over the X range of the chart the menu
// was opened on. Files are written only where the operator chose in the save
// dialog, which suggests the sample file's name with the format's extension.
// An image is written while the busy cursor shows; a long export of
// data shows its progress and can be cancelled, leaving no file, and the
// window keeps painting and playback goes on meanwhile (what playback adds
// during an export may be left out of it). A command's failure goes to the
// window's error report.
// Then the cursors' commands, at the sample the menu was opened at (the
// clicked one; for the Menu key the readout's, or the one nearest to the
// middle of the view): "Set cursor A here", "Set cursor B here", "Clear
// cursors", "Copy measurement" (the box as tab-separated text), "Export data
// between cursors…" (the points from A to B, as "Export data…" writes them),
// "Sample rate…" and "Time axis" (see TimeAxisCommand); those that need a
// cursor are disabled without one. Then "Compare with file…", and
// "References", which lists the files compared with, each with "Remove"
// (disabled without one); the data exported and the statistics include them.
class ChartMenu : public QObject {
public:
    // `window` holds the charts, which draw `plotted`, and parents the menu
    // and the dialogs; the separators are those the charts show, read when
    // the statistics show;
    // `sampleName` gives the name the save dialogs suggest, without its
    // extension (empty for none).
    ChartMenu(QWidget* window, ErrorReports& reports, const model::PlotModel& plotted,
              std::array<chart::MeasurementChart*, 2> charts, const chart::NumberSeparators& separators,
              std::function<QString()> sampleName, chart::ChartCursors& cursors,
              ReferenceFiles& referenceFiles);

    // Adds the window's own commands at the end, after a separator; they act
    // on the window, whichever chart the menu was opened on.
    void addWindowCommands(const QList<QAction*>& actions);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds a command at the end of the menu; `command` gets the chart the
    // menu was opened on.
    void addCommand(const QString& text, std::function<void(chart::MeasurementChart&)> command);
    void open(chart::MeasurementChart* chart, QPoint globalPosition, std::optional<double> sample);
    // The cursors' commands, and the time axis of both charts.
    void addCursorCommands(std::array<chart::MeasurementChart*, 2> charts);
    void addReferenceCommands();
    // The references' submenu as they are now.
    void listReferences();
    void saveImage(chart::MeasurementChart& chart);
    void exportData(std::optional<model::Limits> xRange);
    void showStatistics(chart::MeasurementChart& chart);

    QWidget* window_;
    ErrorReports& reports_;
    const model::PlotModel& plotted_;
    const chart::NumberSeparators& separators_;
    std::function<QString()> sampleName_;
    QMenu* menu_;
    chart::ChartCursors& cursors_;
    ReferenceFiles& referenceFiles_;
    QMenu* references_ = nullptr;
    QPointer<chart::MeasurementChart> target_;
    std::optional<double> sample_;  // where the menu was opened
    QList<QAction*> needCursor_;
    QPointer<QObject> rightPressedOn_;
    QPoint rightPressedAt_;
};
