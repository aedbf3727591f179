// SPDX-License-Identifier: GPL-3.0-or-later

#include "load_progress.h"

#include <QApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Gives null both when there is no dialog and when there is one that is hidden, since to the user
// these are the same.
QProgressDialog* shownDialog(QWidget& window) {
    auto* dialog = window.findChild<QProgressDialog*>(QStringLiteral("LoadProgress"));
    return dialog && dialog->isVisible() ? dialog : nullptr;
}

}  // namespace

TEST(LoadProgress, ShortLoadsShowNothing) {
    QWidget window;
    LoadProgress progress(&window);
    // The three numbers are the readings so far, the bytes read and the size of the file. The load
    // has only just begun, so no dialog may come up, however much is left.
    EXPECT_TRUE(progress.keepGoing({16384, 65536, 1 << 20}));
    EXPECT_EQ(shownDialog(window), nullptr);
}

TEST(LoadProgress, LongLoadCountsReadingsUntilCancelled) {
    QWidget window;
    window.show();
    // Held in an optional so that the test can end the progress while its parent window lives on.
    std::optional<LoadProgress> progress(std::in_place, &window);
    EXPECT_TRUE(progress->keepGoing({16384, 65536, 10000000}));
    // The dialog depends on the time elapsed, so the test really waits; the next call to
    // keepGoing() then brings it up.
    QTest::qWait(350);
    EXPECT_TRUE(progress->keepGoing({1234567, 4938268, 10000000}));
    QProgressDialog* dialog = shownDialog(window);
    ASSERT_NE(dialog, nullptr);
    // Only the first and last digit groups are checked, as the separators between them depend on
    // the locale.
    EXPECT_TRUE(dialog->labelText().startsWith("1")) << dialog->labelText().toStdString();
    EXPECT_TRUE(dialog->labelText().endsWith("567 readings")) << dialog->labelText().toStdString();

    QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
    EXPECT_FALSE(progress->keepGoing({1250000, 5000000, 10000000}));

    // Destroying the progress must take its dialog down as well.
    progress.reset();
    EXPECT_EQ(shownDialog(window), nullptr);
}

namespace {

// A window and a Load whose dialog is up.
class LongLoad : public testing::Test {
protected:
    LongLoad() {
        window.show();
        // An ASSERT can't be used in a constructor, as it returns a value-less return; the tests
        // therefore check `dialog` for null themselves.
        EXPECT_TRUE(progress.keepGoing({0, 0, 1000}));
        QTest::qWait(350);
        EXPECT_TRUE(progress.keepGoing({1, 4, 1000}));
        dialog = shownDialog(window);
    }

    // Declared before `progress`, so it is built first and destroyed last: the progress always has
    // a living parent.
    QWidget window;
    LoadProgress progress{&window};
    QProgressDialog* dialog = nullptr;
};

TEST_F(LongLoad, BarShowsTheShareOfTheFileRead) {
    ASSERT_NE(dialog, nullptr);
    struct Case {
        measurement::PlotView::PlotProgress progress;
        // 0 stands for a bar without a share, which Qt shows as busy.
        int maximum;
        // The percentage is cut to a whole number: 4938268 of 10000000 bytes is 49.38, shown as
        // 49. Bytes beyond the size stay at 100.
        int value;
        QString label;
    };
    const Case cases[] = {
        {{0, 2, 1000}, 100, 0, "0 readings"},
        {{1234, 4938268, 10000000}, 100, 49, "1,234 readings"},
        {{2500000, 10000000, 10000000}, 100, 100, "2,500,000 readings"},
        {{2500001, 10000004, 10000000}, 100, 100, "2,500,001 readings"},  // the file grew
        {{7, 30, 0}, 0, 0, "7 readings"},  // a size the system does not tell: busy
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        EXPECT_TRUE(progress.keepGoing(c.progress));
        // It must be the same dialog and still visible. By default a QProgressDialog resets and
        // hides itself on reaching its maximum, which the cases at 100 would reveal.
        ASSERT_EQ(shownDialog(window), dialog);
        EXPECT_EQ(dialog->maximum(), c.maximum);
        if (c.maximum > 0) {
            EXPECT_EQ(dialog->value(), c.value);
        }
        EXPECT_EQ(dialog->labelText(), QLocale().toString(qulonglong(c.progress.readings)) + " readings");
    }
}

// A click on the window behind activates it; Escape still cancels.
TEST_F(LongLoad, KeepsTheKeyboardSoThatEscapeCancels) {
    ASSERT_NE(dialog, nullptr);
    // Takes the keyboard away from the dialog first; the following keepGoing() has to bring it
    // back.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }));
    EXPECT_TRUE(progress.keepGoing({2, 8, 1000}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->isActiveWindow(); }));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->window(), dialog);
    // The key goes to the widget that has the focus, as a real key press would, so this fails if
    // Escape only works elsewhere.
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_FALSE(progress.keepGoing({3, 12, 1000}));
}

}  // namespace
