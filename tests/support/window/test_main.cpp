// SPDX-License-Identifier: GPL-3.0-or-later

// The window's, the charts' and the exports' tests run in one QApplication
// on the offscreen platform, with the program's font look-alikes.
#include <QApplication>

#include <gtest/gtest.h>

#include "chart/font_substitutes.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    installFontSubstitutes();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
