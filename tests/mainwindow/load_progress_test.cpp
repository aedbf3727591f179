#include "mainwindow/load_progress.h"

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QProgressDialog* shownDialog(QWidget& window) {
    auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("LoadProgress"));
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

}  // namespace

TEST(LoadProgress, ShortLoadsShowNothing) {
    QWidget window;
    LoadProgress progress(&window);
    progress.restart();
    EXPECT_TRUE(progress.keepGoing(16384));
    EXPECT_EQ(shownDialog(window), nullptr);
}

TEST(LoadProgress, LongLoadCountsReadingsUntilCancelled) {
    QWidget window;
    window.show();
    LoadProgress progress(&window);
    progress.restart();
    QTest::qWait(350);
    EXPECT_TRUE(progress.keepGoing(1234567));
    QProgressDialog* dialog = shownDialog(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->labelText().startsWith("1")) << dialog->labelText().toStdString();
    EXPECT_TRUE(dialog->labelText().endsWith("567 readings")) << dialog->labelText().toStdString();

    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(progress.keepGoing(1250000));

    progress.finish();
    EXPECT_EQ(shownDialog(window), nullptr);
}
