// SPDX-License-Identifier: GPL-3.0-or-later

// A Load long enough to be watched: the chart on show draws what is plotted
// so far, and what it holds at the end is the whole file.
#include <QThread>

#include <algorithm>
#include <string>
#include <vector>

#include "sample_text.h"
#include "window_test.h"

namespace {

// Each batch of plotted readings takes a while longer, as on a slow disk.
class SlowForm : public AnsweredForm {
public:
    bool keepPlotting(const PlotProgress& progress) override {
        QThread::msleep(20);
        return AnsweredForm::keepPlotting(progress);
    }
};

class WindowLongLoad : public WindowTest {
protected:
    WindowLongLoad() {
        form = std::make_unique<SlowForm>();
        form->show();
    }
};

TEST_F(WindowLongLoad, ChartOnShowDrawsThePointsPlottedSoFar) {
    click("CheckBox1");
    load(writeFile("first.txt", "0\n5\n1\n2\n"));
    clickTab(1);
    auto* chart1 = child<chart::MeasurementChart>("Chart1");
    std::vector<std::size_t> drawn;
    QObject::connect(chart1, &chart::MeasurementChart::redrawn,
                     [&] { drawn.push_back(chart1->points(0).size()); });

    // Batches of plotted readings enough for several seconds at 20 ms each.
    constexpr std::size_t readings = 30 * 16384;
    load(SampleText()
             .lines(readings, [](std::size_t i) { return std::to_string(i % 256); })
             .writeTo(folder, "long.txt"));

    ASSERT_TRUE(reports.empty());
    // Load goes on after the points there were.
    constexpr std::size_t before = 2;
    EXPECT_EQ(pointCount("Chart1"), int(before + readings));
    const bool drawnPartly = std::any_of(drawn.begin(), drawn.end(), [](std::size_t points) {
        return points > before && points < before + readings;
    });
    EXPECT_TRUE(drawnPartly) << drawn.size() << " redraws";
}

}  // namespace
