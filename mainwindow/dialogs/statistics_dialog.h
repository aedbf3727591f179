// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include "chart/limits.h"
#include "chart/number_format.h"
#include "chart/y_statistics.h"

// "Statistics", named "StatisticsDialog": the points of both curves whose
// sample number lies in `samples` (both ends included): their count, minimum,
// maximum, mean and standard deviation, the voltage's and the degrees' side
// by side, in the charts' number format ("–" where there is no value). Each
// value is a label named after its curve and row ("VoltageMean",
// "DegreesCount", ...). "Close" closes it.
class StatisticsDialog : public QDialog {
public:
    StatisticsDialog(QWidget* window, chart::Limits samples, const chart::YStatistics& volts,
                     const chart::YStatistics& degrees, const chart::NumberSeparators& separators);
};
