// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_rate_dialog.h"

#include <charconv>
#include <limits>
#include <string>

#include <QInputDialog>

void askSampleRate(QWidget* window, chart::ChartCursors& cursors, QChar decimal) {
    QInputDialog dialog(window);
    dialog.setObjectName(QStringLiteral("SampleRateDialog"));
    dialog.setWindowTitle(QStringLiteral("Sample rate"));
    dialog.setLabelText(QStringLiteral("Readings a second (empty: not known):"));
    if (cursors.rate()) {
        // The shortest digits that read back as the same double, so OK on an unchanged answer
        // keeps the rate exactly. They always use '.', whatever the locale; hence the replacement.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, *cursors.rate()).ptr;
        dialog.setTextValue(QString::fromLatin1(digits, end - digits).replace(u'.', decimal));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Back to the '.' that std::from_chars() expects, without the surrounding blanks it would not
    // skip.
    const std::string text = dialog.textValue().trimmed().replace(decimal, u'.').toStdString();
    if (text.empty()) {
        cursors.setRate(std::nullopt);
        return;
    }
    double rate = std::numeric_limits<double>::quiet_NaN();
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rate);
    // The number must take up the whole answer: "50 Hz" parses as 50, but stops before the blank
    // and is refused.
    if (error != std::errc() || end != text.data() + text.size())
        rate = std::numeric_limits<double>::quiet_NaN();  // refused below, with the rate's message
    cursors.setRate(rate);
}
