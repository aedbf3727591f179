// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/font_substitutes.h"

#include <QFont>
#include <QStringList>

void installFontSubstitutes() {
    // Liberation Sans and Arimo share Arial's metrics, the closest match for
    // the old dialog font; Comic Neue is drawn after Comic Sans. The first one
    // installed wins; DejaVu Sans is on nearly every system.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
         QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
}
