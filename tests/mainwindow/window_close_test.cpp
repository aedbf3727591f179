// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_test.h"

namespace {

// Checks that closing the main window ends the program, both when idle and in the middle of
// playback, and that neither case raises an error report.
class WindowClose : public WindowTest {};

TEST_F(WindowClose, ClosingWithNoFileOpenEndsTheProgram) {
    EXPECT_TRUE(endsTheProgram(form.get(), [this] { form->close(); }));
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowClose, ClosingWhilePlayingClosesTheFileAndTerminates) {
    loadThroughDialog(writeFile("played.txt", "0\n5\n128\n128\n128\n"));
    clickTab(1);
    click("Button2");
    ASSERT_TRUE(form->view().isTimerRunning());

    // Only the termination that FormClose requests can end the loop now.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool ended = endsTheProgram(form.get(), [this] { form->close(); });
    // The setting belongs to the whole application, so it is put back before later tests run.
    QApplication::setQuitOnLastWindowClosed(true);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(form->view().isTimerRunning());
    EXPECT_TRUE(reports.empty());
}

}  // namespace
