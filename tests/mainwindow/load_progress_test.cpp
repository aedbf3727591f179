#include "mainwindow/load_progress.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

QProgressDialog* shownDialog(QWidget& window) {
    auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("LoadProgress"));
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

}  // namespace

TEST(LoadProgress, ShortLoadsShowNothing) {
    QWidget window;
    LoadProgress progress(&window);
    progress.start();
    EXPECT_TRUE(progress.keepGoing({16384, 65536, 1 << 20}));
    EXPECT_EQ(shownDialog(window), nullptr);
}

TEST(LoadProgress, LongLoadCountsReadingsUntilCancelled) {
    QWidget window;
    window.show();
    std::optional<LoadProgress> progress(std::in_place, &window);
    progress->start();
    QTest::qWait(350);
    EXPECT_TRUE(progress->keepGoing({1234567, 4938268, 10000000}));
    QProgressDialog* dialog = shownDialog(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->labelText().startsWith("1")) << dialog->labelText().toStdString();
    EXPECT_TRUE(dialog->labelText().endsWith("567 readings")) << dialog->labelText().toStdString();

    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(progress->keepGoing({1250000, 5000000, 10000000}));

    progress.reset();
    EXPECT_EQ(shownDialog(window), nullptr);
}
