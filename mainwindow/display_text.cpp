#include "mainwindow/display_text.h"

QString displayText(std::string_view bytes) {
    const auto size = static_cast<qsizetype>(bytes.size());
    if (size <= longestShownText)
        return QString::fromLatin1(bytes.data(), size);
    const qsizetype half = (longestShownText - 1) / 2;
    return QString::fromLatin1(bytes.data(), half) + QChar(0x2026) +
           QString::fromLatin1(bytes.data() + size - half, half);
}
