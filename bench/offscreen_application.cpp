#include "offscreen_application.h"

#include <QApplication>

void ensureOffscreenApplication() {
    static int argc = 1;
    static char name[] = "membaca_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
}
