// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_test.h"

namespace {

// Closes the window from within the application's event loop; returns whether
// the loop then ended (within a few seconds) and the program with it.
bool closingEndsTheProgram(QWidget* window) {
    bool timedOut = false;
    QTimer::singleShot(0, window, &QWidget::close);
    // Gone with this call, so that it cannot fire into a later test.
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    timeout.start(5000);
    QApplication::exec();
    return !timedOut;
}

class WindowClose : public WindowTest {};

TEST_F(WindowClose, ClosingWithNoFileOpenEndsTheProgram) {
    EXPECT_TRUE(closingEndsTheProgram(form.get()));
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowClose, ClosingWhilePlayingClosesTheFileAndTerminates) {
    loadThroughDialog(writeFile("played.txt", "0\n5\n128\n128\n128\n"));
    clickTab(1);
    click("Button2");
    ASSERT_TRUE(form->view().isTimerRunning());

    // Only the termination that FormClose requests can end the loop now.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool ended = closingEndsTheProgram(form.get());
    QApplication::setQuitOnLastWindowClosed(true);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(form->view().isTimerRunning());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
