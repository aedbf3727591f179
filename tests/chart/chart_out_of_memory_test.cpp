// SPDX-License-Identifier: GPL-3.0-or-later

// A redraw that runs out of memory is one Qt's event loop starts: it must
// neither throw nor leave the chart unable to draw again.
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <cstddef>

#include "failing_allocation.h"
#include "shown_chart.h"

namespace chart {

namespace {

TEST(ChartOutOfMemory, AFailedRedrawIsReportedOnceAndTheNextDrawsAsUsual) {
    ShownChart reference;
    reference.designed.append(101, 2.5);
    reference.chart.redrawNow();
    const QImage expected = reference.chart.grab().toImage();

    // Allocations spread over the whole redraw fail in turn, until one comes
    // after the last it makes.
    for (std::size_t which = 0;; which += which / 2 + 1) {
        ShownChart shown;
        QSignalSpy reported(&shown.chart, &MeasurementChart::outOfMemory);
        shown.designed.append(101, 2.5);
        bool failed = false;
        for (int again = 0; again < 2; ++again) {
            FailingAllocation failing(which);
            EXPECT_NO_THROW(shown.chart.redrawNow()) << which;
            failed = failing.failed();
        }
        if (!failed)
            break;
        EXPECT_EQ(reported.count(), 1) << "allocation " << which << ", redrawn twice";

        shown.chart.redrawNow();
        EXPECT_EQ(shown.chart.grab().toImage(), expected) << "allocation " << which;
        EXPECT_EQ(reported.count(), 1) << which;
    }
}

}  // namespace

}  // namespace chart
