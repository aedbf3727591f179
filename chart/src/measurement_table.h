// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <vector>

#include <QString>
#include <QStringList>

#include "chart/chart_cursors.h"
#include "chart/number_format.h"

namespace chart {

// The measurement box's rows, the first a header naming the columns: the
// row's name, "sample", "s" (only with a rate), "V" and "°C". Then a row for
// A and for B, as set, with the cursor's sample, time and the Y of each
// curve there; with both, "B − A" (the differences), "per sample" and, with
// a rate, "per second" (the slopes); for each reference the cursors know of,
// at each cursor set, "NAME at A" with its Y there and "NAME − curve at A"
// with their differences from the curves' (NAME cut to 12 characters); and
// with both cursors the statistics of the points from A to B on each curve:
// "count", "minimum", "maximum", "mean" and "deviation". A cell with no
// number is empty. Only the header without a cursor.
struct MeasurementTable {
    std::vector<QStringList> rows;
    // The first of the statistics' rows, whose sample and time are empty;
    // rows.size() without them.
    std::size_t statistics = 0;
};

// How the numbers are written: for the eye as formatFigure() does, or for
// other programs (a spreadsheet) as formatExact() does with the decimal
// separator alone.
enum class TableNumbers { shown, exact };

MeasurementTable measurementTable(const ChartCursors& cursors, const NumberSeparators& separators,
                                  TableNumbers numbers);

// The rows as tab-separated lines, each ended by a line feed.
QString tabSeparated(const std::vector<QStringList>& rows);

}  // namespace chart
