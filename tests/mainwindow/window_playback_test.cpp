// SPDX-License-Identifier: GPL-3.0-or-later

#include <QMessageBox>
#include <QTabWidget>

#include "window_test.h"

namespace {

std::string lines(int count, const char* line) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string(line) + "\n";
    return text;
}

// A loaded file played with "Simulasi".
class WindowPlayback : public WindowTest {
protected:
    void play(std::string_view readings) {
        loadThroughDialog(writeFile("played.txt", "0\n5\n" + std::string(readings)));
        clickTab(1);
        click("Button2");
        ASSERT_TRUE(form->view().isTimerRunning());
    }

    // Whether playback plots at least `more` points within a few seconds.
    bool plotsMore(int more) {
        const int start = pointCount("Chart1");
        return spinUntil([&] { return pointCount("Chart1") >= start + more; });
    }
};

TEST_F(WindowPlayback, EachButtonAndTheCheckBoxReachTheirOperation) {
    play(lines(2000, "128"));
    EXPECT_FALSE(child("Button4")->isEnabled());
    ASSERT_TRUE(plotsMore(1));

    click("Button3");
    EXPECT_FALSE(form->view().isTimerRunning());
    EXPECT_TRUE(child("Button4")->isEnabled());

    click("Button4");
    EXPECT_EQ(pointCount("Chart1"), 0);

    clickTab(0);
    click("CheckBox1");
    for (const char* name : {"Button2", "Button3", "Button4"})
        EXPECT_FALSE(child(name)->isEnabled()) << name;
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowPlayback, TicksGoOnBehindTheFileDialog) {
    play(lines(2000, "128"));
    bool plotted = false;
    const auto seen = whenModal<QFileDialog>([&](QFileDialog* dialog) {
        plotted = plotsMore(20);
        dialog->reject();
    });
    click("Button1");
    ASSERT_TRUE(*seen);
    EXPECT_TRUE(plotted);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowPlayback, TicksGoOnBehindTheErrorReport) {
    setErrorPresenter({});  // the real message box
    play("bad\n" + lines(2000, "128"));
    bool plotted = false;
    QString text;
    const auto seen = whenModal<QMessageBox>([&](QMessageBox* box) {
        plotted = plotsMore(20);
        text = box->text();
        box->accept();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return *seen; }));
    EXPECT_TRUE(plotted);
    EXPECT_EQ(text, "'bad' is not a valid integer value.");
}

TEST_F(WindowPlayback, ManyBadLinesShowOneReportAtATime) {
    // The first report stays up until playback has gone through every bad
    // line and stopped at the end of the file.
    onReport = [this] { EXPECT_TRUE(spinUntil([this] { return !form->view().isTimerRunning(); })); };
    play(lines(300, "bad") + "128\n");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reports.empty() && !form->view().isTimerRunning(); }));
    QTest::qWait(50);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "'bad' is not a valid integer value.");
    EXPECT_EQ(pointCount("Chart1"), 1);
}

}  // namespace
