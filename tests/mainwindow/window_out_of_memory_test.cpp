// SPDX-License-Identifier: GPL-3.0-or-later

// Running out of memory is reported as such; both curves keep the same
// samples, and the window goes on working.
#include <QEvent>
#include <QThreadPool>
#include <QWidget>

#include <iomanip>
#include <new>
#include <sstream>
#include <string>

#include "limited_memory.h"
#include "sample_text.h"
#include "window_test.h"

namespace {

// Drops the paint events of every window but `window`.
class OnlyTheWindowPaints : public QObject {
public:
    explicit OnlyTheWindowPaints(QWidget& window) : window_(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        const auto* widget = qobject_cast<QWidget*>(target);
        return event->type() == QEvent::Paint && widget && widget->window() != &window_;
    }

private:
    QWidget& window_;
};

class WindowOutOfMemory : public WindowTest {
protected:
    void SetUp() override {
        if (underAddressSanitizer)
            GTEST_SKIP() << addressSanitizerIgnoresTheLimit;
    }

    // The number of points of both curves and the X of their last points.
    std::string curves() const {
        const model::Curve& volts = points("Chart1");
        const model::Curve& degrees = points("Chart2");
        std::ostringstream text;
        text << std::setprecision(17) << volts.size() << ' ' << degrees.size();
        if (!volts.empty() && !degrees.empty())
            text << " from " << volts.x(volts.size() - 1) << ' ' << degrees.x(degrees.size() - 1);
        return text.str();
    }
};

TEST_F(WindowOutOfMemory, ALoadThatRunsOutIsReportedAndTheWindowGoesOn) {
    const std::string small = writeFile("small.txt", "0\n5\n0\n128\n255\n");
    // Two bytes a reading in the file and in the two curves.
    const std::size_t readings = 24 * MiB;
    const std::string large = SampleText().repeat(readings, "7").writeTo(folder, "large.txt");
    click("CheckBox1");
    load(small);
    ASSERT_TRUE(reports.empty());
    ASSERT_EQ(curves(), "3 3 from 2 2");

    // Qt's painting hands work to the global thread pool. A forked child has
    // none of the parent's threads, so it must start with none idle in the
    // pool, and may only paint once it can start threads again.
    QThreadPool::globalInstance()->waitForDone();
    std::istringstream seen(inChild([&] {
        if (!limitAddressSpace(32 * MiB))
            return std::string("no limit");
        std::string lines;
        {
            // The window hidden, and the Load's progress (shown when it is
            // slow) painting nothing.
            const OnlyTheWindowPaints onlyTheWindow(*form);
            form->hide();
            load(large);
        }
        unlimitAddressSpace();
        form->show();
        for (const Report& report : reports)
            lines += report.text.toStdString() + ';';
        lines += '\n' + curves() + '\n';
        // Drawn as the pages show them.
        for (const auto& [page, chart] : {std::pair{1, "Chart1"}, std::pair{2, "Chart2"}}) {
            clickTab(page);
            child<chart::MeasurementChart>(chart)->redrawNow();
        }
        clickTab(0);
        click("CheckBox1");
        clickTab(1);
        click("Button4");  // "Reset"
        lines += curves() + '\n';
        clickTab(0);
        click("CheckBox1");
        load(small);
        lines += curves() + '\n' + std::to_string(reports.size());
        return lines;
    }));
    std::string line;
    std::getline(seen, line);
    ASSERT_EQ(line, "Out of memory.;");
    std::getline(seen, line);
    std::istringstream counts(line);
    std::size_t volts = 0;
    std::size_t degrees = 0;
    counts >> volts >> degrees;
    ASSERT_GT(volts, 3u) << line;
    EXPECT_LT(volts, readings + 3) << line;
    EXPECT_EQ(volts, degrees) << line;
    EXPECT_EQ(line, std::to_string(volts) + " " + std::to_string(volts) + " from " +
                        std::to_string(volts - 1) + " " + std::to_string(volts - 1));
    std::getline(seen, line);
    EXPECT_EQ(line, "0 0") << "after Reset";
    std::getline(seen, line);
    EXPECT_EQ(line, "3 3 from 3 3") << "after the next Load";
    std::getline(seen, line);
    EXPECT_EQ(line, "1") << "reports";
}

// The window whose degree curve has room for `room` points.
class DegreesRunOutForm : public AnsweredForm {
public:
    std::size_t room = 0;

    void append(double x, double volts, std::optional<double> degrees) override {
        if (points2() >= room)
            throw std::bad_alloc();
        AnsweredForm::append(x, volts, degrees);
    }

private:
    std::size_t points2() const {
        return findChild<chart::MeasurementChart*>(QStringLiteral("Chart2"))->points(0).size();
    }
};

TEST_F(WindowOutOfMemory, APlaybackTickThatRunsOutIsReportedAndLeavesTheCurvesPaired) {
    auto owned = std::make_unique<DegreesRunOutForm>();
    DegreesRunOutForm* const runsOut = owned.get();
    form = std::move(owned);
    form->show();
    runsOut->room = 5;
    load(SampleText().repeat(100, "128").writeTo(folder, "played.txt"));
    clickTab(1);
    click("Button2");  // "Simulasi"
    ASSERT_TRUE(spinUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0].text, QStringLiteral("Out of memory."));
    EXPECT_EQ(curves(), "5 5 from 4 4");
}

using WindowRedraw = WindowTest;

TEST_F(WindowRedraw, ARedrawThatRunsOutIsReportedOnceAndTheWindowGoesOn) {
    // Both charts may fail in one go, and again at every change meanwhile.
    for (const char* chart : {"Chart1", "Chart2", "Chart1"})
        emit child<chart::MeasurementChart>(chart)->outOfMemory();
    ASSERT_TRUE(spinUntil([&] { return !reports.empty(); }));
    QTest::qWait(50);  // a second report would be queued by now
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, QStringLiteral("Out of memory."));
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
