// SPDX-License-Identifier: GPL-3.0-or-later

#include "excursion_list.h"

#include <algorithm>

#include <QHeaderView>

namespace {

// Shows excursions as table rows and keeps repeated updates cheap while the list grows.
// showExcursions() leaves the rows before the last one shown untouched, unless a shorter list or
// another rate makes it start again. The enumerators serve directly as column numbers, so their
// order must match the header labels set in the constructor.
enum Column { from, to, duration, extreme };

}  // namespace

QString durationOf(const model::Excursion& excursion, std::optional<double> rate,
                   const chart::NumberSeparators& separators) {
    const double samples = excursion.samples();
    QString text =
        QStringLiteral("%1 %2").arg(chart::formatFigure(samples, separators),
                                    samples == 1 ? QStringLiteral("sample") : QStringLiteral("samples"));
    if (rate)
        text += QStringLiteral(" (%1 s)").arg(chart::formatFigure(samples / *rate, separators));
    return text;
}

ExcursionList::ExcursionList(QWidget* parent) : QTreeWidget(parent) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setHeaderLabels({QStringLiteral("From"), QStringLiteral("To"), QStringLiteral("Duration"),
                     QStringLiteral("Extreme")});
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

void ExcursionList::showExcursions(const std::vector<model::Excursion>& excursions,
                                   std::optional<double> rate, const chart::NumberSeparators& separators) {
    // Capped before the conversion, so the row count fits an int however many excursions there
    // are.
    const int shown = int(std::min(excursions.size(), most));
    // Another rate changes the seconds in each Duration, so no old row could stay.
    if (topLevelItemCount() > shown || rate != rate_)
        clear();
    rate_ = rate;
    // With 5 rows shown and 7 excursions, row 4 is rewritten and rows 5 and 6 are added; an empty
    // list starts at 0.
    for (int row = std::max(0, topLevelItemCount() - 1); row < shown; ++row) {
        // An item constructed with the tree as parent is appended to it, so the new item lands at
        // index `row`.
        QTreeWidgetItem* item = row < topLevelItemCount() ? topLevelItem(row) : new QTreeWidgetItem(this);
        const model::Excursion& excursion = excursions[std::size_t(row)];
        item->setText(from, chart::formatFigure(excursion.from, separators));
        item->setText(to, chart::formatFigure(excursion.to, separators));
        item->setText(duration, durationOf(excursion, rate, separators));
        item->setText(extreme,
                      QStringLiteral("%1 °C").arg(chart::formatFigure(excursion.extreme, separators)));
        for (const int column : {from, to, duration, extreme})
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
}
