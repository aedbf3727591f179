// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFontInfo>

#include "window_test.h"

namespace {

// Checks that the fonts asked for by the window and the chart title resolve to families resembling
// the designed ones.
class WindowFonts : public WindowTest {};

// Guards the look-alikes against Qt's general fallback; they come with the
// packages tools/install-deps installs.
TEST_F(WindowFonts, DesignedWindowsFontsAreDrawnWithTheirLookAlikes) {
    struct Case {
        const char* what;
        QFont font;
        QStringList lookAlikes;
    };
    auto* chart = child<chart::MeasurementChart>("Chart1");
    auto* title = qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0));
    ASSERT_NE(title, nullptr);
    const Case cases[] = {
        {"window", form->font(), {"Microsoft Sans Serif", "Arial", "Liberation Sans", "Arimo"}},
        {"chart title", title->font(), {"Comic Neue"}},
    };
    // QFontInfo names the family really used, while QFont only repeats the one requested;
    // comparing the latter would pass even when the font is not installed.
    for (const Case& c : cases)
        EXPECT_TRUE(c.lookAlikes.contains(QFontInfo(c.font).family()))
            << c.what << ": " << QFontInfo(c.font).family().toStdString();
}

}  // namespace
