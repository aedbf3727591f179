// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <vector>

#include <QDialog>

#include "chart/number_format.h"
#include "model/alarm.h"

// "Alarms", named "AlarmsDialog": the alarm's limits and its excursions so
// far ("Summary", which counts them) and their list ("Excursions", see
// ExcursionList), with "Close".
class AlarmsDialog : public QDialog {
public:
    AlarmsDialog(QWidget* parent, const model::AlarmLimits& limits,
                 const std::vector<model::Excursion>& excursions, std::optional<double> rate,
                 const chart::NumberSeparators& separators);
};

// "Above 30 °C or below -10 °C for 20 samples (2 s)", in the charts' format.
QString alarmText(const model::AlarmLimits& limits, std::optional<double> rate,
                  const chart::NumberSeparators& separators);
// "No excursions", "1 excursion", "12 excursions".
QString excursionCount(std::size_t count, const chart::NumberSeparators& separators);
