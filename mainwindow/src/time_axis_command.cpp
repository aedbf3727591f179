// SPDX-License-Identifier: GPL-3.0-or-later

#include "time_axis_command.h"

#include <optional>
#include <utility>

#include <QAction>

#include "chart/chart_cursors.h"
#include "chart/measurement_chart.h"

// Labels every chart's sample axis in time while the checkable action is on and the cursors have a
// rate. The toggle and the cursors' change both lead to apply(), which reads both states afresh,
// so neither signal has to carry a value.
TimeAxisCommand::TimeAxisCommand(QObject* parent, std::vector<chart::MeasurementChart*> charts,
                                 chart::ChartCursors& cursors)
    : QObject(parent),
      charts_(std::move(charts)),
      cursors_(cursors),
      action_(new QAction(QStringLiteral("Time axis"), this)) {
    action_->setObjectName(action_->text());
    action_->setCheckable(true);
    connect(action_, &QAction::toggled, this, &TimeAxisCommand::apply);
    // The cursors tell of a new rate.
    connect(&cursors_, &chart::ChartCursors::changed, this, &TimeAxisCommand::apply);
    apply();
}

void TimeAxisCommand::apply() {
    // Disabling leaves the check mark, so a rate that returns is applied without another click.
    action_->setEnabled(cursors_.rate().has_value());
    const std::optional<double> rate = action_->isChecked() ? cursors_.rate() : std::nullopt;
    for (chart::MeasurementChart* chart : charts_)
        chart->setTimeAxis(rate);
}
