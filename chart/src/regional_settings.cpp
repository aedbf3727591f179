// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/regional_settings.h"

#include <QLocale>

QChar singleByteDecimalSeparator(const QString& separator) {
    // Sample files are single-byte text, so a separator that needs more than
    // one byte could never match; such locales read with the point.
    if (separator.size() == 1 && separator.front().unicode() < 256)
        return separator.front();
    return QLatin1Char('.');
}

chart::NumberSeparators userSeparators() {
    const QLocale locale = QLocale::system();
    const QString group = locale.groupSeparator();
    // The thousands separator is only drawn, so any single character will do
    // (French uses a narrow no-break space).
    return {singleByteDecimalSeparator(locale.decimalPoint()),
            group.size() == 1 ? group.front() : QLatin1Char(',')};
}
