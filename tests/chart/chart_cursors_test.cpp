// SPDX-License-Identifier: GPL-3.0-or-later

// Cursors A and B on two charts, through the keys and the mouse a user
// works, as drawn, and as copied.
#include <QClipboard>

#include <cmath>
#include <optional>
#include <string>
#include <tuple>

#include "chart/chart_cursors.h"
#include "chart/number_format.h"
#include "cursor_layer.h"
#include "measurement/failure.h"
#include "measurement_table.h"
#include "shown_chart.h"

namespace chart {

namespace {

using Cursor = ChartCursors::Cursor;

// Chart1 shown, with the volts x / 20 at X 0..100, and a degree chart with
// x - 20 at the same samples; the cursors shared by both.
struct CursorCharts : ShownChart {
    MeasurementChart degreeChart{"Pengukuran Dalam Derajat", -40, 80};
    int series2 = degreeChart.addSeries("Series2", Qt::red, &designed.plotted.degrees());
    ChartCursors cursors{designed.plotted, {&chart, series1}, {&degreeChart, series2}};

    CursorCharts() {
        designed.plotted.clear();
        for (int x = 0; x <= 100; ++x)
            designed.plotted.append(x, x / 20.0, x - 20.0);
        chart.pointsChanged();
        degreeChart.pointsChanged();
        chart.setReadout({{&chart, series1, " V"}, {&degreeChart, series2, "°"}});
        QApplication::setActiveWindow(&chart);
    }
    // The mouse over the column of X `x`, halfway down the plot area.
    void hover(double x) {
        QTest::mouseMove(&chart, {columnOf(x), at(0, 0.5).y()});
        QApplication::processEvents();
    }
    const CursorLayer* layer() const {
        for (QCPLayerable* layerable : chart.layer(QStringLiteral("legend"))->children())
            if (auto* cursorLayer = dynamic_cast<const CursorLayer*>(layerable))
                return cursorLayer;
        return nullptr;
    }
    int columnOf(double sample) const { return qRound(chart.xAxis->coordToPixel(sample)); }
};

TEST(ChartCursors, KeysPutMoveAndClearTheCursors) {
    CursorCharts charts;
    struct Step {
        const char* what;
        std::optional<double> hoverAt;  // the X the mouse moves over, if it moves
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::optional<double> a;
        std::optional<double> b;
    };
    const Step steps[] = {
        {"A at the readout's sample", 30.2, Qt::Key_A, {}, 30, {}},
        {"B at the readout's sample", 69.8, Qt::Key_B, {}, 30, 70},
        {"a sample on", {}, Qt::Key_Right, Qt::ShiftModifier, 30, 71},
        {"a sample back", {}, Qt::Key_Left, Qt::ShiftModifier, 30, 70},
        {"a tenth of the view on", {}, Qt::Key_PageDown, Qt::ShiftModifier, 30, 80},
        {"a tenth of the view back", {}, Qt::Key_PageUp, Qt::ShiftModifier, 30, 70},
        {"A set again is the one moved", 50.1, Qt::Key_A, {}, 50, 70},
        {"A back", {}, Qt::Key_Left, Qt::ShiftModifier, 49, 70},
        {"to the last sample, and no further", 99.8, Qt::Key_A, {}, 100, 70},
        {"no further", {}, Qt::Key_Right, Qt::ShiftModifier, 100, 70},
        {"Delete clears both", {}, Qt::Key_Delete, {}, {}, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.hoverAt) {
            charts.hover(*step.hoverAt);
            EXPECT_EQ(charts.chart.readoutSample(), std::round(*step.hoverAt));
        }
        charts.key(step.key, step.modifiers);
        EXPECT_EQ(charts.cursors.at(Cursor::A), step.a);
        EXPECT_EQ(charts.cursors.at(Cursor::B), step.b);
    }
    // Without cursors the keys are the chart's again: Shift+Right pans.
    charts.key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_GT(charts.chart.visibleXRange().minimum, 0);
    charts.key(Qt::Key_Home);
    EXPECT_EQ(charts.chart.visibleXRange(), (Limits{0, 100}));
}

TEST(ChartCursors, DraggingALineMovesItFromSampleToSampleAndNeitherZoomsNorRestores) {
    CursorCharts charts;
    charts.key(Qt::Key_Plus);  // zoomed: a restore would show
    const Limits zoomed = charts.chart.visibleXRange();
    charts.cursors.set(Cursor::A, 50);
    charts.chart.redrawNow();
    const int row = charts.at(0, 0.2).y();
    // Down and to the right by more than a zoom's 16 pixels.
    charts.drag(Qt::LeftButton, {charts.columnOf(50) + 2, row}, charts.at(0.8, 0.9));
    const double expected = std::round(zoomed.at(0.8));
    EXPECT_NEAR(*charts.cursors.at(Cursor::A), expected, 1);
    EXPECT_EQ(*charts.cursors.at(Cursor::A), std::round(*charts.cursors.at(Cursor::A)));
    EXPECT_EQ(charts.chart.visibleXRange(), zoomed);

    // Past the plot area's edge, the line stays at the first sample shown.
    charts.drag(Qt::LeftButton, {charts.columnOf(*charts.cursors.at(Cursor::A)), row}, {0, row});
    EXPECT_EQ(*charts.cursors.at(Cursor::A), std::ceil(zoomed.minimum));
    EXPECT_EQ(charts.chart.visibleXRange(), zoomed);
}

TEST(ChartCursors, LinesAndBoxAreDrawnWhereTheyHideLeast) {
    CursorCharts charts;
    charts.cursors.set(Cursor::A, 20);
    charts.cursors.set(Cursor::B, 80);
    charts.chart.redrawNow();
    const QImage image = charts.chart.grab().toImage();
    const QRect area = charts.chart.axisRect()->rect();
    const QRect box = charts.layer()->boxRect();
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(area.contains(box));
    for (const auto& [sample, colour] :
         {std::pair{20.0, CursorLayer::colourOfA}, std::pair{80.0, CursorLayer::colourOfB}}) {
        // Where the box does not hide it.
        const int column = charts.columnOf(sample);
        int shown = 0;
        int coloured = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (box.contains(column, y))
                continue;
            ++shown;
            coloured += image.pixelColor(column, y) == colour;
        }
        EXPECT_GT(shown, 10) << sample;
        EXPECT_GT(coloured, shown * 3 / 4) << sample;
        EXPECT_NE(colour, QColor(Qt::red));
    }
    // The curve rises from bottom left to top right: the box takes one of
    // the other corners.
    const bool topLeft = box.left() - area.left() < 8 && box.top() - area.top() < 8;
    const bool bottomRight = area.right() - box.right() < 8 && area.bottom() - box.bottom() < 8;
    EXPECT_TRUE(topLeft || bottomRight);
    int light = 0;
    for (int x = box.left() + 1; x < box.right(); ++x)
        for (int y = box.top() + 1; y < box.bottom(); ++y)
            light += image.pixelColor(x, y).lightness() > 230;
    EXPECT_GT(light, box.width() * box.height() / 2);
    EXPECT_EQ(image.pixelColor(box.topLeft()), QColor(Qt::black));

