// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement_table.h"

#include <cmath>

namespace chart {

namespace {

// Turns the cursors' measurement into rows of text cells. measurementTable() hands numbers to a
// TableWriter, which formats them and keeps each row as wide as its header; tabSeparated() then
// joins finished rows into text. A number that does not exist travels as nullopt through
// difference() and per() and ends as an empty cell, so the callers need not test for it. The rate
// decides both the header's time column and the time cell of each row. The writer holds the
// separators by reference, so they must outlive it, and done() moves the rows out, so it comes
// last.
class TableWriter {
public:
    TableWriter(std::optional<double> rate, const NumberSeparators& separators, TableNumbers numbers)
        : rate_(rate), separators_(separators), numbers_(numbers) {
        QStringList header{QString(), QStringLiteral("sample")};
        if (rate_)
            header << QStringLiteral("s");
        rows_.push_back(header << QStringLiteral("V") << QStringLiteral("°C"));
    }

    // NaN counts as no number, like nullopt. The exact form gets the decimal separator only, since
    // grouping would break a number up for a program reading it.
    QString number(std::optional<double> value) const {
        if (!value || std::isnan(*value))
            return QString();
        return numbers_ == TableNumbers::exact ? formatExact(*value, separators_.decimal)
                                               : formatFigure(*value, separators_);
    }

    // A row of a sample (or a number of samples), its time, and the curves' values.
    void add(const QString& name, std::optional<double> sample, std::optional<double> volts,
             std::optional<double> degrees) {
        QStringList row{name, number(sample)};
        // The cell is added even without a sample, or the volts would slip into the time column.
        // Sample 500 at a rate of 250 gives 2 s.
        if (rate_)
            row << number(sample ? std::optional(*sample / *rate_) : std::nullopt);
        rows_.push_back(row << number(volts) << number(degrees));
    }

    std::optional<double> rate() const { return rate_; }
    std::size_t size() const { return rows_.size(); }
    // The table, its statistics from row `statistics` on.
    MeasurementTable done(std::size_t statistics) && { return {std::move(rows_), statistics}; }
    MeasurementTable done() && {
        // An index past the last row means that there are no statistics.
        const std::size_t end = rows_.size();
        return std::move(*this).done(end);
    }

private:
    std::optional<double> rate_;
    const NumberSeparators& separators_;
    TableNumbers numbers_;
    std::vector<QStringList> rows_;
};

std::optional<double> difference(std::optional<double> from, std::optional<double> to) {
    return from && to ? std::optional(*to - *from) : std::nullopt;
}

// A run of 0, both cursors on one sample, gives an empty cell instead of a division by zero. With
// B left of A, rise and run both change sign and the slope stays the same.
std::optional<double> per(std::optional<double> rise, double run) {
    return rise && run != 0 ? std::optional(*rise / run) : std::nullopt;
}

}  // namespace

MeasurementTable measurementTable(const ChartCursors& cursors, const NumberSeparators& separators,
                                  TableNumbers numbers) {
    TableWriter table(cursors.rate(), separators, numbers);
    const std::optional<model::CursorMeasurement> measured = cursors.measurement();
    if (!measured)
        return std::move(table).done();
    const model::CurveBetweenCursors& volts = measured->volts;
    const model::CurveBetweenCursors& degrees = measured->degrees;
    if (cursors.at(ChartCursors::Cursor::A))
        table.add(QStringLiteral("A"), measured->a, volts.atA, degrees.atA);
    if (cursors.at(ChartCursors::Cursor::B))
        table.add(QStringLiteral("B"), measured->b, volts.atB, degrees.atB);
    // From here on each row compares the two cursors or spans them, so one alone ends the table.
    if (!cursors.at(ChartCursors::Cursor::A) || !cursors.at(ChartCursors::Cursor::B))
        return std::move(table).done();

    const double samples = measured->b - measured->a;
    const std::optional<double> voltRise = difference(volts.atA, volts.atB);
    const std::optional<double> degreeRise = difference(degrees.atA, degrees.atB);
    table.add(QStringLiteral("B \u2212 A"), samples, voltRise, degreeRise);
    table.add(QStringLiteral("per sample"), std::nullopt, per(voltRise, samples), per(degreeRise, samples));
    if (table.rate()) {
        // With A at 100, B at 600 and a rate of 250, samples is 500 and seconds 2: a rise of 1 V
        // is 0.002 per sample and 0.5 per second.
        const double seconds = samples / *table.rate();
        table.add(QStringLiteral("per second"), std::nullopt, per(voltRise, seconds),
                  per(degreeRise, seconds));
    }
    // Taken before "count" is added, so it is that row's index: 6 with a rate, 5 without, the
    // header being row 0.
    const std::size_t statistics = table.size();
    const model::YStatistics& v = volts.between;
    const model::YStatistics& d = degrees.between;
    table.add(QStringLiteral("count"), std::nullopt, double(v.count), double(d.count));
    table.add(QStringLiteral("minimum"), std::nullopt, v.lowest, d.lowest);
    table.add(QStringLiteral("maximum"), std::nullopt, v.highest, d.highest);
    table.add(QStringLiteral("mean"), std::nullopt, v.mean, d.mean);
    table.add(QStringLiteral("deviation"), std::nullopt, v.deviation, d.deviation);
    return std::move(table).done(statistics);
}

// Cells go in unquoted, so they must hold no tab or line feed. An empty cell still gets its tab,
// which keeps the columns aligned.
QString tabSeparated(const std::vector<QStringList>& rows) {
    QString text;
    for (const QStringList& row : rows)
        text += row.join(u'\t') + u'\n';
    return text;
}

}  // namespace chart
