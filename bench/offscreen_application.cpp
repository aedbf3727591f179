// SPDX-License-Identifier: GPL-3.0-or-later

#include "offscreen_application.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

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

void runEventsUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(100);
    loop.exec();
}
