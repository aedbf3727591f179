// SPDX-License-Identifier: GPL-3.0-or-later

#include "alarms_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "excursion_list.h"

// Puts an alarm's limits and the number of its excursions into words, and shows them above a list
// of the excursions. The constructor joins alarmText() and excursionCount() into one summary
// sentence, then passes the same excursions, rate and separators to an ExcursionList. This happens
// once, so the dialog shows the state at its creation.
QString alarmText(const model::AlarmLimits& limits, std::optional<double> rate,
                  const chart::NumberSeparators& separators) {
    QStringList beyond;
    if (limits.above)
        beyond << QStringLiteral("above %1 °C").arg(chart::formatFigure(*limits.above, separators));
    if (limits.below)
        beyond << QStringLiteral("below %1 °C").arg(chart::formatFigure(*limits.below, separators));
    // Joined before the capital is set, so that only the first word gets one. The test keeps
    // text[0] off an empty string when neither limit is set.
    QString text = beyond.join(QStringLiteral(" or "));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    // The wait is held in samples, so dividing by the rate gives seconds: 20 samples at 10 a
    // second add "(2 s)". A wait of 0 adds nothing.
    if (limits.after > 0) {
        text += QStringLiteral(" for %1 samples").arg(chart::formatFigure(limits.after, separators));
        if (rate)
            text += QStringLiteral(" (%1 s)").arg(chart::formatFigure(limits.after / *rate, separators));
    }
    return text;
}

QString excursionCount(std::size_t count, const chart::NumberSeparators& separators) {
    if (count == 0)
        return QStringLiteral("No excursions");
    return QStringLiteral("%1 %2").arg(
        chart::formatNumber(double(count), separators),
        count == 1 ? QStringLiteral("excursion") : QStringLiteral("excursions"));
}

AlarmsDialog::AlarmsDialog(QWidget* parent, const model::AlarmLimits& limits,
                           const std::vector<model::Excursion>& excursions, std::optional<double> rate,
                           const chart::NumberSeparators& separators)
    : QDialog(parent) {
    setObjectName(QStringLiteral("AlarmsDialog"));
    setWindowTitle(QStringLiteral("Alarms"));
    auto* layout = new QVBoxLayout(this);
    QString summary = alarmText(limits, rate, separators) + QStringLiteral(": ") +
                      excursionCount(excursions.size(), separators);
    // The count covers all excursions but the list is capped: 12000 excursions add that the first
    // 10000 are listed, exactly 10000 add nothing.
    if (excursions.size() > ExcursionList::most)
        summary += QStringLiteral(", the first %1 listed")
                       .arg(chart::formatNumber(double(ExcursionList::most), separators));
    auto* label = new QLabel(summary + QLatin1Char('.'), this);
    label->setObjectName(QStringLiteral("Summary"));
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    auto* list = new ExcursionList(this);
    list->setObjectName(QStringLiteral("Excursions"));
    list->setAccessibleName(QStringLiteral("Excursions"));
    list->showExcursions(excursions, rate, separators);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role in a button box, so it is rejected, not accepted, that ends the
    // dialog.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(460, 300);
}
