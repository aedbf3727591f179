// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstdio>

#include <QApplication>

#include "mainwindow/font_substitutes.h"
#include "mainwindow/tform1.h"

namespace {

// Without a display Qt aborts with a long message; say it in one line instead.
// A platform named explicitly (offscreen, vnc...) is trusted.
bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fputs("membaca: no display available (set DISPLAY or run under xvfb-run)\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    installFontSubstitutes();
    TForm1 form;
    form.show();
    return application.exec();
}
