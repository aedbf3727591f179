// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <vector>

#include <QObject>

namespace chart {
class ChartCursors;
class MeasurementChart;
}  // namespace chart
class QAction;

// "Time axis" (checkable, named by its caption): the charts' sample axes
// labelled in time at the cursors' sample rate. Without a rate it is
// disabled and the axes show samples; checked, they follow the rate as it
// changes. It starts unchecked, and nothing keeps it.
class TimeAxisCommand : public QObject {
public:
    TimeAxisCommand(QObject* parent, std::vector<chart::MeasurementChart*> charts,
                    chart::ChartCursors& cursors);

    QAction* action() const { return action_; }

private:
    void apply();

    std::vector<chart::MeasurementChart*> charts_;
    chart::ChartCursors& cursors_;
    QAction* action_;
};