    // With every row there is, time too, the box hides at most half of the
    // plot area's height and less than a third of its area.
    charts.cursors.setRate(1000);
    charts.chart.redrawNow();
    const QRect full = charts.layer()->boxRect();
    EXPECT_LE(full.height() * 2, area.height()) << full.height() << " of " << area.height();
    EXPECT_LT(full.width() * full.height() * 3, area.width() * area.height())
        << full.width() << "x" << full.height() << " of " << area.width() << "x" << area.height();

    charts.cursors.clear();
    charts.chart.redrawNow();
    EXPECT_TRUE(charts.layer()->boxRect().isEmpty());
}

TEST(ChartCursors, BoxTakesACornerTheCurveLeavesFree) {
    // A line along one half with a dense zigzag in one of its corners, and
    // one sample in the middle spiking across the whole height, as noise
    // does: the columns under each corner reach from top to bottom, but only
    // those of the bulk's half are covered. Of free corners the box takes
    // the first of top left, top right, bottom left.
    struct Case {
        const char* bulk;
        bool left;
        bool top;
        const char* expected;
    };
    const Case cases[] = {
        {"top left", true, true, "bottom left"},
        {"top right", false, true, "bottom left"},
        {"bottom left", true, false, "top left"},
        {"bottom right", false, false, "top left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bulk);
        CursorCharts charts;
        charts.designed.clear();
        const double level = c.top ? 4 : 1;
        for (int x = 0; x <= 100; ++x) {
            const bool inBulk = c.left ? x < 45 : x > 55;
            double y = inBulk ? level + (x % 2 == 0 ? 0.8 : -0.8) : level;
            if (x == 50)
                y = c.top ? 0 : 5;
            charts.designed.append(x, y);
        }
        charts.cursors.set(Cursor::A, 49);
        charts.cursors.set(Cursor::B, 51);
        charts.chart.redrawNow();
        const QRect area = charts.chart.axisRect()->rect();
        const QRect box = charts.layer()->boxRect();
        ASSERT_FALSE(box.isEmpty());
        const bool left = box.left() - area.left() < 8;
        const bool top = box.top() - area.top() < 8;
        EXPECT_EQ(std::string(top ? "top " : "bottom ") + (left ? "left" : "right"), c.expected);

        // The curve alone: none of it under the box but the spike.
        charts.cursors.clear();
        charts.chart.redrawNow();
        const QImage image = charts.chart.grab().toImage();
        int hidden = 0;
        for (int x = box.left(); x <= box.right(); ++x) {
            if (x >= charts.columnOf(49) && x <= charts.columnOf(51))
                continue;
            for (int y = box.top(); y <= box.bottom(); ++y)
                hidden += image.pixelColor(x, y) == QColor(Qt::red);
        }
        EXPECT_EQ(hidden, 0);
    }
}

TEST(ChartCursors, LabelsStayLegibleBesideEachOtherAndTheBox) {
    struct Case {
        double a;
        double b;
    };
    // One line, lines closer than a label, B before A, at either edge, at
    // both, apart.
    const Case cases[] = {{5, 5},    {50, 50}, {50, 51}, {51, 50}, {100, 100},
                          {99, 100}, {0, 1},   {0, 100}, {20, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "A " << c.a << ", B " << c.b);
        CursorCharts charts;
        charts.cursors.set(Cursor::A, c.a);
        charts.cursors.set(Cursor::B, c.b);
        charts.chart.redrawNow();
        const QImage image = charts.chart.grab().toImage();
        const QRect area = charts.chart.axisRect()->rect();
        const QRect box = charts.layer()->boxRect();
        const QRect ofA = charts.layer()->labelRect(Cursor::A);
        const QRect ofB = charts.layer()->labelRect(Cursor::B);
        EXPECT_TRUE(area.contains(ofA));
        EXPECT_TRUE(area.contains(ofB));
        EXPECT_FALSE(ofA.intersects(ofB));
        EXPECT_FALSE(ofA.intersects(box));
        EXPECT_FALSE(ofB.intersects(box));
        // Each label in its own colour, crossed by no line.
        for (const auto& [label, own, other] :
             {std::tuple{ofA, CursorLayer::colourOfA, CursorLayer::colourOfB},
              std::tuple{ofB, CursorLayer::colourOfB, CursorLayer::colourOfA}}) {
            // Of a hue near the colour's, however the type is smoothed.
            const auto near = [](QColor pixel, QColor colour) {
                return pixel.saturation() > 60 && std::abs(pixel.hslHue() - colour.hslHue()) < 20;
            };
            int owns = 0;
            int others = 0;
            for (int x = label.left(); x <= label.right(); ++x) {
                for (int y = label.top(); y <= label.bottom(); ++y) {
                    owns += near(image.pixelColor(x, y), own);
                    others += near(image.pixelColor(x, y), other);
                }
            }
            EXPECT_GT(owns, 3);
            EXPECT_EQ(others, 0);
        }
    }
}

TEST(ChartCursors, CopiedMeasurementReadsBackAsTheExactFigures) {
    CursorCharts charts;
    // A decimal comma: a grouping point would turn 1,000 into one.
    charts.chart.setNumberSeparators({u',', u'.'});
    charts.cursors.setRate(1000);
    charts.cursors.set(Cursor::A, 20);
    charts.cursors.set(Cursor::B, 80);
    charts.key(Qt::Key_C, Qt::ControlModifier);
    const QString text = QApplication::clipboard()->text();

    // The volts are x / 20 and the degrees x - 20, for x from 20 to 80.
    const double deviation = std::sqrt((61.0 * 61.0 - 1) / 12);
    struct Row {
        QString name;
        std::vector<std::optional<double>> numbers;  // sample, s, V, °C
    };
    const std::vector<Row> expected{
        {"A", {20, 0.02, 1, 0}},
        {"B", {80, 0.08, 4, 60}},
        {"B \u2212 A", {60, 0.06, 3, 60}},
        {"per sample", {{}, {}, 0.05, 1}},
        {"per second", {{}, {}, 50, 1000}},
        {"count", {{}, {}, 61, 61}},
        {"minimum", {{}, {}, 1, 0}},
        {"maximum", {{}, {}, 4, 60}},
        {"mean", {{}, {}, 2.5, 30}},
        {"deviation", {{}, {}, deviation / 20, deviation}},
    };
    QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.takeLast(), "") << "the last line ends";
    ASSERT_EQ(lines.size(), qsizetype(expected.size() + 1)) << text.toStdString();
    EXPECT_EQ(lines.takeFirst(), "\tsample\ts\tV\t°C");
    for (std::size_t row = 0; row < expected.size(); ++row) {
        const QStringList cells = lines[qsizetype(row)].split(u'\t');
        SCOPED_TRACE(lines[qsizetype(row)].toStdString());
        ASSERT_EQ(cells.size(), 5);
        EXPECT_EQ(cells[0], expected[row].name);
        for (std::size_t column = 0; column < 4; ++column) {
            const QString cell = cells[qsizetype(column + 1)];
            const std::optional<double> number = expected[row].numbers[column];
            if (!number) {
                EXPECT_EQ(cell, "");
                continue;
            }
            EXPECT_FALSE(cell.contains(u'.')) << "no grouping";
            bool ok = false;
            EXPECT_DOUBLE_EQ(QString(cell).replace(u',', u'.').toDouble(&ok), *number);
            EXPECT_TRUE(ok) << cell.toStdString();
        }
    }

    // One cursor alone: its own row.
    charts.cursors.clear();
    charts.cursors.set(Cursor::B, 10);
    EXPECT_EQ(charts.chart.measurementText(), "\tsample\ts\tV\t°C\nB\t10\t0,01\t0,5\t-10\n");
}

TEST(ChartCursors, BoxShowsSmallDifferencesAndSlopesWithTheirDigits) {
    struct Case {
        double slope;      // volts a sample, from 3 V at sample 0
        const char* rise;  // the box's "B − A" from 20 to 80
        const char* perSample;
        const char* deviation;
    };
    const Case cases[] = {
        {-0.000449, "-0.0269", "-0.000449", "0.00791"},
        {2e-9, "1.2E-7", "2E-9", "3.52E-8"},
        {0.05, "3", "0.05", "0.88"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slope);
        CursorCharts charts;
        charts.designed.clear();
        for (int x = 0; x <= 100; ++x)
            charts.designed.append(x, 3 + c.slope * x);
        charts.cursors.set(Cursor::A, 20);
        charts.cursors.set(Cursor::B, 80);
        const MeasurementTable table = measurementTable(charts.cursors, {}, TableNumbers::shown);
        const auto volts = [&](const QString& name) {
            for (const QStringList& row : table.rows)
                if (row.front() == name)
                    return row[2].toStdString();
            return std::string("no row ") + name.toStdString();
        };
        EXPECT_EQ(volts(QStringLiteral("B \u2212 A")), c.rise);
        EXPECT_EQ(volts(QStringLiteral("per sample")), c.perSample);
        EXPECT_EQ(volts(QStringLiteral("deviation")), c.deviation);
    }
}

TEST(ChartCursors, ReadoutTellsTimeOnceTheRateIsKnown) {
    CursorCharts charts;
    const QPoint thirty = charts.at(0.3, 0.5);
    EXPECT_TRUE(charts.chart.readoutText(thirty).startsWith("sample 30\n"));
    charts.cursors.setRate(2000);
    EXPECT_TRUE(charts.chart.readoutText(thirty).startsWith("sample 30 (0.015 s)\n"));
    charts.cursors.setRate(std::nullopt);
    EXPECT_TRUE(charts.chart.readoutText(thirty).startsWith("sample 30\n"));
    for (const double refused : {0.0, -1.0, std::nan(""), double(INFINITY), 1e-320, 1e-281})
        EXPECT_THROW(charts.cursors.setRate(refused), measurement::Failure);
}

TEST(ChartCursors, ClearingTheCurvesOfEitherChartClearsTheCursors) {
    CursorCharts charts;
    for (MeasurementChart* chart : {&charts.chart, &charts.degreeChart}) {
        charts.cursors.set(Cursor::A, 5);
        chart->pointsCleared();
        EXPECT_FALSE(charts.cursors.anySet());
    }
}

}  // namespace

}  // namespace chart
