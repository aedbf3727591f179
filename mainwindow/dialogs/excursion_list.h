// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <vector>

#include <QTreeWidget>

#include "chart/number_format.h"
#include "model/alarm.h"

// The excursions of an alarm, a row each: "From" and "To" (samples),
// "Duration" (samples, and seconds at a rate) and "Extreme" (°C), the
// numbers in the charts' format. At most `most` rows; the rest are counted.
class ExcursionList : public QTreeWidget {
public:
    static constexpr std::size_t most = 10000;

    explicit ExcursionList(QWidget* parent = nullptr);

    // Shows `excursions`, rewriting only the rows that may have changed
    // since the last call: the last one shown, which may have grown, and
    // those after it; fewer than shown, or another rate, start the list anew.
    void showExcursions(const std::vector<model::Excursion>& excursions, std::optional<double> rate,
                        const chart::NumberSeparators& separators);

private:
    std::optional<double> rate_;  // of the rows shown
};

// "20 samples", with "(2 s)" at a rate.
QString durationOf(const model::Excursion& excursion, std::optional<double> rate,
                   const chart::NumberSeparators& separators);
