// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QDialog>
#include <QString>

#include "chart/number_format.h"
#include "model/limits.h"
#include "model/y_statistics.h"

// "Statistics", named "StatisticsDialog": the points of both curves whose
// sample number lies in `samples` (the first and the last sample counted):
// their count, minimum, maximum, mean and standard deviation, the voltage's
// and the degrees' side by side, in the charts' number format, the values of
// a column with one number of decimals ("–" where there is no value). Each
// value is a label named after its curve and row ("VoltageMean",
// "DegreesCount", ...), the range a label named "Samples". Without
// `samples` (no point in the range) it says so instead, and shows no figures.
// "Copy" and Ctrl+C put text() on the clipboard; "Close" closes it.
class StatisticsDialog : public QDialog {
public:
    StatisticsDialog(QWidget* window, std::optional<model::Limits> samples, const model::YStatistics& volts,
                     const model::YStatistics& degrees, const chart::NumberSeparators& separators);

    // The figures as shown, tab-separated: a header row with the range and
    // each column's unit, then a row a figure; lines end with LF.
    QString text() const { return text_; }

private:
    QString text_;
};
