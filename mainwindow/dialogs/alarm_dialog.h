// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QDialog>

#include "model/alarm.h"

class QDialogButtonBox;
class QLabel;
class QLineEdit;

// "Alarm", named "AlarmDialog": the limits of an alarm on the degrees,
// "Above" and "Below" (°C, each optional) and "After" (seconds at a known
// rate, samples otherwise; empty is 0), shown as they are and read with the
// user's decimal separator ('.' is taken too). OK stays disabled while an
// answer is not a number, After is negative or Below is not under Above,
// and "Problem" says why. Both limits empty: no alarm.
class AlarmDialog : public QDialog {
public:
    AlarmDialog(QWidget* parent, const std::optional<model::AlarmLimits>& limits, std::optional<double> rate,
                QChar decimal);

    // The answer, with After in samples; nothing for no alarm. Valid once accepted.
    std::optional<model::AlarmLimits> limits() const { return limits_; }

private:
    void check();

    std::optional<double> rate_;
    QChar decimal_;
    QLineEdit* above_;
    QLineEdit* below_;
    QLineEdit* after_;
    QLabel* problem_;
    QDialogButtonBox* buttons_;
    std::optional<model::AlarmLimits> limits_;
};
