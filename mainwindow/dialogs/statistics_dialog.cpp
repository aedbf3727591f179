// SPDX-License-Identifier: GPL-3.0-or-later

#include "statistics_dialog.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString shown(double value, const chart::NumberSeparators& separators) {
    return std::isfinite(value) ? chart::formatNumber(value, separators) : QStringLiteral("\u2013");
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

StatisticsDialog::StatisticsDialog(QWidget* window, chart::Limits samples, const chart::YStatistics& volts,
                                   const chart::YStatistics& degrees,
                                   const chart::NumberSeparators& separators)
    : QDialog(window) {
    setObjectName(QStringLiteral("StatisticsDialog"));
    setWindowTitle(QStringLiteral("Statistics"));

    auto* table = new QGridLayout;
    table->setHorizontalSpacing(16);
    table->addWidget(new QLabel(QStringLiteral("Voltage (V)")), 0, 1, Qt::AlignRight);
    table->addWidget(new QLabel(QStringLiteral("Degrees (\u00b0)")), 0, 2, Qt::AlignRight);
    struct Row {
        const char* name;
        const char* caption;
        double (*value)(const chart::YStatistics&);
    };
    const Row rows[] = {
        {"Count", "Count", [](const chart::YStatistics& s) { return double(s.count); }},
        {"Minimum", "Minimum", [](const chart::YStatistics& s) { return s.lowest; }},
        {"Maximum", "Maximum", [](const chart::YStatistics& s) { return s.highest; }},
        {"Mean", "Mean", [](const chart::YStatistics& s) { return s.mean; }},
        {"Deviation", "Standard deviation", [](const chart::YStatistics& s) { return s.deviation; }},
    };
    int line = 1;
    for (const Row& row : rows) {
        table->addWidget(new QLabel(QLatin1String(row.caption)), line, 0);
        table->addWidget(valueLabel(QLatin1String("Voltage") + QLatin1String(row.name),
                                    shown(row.value(volts), separators)),
                         line, 1);
        table->addWidget(valueLabel(QLatin1String("Degrees") + QLatin1String(row.name),
                                    shown(row.value(degrees), separators)),
                         line, 2);
        ++line;
    }

    auto* range =
        new QLabel(QStringLiteral("Samples %1 to %2, as shown")
                       .arg(shown(samples.minimum, separators), shown(samples.maximum, separators)));
    range->setObjectName(QStringLiteral("Samples"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addLayout(table);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
