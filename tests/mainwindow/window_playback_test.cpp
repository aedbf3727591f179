// SPDX-License-Identifier: GPL-3.0-or-later

#include <QMessageBox>
#include <QTabWidget>

#include "sample_text.h"
#include "window_test.h"

namespace {

// A loaded file played with "Simulasi".
class WindowPlayback : public WindowTest {
protected:
    // Leaves CheckBox1 alone, so the readings wait for the timer that Button2 starts. A failed
    // ASSERT here ends only this helper, not the calling test.
    void play(const SampleText& file) {
        loadThroughDialog(file.writeTo(folder, "played.txt"));
        clickTab(1);
        click("Button2");
        ASSERT_TRUE(form->view().isTimerRunning());
    }

    // Whether playback plots at least `more` points within a few seconds.
    bool plotsMore(int more) {
        // Counted from the call on, so points plotted earlier do not help.
        const int start = pointCount("Chart1");
        return spinUntil([&] { return pointCount("Chart1") >= start + more; });
    }
};

TEST_F(WindowPlayback, EachButtonAndTheCheckBoxReachTheirOperation) {
    play(SampleText().repeat(2000, "128"));
    EXPECT_FALSE(child("Button4")->isEnabled());
    // Without a point on the chart, the 0 after Button4 would prove nothing.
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
    play(SampleText().repeat(2000, "128"));
    bool plotted = false;
    const auto seen = whenModal<QFileDialog>([&](QFileDialog* dialog) {
        // Runs inside the dialog's handler, so these 20 points can only come while the dialog is
        // open.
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
    // The bad line comes first, so the report appears early and 2000 good readings remain to be
    // plotted behind it.
    play(SampleText().add("bad").repeat(2000, "128"));
    bool plotted = false;
    QString text;
    const auto seen = whenModal<QMessageBox>([&](QMessageBox* box) {
        plotted = plotsMore(20);
        text = box->text();
        box->accept();
    });
    // No click blocks here: a tick opens the box, so the test has to run the event loop until the
    // handler is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return *seen; }));
    EXPECT_TRUE(plotted);
    EXPECT_EQ(text, "'bad' is not a valid integer value.");
}

TEST_F(WindowPlayback, ManyBadLinesShowOneReportAtATime) {
    // The first report stays up until playback has gone through every bad
    // line and stopped at the end of the file.
    onReport = [this] { EXPECT_TRUE(spinUntil([this] { return !form->view().isTimerRunning(); })); };
    play(SampleText().repeat(300, "bad").add("128"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !reports.empty() && !form->view().isTimerRunning(); }));
    // Gives a report still queued for one of the other 299 bad lines time to appear.
    QTest::qWait(50);

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "'bad' is not a valid integer value.");
    // Bad lines plot nothing; only the final 128 does.
    EXPECT_EQ(pointCount("Chart1"), 1);
}

}  // namespace
