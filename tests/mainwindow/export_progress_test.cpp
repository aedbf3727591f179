// SPDX-License-Identifier: GPL-3.0-or-later

#include "export_progress.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

QProgressDialog* shownDialog(QWidget& window) {
    // A dialog that exists but is hidden counts as none, so a test can't pass merely because the
    // object was created.
    auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("ExportProgress"));
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

TEST(ExportProgress, ShortExportsShowNothing) {
    QWidget window;
    window.show();
    ExportProgress progress(&window);
    EXPECT_TRUE(progress.keepGoing(0.5));
    EXPECT_EQ(shownDialog(window), nullptr);
}

TEST(ExportProgress, LongExportShowsTheShareWrittenUntilCancelled) {
    QWidget window;
    window.show();
    // Held in an optional so that reset() can end the export while the window still lives and can
    // be searched.
    std::optional<ExportProgress> progress(std::in_place, &window);
    QTest::qWait(350);
    EXPECT_TRUE(progress->keepGoing(0.257));
    QProgressDialog* dialog = shownDialog(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    // The share is cut to a whole percentage, not rounded: 0.257 gives 25.
    EXPECT_EQ(dialog->value(), 25);
    // By default a QProgressDialog resets and hides itself on reaching its maximum, so a full
    // share is the case that could close it too early.
    EXPECT_TRUE(progress->keepGoing(1));
    EXPECT_EQ(dialog->value(), 100);
    EXPECT_TRUE(dialog->isVisible()) << "closed before the file was complete";

    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(progress->keepGoing(1));

    progress.reset();
    EXPECT_EQ(shownDialog(window), nullptr);
}

}  // namespace
