// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_rate_dialog.h"

#include <charconv>
#include <limits>

#include <QInputDialog>

#include "typed_number.h"

// Offers the cursors' present rate as text to edit and hands the answer back to them, as a number,
// as no rate, or as NaN for text that typedNumber() refuses.
void askSampleRate(QWidget* window, chart::ChartCursors& cursors, QChar decimal) {
    QInputDialog dialog(window);
    dialog.setObjectName(QStringLiteral("SampleRateDialog"));
    dialog.setWindowTitle(QStringLiteral("Sample rate"));
    dialog.setLabelText(QStringLiteral("Readings a second (empty: not known):"));
    if (cursors.rate()) {
        char digits[32];
        // Without a precision to_chars writes the shortest digits that read back as the same
        // double, at most 24 characters, so an unchanged answer keeps the rate exactly.
        const auto end = std::to_chars(digits, digits + sizeof digits, *cursors.rate()).ptr;
        dialog.setTextValue(QString::fromLatin1(digits, end - digits).replace(u'.', decimal));
    }
    if (dialog.exec() != QDialog::Accepted)
        return;
    // typedNumber() refuses blanks, so they are cut off first; blanks alone count as empty.
    const QString text = dialog.textValue().trimmed();
    if (text.isEmpty()) {
        cursors.setRate(std::nullopt);
        return;
    }
    // What is not a number is refused as the rate's, with its message.
    cursors.setRate(typedNumber(text, decimal).value_or(std::numeric_limits<double>::quiet_NaN()));
}
