// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow/display_text.h"

QString displayText(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    QString text;
    if (size <= longestShownText) {
        text = QString::fromLatin1(bytes.data(), size);
    } else {
        const qsizetype half = (longestShownText - 1) / 2;
        text = QString::fromLatin1(bytes.data(), half) + QChar(0x2026) +
               QString::fromLatin1(bytes.data() + size - half, half);
    }
    // A NUL would end the text where the system draws it.
    return text.replace(QChar(0), QChar(0x2400));
}
