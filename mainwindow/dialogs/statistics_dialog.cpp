// SPDX-License-Identifier: GPL-3.0-or-later

#include "statistics_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Lays out the statistics of two curves side by side and gathers the text for the clipboard from
// the same strings, so a copy matches what is shown. columnTexts() turns a curve's four values
// into texts with equal decimals, and the constructor sets the count above them. text_ grows in a
// fixed order: the range, the column captions, then the rows collected while the grid was filled.
constexpr int valueRows = 4;  // minimum, maximum, mean, deviation

// `name` begins the object names of the column's labels and `caption` is its heading. `statistics`
// points at an argument of the constructor, so a Column must not outlive that call.
struct Column {
    const char* name;
    QString caption;
    const model::YStatistics* statistics;
};

// The values' texts in the number format, padded with zeros to the most
// decimals any of them has, so that the column's digits line up.
std::array<QString, valueRows> columnTexts(const model::YStatistics& s,
                                           const chart::NumberSeparators& separators) {
    // The order must match the entries of names and captions after "Count", because the
    // constructor picks values by row alone.
    const std::array values{s.lowest, s.highest, s.mean, s.deviation};
    std::array<QString, valueRows> texts;
    qsizetype decimals = 0;
    for (int i = 0; i < valueRows; ++i) {
        // NaN and infinities become a dash and have no say in the number of decimals.
        if (!std::isfinite(values[i])) {
            texts[i] = QStringLiteral("\u2013");
            continue;
        }
        texts[i] = chart::formatNumber(values[i], separators);
        const qsizetype point = texts[i].indexOf(separators.decimal);
        if (point >= 0)
            decimals = std::max(decimals, texts[i].size() - point - 1);
    }
    // A second pass is needed because the most decimals are known only after the first. The texts
    // "1.5", "2.25" and "3" give 2 decimals and become "1.50", "2.25" and "3.00".
    for (int i = 0; i < valueRows; ++i) {
        // With no decimals in the column nothing is added, otherwise "3" would end in a bare
        // separator.
        if (!std::isfinite(values[i]) || decimals == 0)
            continue;
        const qsizetype point = texts[i].indexOf(separators.decimal);
        if (point < 0)
            texts[i] += separators.decimal;
        // `point` is from before the separator was added, so -1 means no decimals yet and the full
        // number of zeros follows.
        const qsizetype has = point < 0 ? 0 : texts[i].size() - point - 1;
        texts[i] += QString(decimals - has, u'0');
    }
    return texts;
}

QLabel* valueLabel(const QString& name, const QString& text) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    label->setAccessibleName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

StatisticsDialog::StatisticsDialog(QWidget* window, std::optional<model::Limits> samples,
                                   const model::YStatistics& volts, const model::YStatistics& degrees,
                                   const chart::NumberSeparators& separators)
    : QDialog(window) {
    setObjectName(QStringLiteral("StatisticsDialog"));
    setWindowTitle(QStringLiteral("Statistics"));

    auto* range = new QLabel(samples ? QStringLiteral("Samples %1 to %2, as shown")
                                           .arg(chart::formatNumber(samples->minimum, separators),
                                                chart::formatNumber(samples->maximum, separators))
                                     : QStringLiteral("No samples in the range shown."));
    range->setObjectName(QStringLiteral("Samples"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    // The range is the first cell of the copied header row, above the row captions. Without
    // samples it is the whole text but for the final line feed.
    text_ = range->text();

    if (samples) {
        const Column columns[] = {{"Voltage", QStringLiteral("Voltage (V)"), &volts},
                                  {"Degrees", QStringLiteral("Degrees (\u00b0C)"), &degrees}};
        const char* const names[] = {"Count", "Minimum", "Maximum", "Mean", "Deviation"};
        const char* const captions[] = {"Count", "Minimum", "Maximum", "Mean", "Standard deviation"};
        // One list for each row: its caption first, then a figure from each column in turn, to be
        // joined with tabs once both columns are done.
        QStringList lines[5];
        auto* table = new QGridLayout;
        table->setHorizontalSpacing(16);
        for (int row = 0; row < 5; ++row) {
            // Grid row 0 holds the column headings and grid column 0 the captions, hence row + 1
            // here and `place` starting at 1.
            table->addWidget(new QLabel(QLatin1String(captions[row])), row + 1, 0);
            lines[row] << QLatin1String(captions[row]);
        }
        int place = 1;
        for (const Column& column : columns) {
            table->addWidget(new QLabel(column.caption), 0, place, Qt::AlignRight);
            text_ += QLatin1Char('\t') + column.caption;
            const std::array values = columnTexts(*column.statistics, separators);
            for (int row = 0; row < 5; ++row) {
                // The count is formatted apart from the values, so it gets no padding zeros. Rows
                // 1 to 4 take values 0 to 3.
                const QString shown = row == 0
                                          ? chart::formatNumber(double(column.statistics->count), separators)
                                          : values[row - 1];
                // The object name joins curve and row, "Voltage" and "Deviation" giving
                // "VoltageDeviation", so rewording a caption leaves it unchanged.
                table->addWidget(valueLabel(QLatin1String(column.name) + QLatin1String(names[row]), shown),
                                 row + 1, place);
                lines[row] << shown;
            }
            ++place;
        }
        layout->addLayout(table);
        for (const QStringList& line : lines)
            text_ += QLatin1Char('\n') + line.join(QLatin1Char('\t'));
    }
    text_ += QLatin1Char('\n');

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* copy = buttons->addButton(QStringLiteral("Copy"), QDialogButtonBox::ActionRole);
    copy->setObjectName(QStringLiteral("Copy"));
    const auto copyText = [this] { QApplication::clipboard()->setText(text_); };
    connect(copy, &QPushButton::clicked, this, copyText);
    connect(new QShortcut(QKeySequence::Copy, this), &QShortcut::activated, this, copyText);
    // The Close button has the reject role, so pressing it emits rejected().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Holds the dialog at the size its contents ask for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
