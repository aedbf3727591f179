// SPDX-License-Identifier: GPL-3.0-or-later

#include "offscreen_application.h"

#include <QApplication>

void ensureOffscreenApplication() {
    static int argc = 1;
    static char name[] = "membaca_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: at exit Qt's own statics (the input devices a mouse
    // event registered) may already be gone, and tearing down after them crashes.
    new QApplication(argc, argv);
}
