// SPDX-License-Identifier: GPL-3.0-or-later

// The charts' context menu: the statistics, and the files and images it writes.
#include "pixels.h"
#include "window_chart_menu.h"

namespace {

// Drives the first chart's context menu and checks what comes out of it: the statistics dialog,
// the clipboard, the CSV and image files, and the error reports. The tests share one path:
// loadReadings plots 100 known readings, a left drag may zoom the view, and an answer is set up
// for the dialog a command will open. Then choose clicks the command; the answer has to be in
// place first, because the dialog is dealt with while that click is still running. The flag that
// came with the answer is asserted next, so a dialog that did not open fails the test before its
// results are compared.
TEST_F(WindowChartMenu, StatisticsAreThoseOfThePointsShownOnBothCurves) {
    loadReadings();
    // The drag covers nearly the full height but only 0.1 to 0.7 of the width, which leaves
    // roughly samples 10 to 69 in view, so the figures of the whole series would not pass.
    drag("Chart1", Qt::LeftButton, at("Chart1", 0.1, 0.01), at("Chart1", 0.7, 0.99));
    const chart::Limits shown = chart("Chart1")->visibleXRange();

    // Computed here from the readings' conversions.
    struct Expected {
        double count = 0, sum = 0, lowest = INFINITY, highest = -INFINITY;
        std::vector<double> values;
    };
    Expected volts;
    Expected degrees;
    for (int i = 0; i < 100; ++i) {
        if (i < shown.minimum || i > shown.maximum)
            continue;
        // This must repeat the formula in loadReadings: the readings climb from 100 to 149 at
        // sample 49, jump to 200 at sample 50 and fall to 151 at sample 99.
        const double v = measurement::voltage(i < 50 ? 100 + i : 250 - i, 5, 0);
        // The pairs hold pointers, so the copies made by the loop still update volts and degrees
        // themselves. The degrees are converted from the voltage, not from the raw reading.
        for (auto [expected, value] : {std::pair{&volts, v}, std::pair{&degrees, measurement::degrees(v)}}) {
            expected->values.push_back(value);
            expected->sum += value;
            expected->lowest = std::min(expected->lowest, value);
            expected->highest = std::max(expected->highest, value);
        }
    }
    const chart::NumberSeparators separators = userSeparators();
    auto text = [&](double value) { return chart::formatNumber(value, separators); };
    // A column's values are padded with zeros to one number of decimals.
    auto decimals = [&](const QString& shown) {
        const qsizetype point = shown.indexOf(separators.decimal);
        // With a point as separator, "1.250" has 5 characters and the point at 1, which gives 5 -
        // 1 - 1 = 3 decimals.
        return point < 0 ? 0 : shown.size() - point - 1;
    };
    auto unpadded = [&](QString shown) {
        // Zeros are cut only behind a separator: "1.250" becomes "1.25" and "3.00" becomes "3",
        // while "100" keeps its zeros.
        if (shown.contains(separators.decimal)) {
            while (shown.endsWith(u'0'))
                shown.chop(1);
            if (shown.endsWith(separators.decimal))
                shown.chop(1);
        }
        return shown;
    };

    QMap<QString, QString> seen;
    // The labels are read and the dialog is closed from inside this handler. It writes to seen by
    // reference, so seen must stay alive until choose has returned.
    const auto shownUp = whenModal<QDialog>([&seen](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "StatisticsDialog");
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            seen[label->objectName()] = label->text();
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close),
                          Qt::LeftButton);
    });
    choose(rightClick("Chart1"), "Statistics\u2026");
    ASSERT_TRUE(*shownUp);
    for (auto [name, expected] : {std::pair{"Voltage", &volts}, std::pair{"Degrees", &degrees}}) {
        SCOPED_TRACE(name);
        const double count = double(expected->values.size());
        const double mean = expected->sum / count;
        double squares = 0;
        for (double value : expected->values)
            squares += (value - mean) * (value - mean);
        // Keeps the comparison meaningful: with no values the mean would be 0 / 0, and with a few
        // the deviation would say little.
        ASSERT_GT(count, 10);
        EXPECT_EQ(seen[QString(name) + "Count"], text(count));
        EXPECT_EQ(unpadded(seen[QString(name) + "Minimum"]), text(expected->lowest));
        EXPECT_EQ(unpadded(seen[QString(name) + "Maximum"]), text(expected->highest));
        EXPECT_EQ(unpadded(seen[QString(name) + "Mean"]), text(mean));
        // The squares are divided by the count, not by the count less one, so the dialog must show
        // the deviation of the points as a whole population.
        EXPECT_EQ(unpadded(seen[QString(name) + "Deviation"]), text(std::sqrt(squares / count)));
        const qsizetype columnDecimals = decimals(seen[QString(name) + "Minimum"]);
        // With no decimals at all, the equal padding checked below would hold for whole numbers
        // without proving anything.
        EXPECT_GT(columnDecimals, 0);
        for (const char* row : {"Maximum", "Mean", "Deviation"})
            EXPECT_EQ(decimals(seen[QString(name) + row]), columnDecimals) << row;
    }
    // The first and the last sample counted, not the view's fractional edges.
    EXPECT_EQ(seen["Samples"], QStringLiteral("Samples %1 to %2, as shown")
                                   .arg(text(std::ceil(shown.minimum)), text(std::floor(shown.maximum))));
    // Guards the check above: a view from 10.3 to 69.6 must read 11 to 69, but with whole edges,
    // rounding inwards would change nothing and a text built from the raw edges could pass too.
    EXPECT_NE(shown.minimum, std::ceil(shown.minimum)) << "the zoom's edges are whole samples";
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(WindowChartMenu, StatisticsSayWhenNoSampleIsShownAndCopyAsTabSeparatedText) {
    loadReadings();
    // Zoomed between two samples, in two steps of more than 16 pixels: none
    // is shown.
    for (const chart::Limits samples : {chart::Limits{8, 13}, chart::Limits{10.2, 10.8}}) {
        // The axis is asked for pixels anew in each step, after the previous zoom. On a plot 500
        // pixels wide, 0.6 of a sample is about 3 pixels in the full view but about 60 once
        // samples 8 to 13 fill it.
        const QCPAxis* axis = chart("Chart1")->xAxis;
        const int middle = chart("Chart1")->axisRect()->center().y();
        drag("Chart1", Qt::LeftButton, QPoint(qRound(axis->coordToPixel(samples.minimum)), middle - 20),
             QPoint(qRound(axis->coordToPixel(samples.maximum)), middle + 20));
    }
    // Strictly between 10 and 11 there is no whole sample, which is the state the dialog is tested
    // in.
    ASSERT_GT(chart("Chart1")->visibleXRange().minimum, 10);
    ASSERT_LT(chart("Chart1")->visibleXRange().maximum, 11);

    QMap<QString, QString> seen;
    auto shownUp = whenModal<QDialog>([&seen](QDialog* dialog) {
        // Labels without an object name are left out, so the key list checked below holds the
        // named ones alone and any figure still shown would add a key.
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                seen[label->objectName()] = label->text();
        dialog->reject();
    });
    choose(rightClick("Chart1"), "Statistics\u2026");
    ASSERT_TRUE(*shownUp);
    EXPECT_EQ(seen.keys(), QStringList{"Samples"}) << "figures shown for no points";
    EXPECT_EQ(seen["Samples"], "No samples in the range shown.");

    // Back to the full view, since the copied text below is expected to count all 100 samples.
    choose(rightClick("Chart1"), "Restore scales");
    for (const char* how : {"Copy button", "Ctrl+C"}) {
        SCOPED_TRACE(how);
        // Cleared in each pass, so that the text copied by the button cannot make the Ctrl+C pass
        // succeed.
        QApplication::clipboard()->clear();
        shownUp = whenModal<QDialog>([how](QDialog* dialog) {
            // The key press is sent to the focused widget, and there is one in this dialog only
            // once its window is active.
            QApplication::setActiveWindow(dialog);
            if (how == std::string_view("Ctrl+C"))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            else
                QTest::mouseClick(dialog->findChild<QPushButton*>("Copy"), Qt::LeftButton);
            dialog->reject();
        });
        choose(rightClick("Chart1"), "Statistics\u2026");
        ASSERT_TRUE(*shownUp);
        const QStringList lines = QApplication::clipboard()->text().split(u'\n');
        // Six lines that each end in a line break split into seven parts: the heading, the count,
        // four more figures and an empty last part.
        ASSERT_EQ(lines.size(), 7) << QApplication::clipboard()->text().toStdString();
        EXPECT_EQ(lines[0], "Samples 0 to 99, as shown\tVoltage (V)\tDegrees (\u00b0C)");
        EXPECT_EQ(lines[1], "Count\t100\t100");
        for (int row = 2; row < 6; ++row)
            EXPECT_EQ(lines[row].count(u'\t'), 2) << lines[row].toStdString();
        EXPECT_TRUE(lines[5].startsWith("Standard deviation\t"));
        EXPECT_EQ(lines[6], "");
    }
}

TEST_F(WindowChartMenu, ExportDataWritesAllPointsOrThoseShownWhereTheOperatorChose) {
    // Pairs the two curves by index, so both must hold the same samples in the same order. Both
    // ends of the range are included, and infinite ends take in every point.
    loadReadings();
    // What the curves hold within `range`, as CSV lines read back would.
    auto plotted = [this](model::Limits range) {
        std::vector<std::array<double, 3>> lines;
        const model::Curve& volts = points("Chart1");
        const model::Curve& degrees = points("Chart2");
        EXPECT_EQ(volts.size(), degrees.size());
        for (std::size_t i = 0; i < volts.size(); ++i)
            if (volts.x(i) >= range.minimum && volts.x(i) <= range.maximum)
                lines.push_back({volts.x(i), volts.y(i), degrees.y(i)});
        return lines;
    };
    // The cases run in order in one window and the scales are not restored in between. The third
    // therefore zooms inside the second's view and keeps roughly 0.6 * 0.6 of the series, about 36
    // samples, which still passes the lower limit of 10.
    struct Case {
        const char* command;
        std::string typed;
        std::string written;  // the filter's extension is added to a bare name
        bool zoomed;
    };
    const Case cases[] = {
        {"Export data\u2026", folder.file("all.csv"), folder.file("all.csv"), false},
        {"Export data\u2026", folder.file("all zoomed.csv"), folder.file("all zoomed.csv"), true},
        {"Export visible data\u2026", folder.file("shown"), folder.file("shown.csv"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.zoomed)
            drag("Chart1", Qt::LeftButton, at("Chart1", 0.1, 0.01), at("Chart1", 0.7, 0.99));
        // Read after the zoom and before the command, so it is the range the export has to go by.
        const chart::Limits shown = chart("Chart1")->visibleXRange();
        const auto answered = answerSaveDialog(c.typed);
        choose(rightClick("Chart1"), c.command);
        ASSERT_TRUE(*answered);
        const auto expected = plotted(std::string_view(c.command).starts_with("Export visible")
                                          ? shown
                                          : chart::Limits{-INFINITY, INFINITY});
        ASSERT_GT(expected.size(), 10u);
        // The numbers are compared exactly, with no tolerance, so the file must carry enough
        // digits for each double to read back unchanged.
        ASSERT_EQ(readCsv(c.written), expected);
    }
    EXPECT_LT(readCsv(folder.file("shown.csv")).size(), 90u) << "the zoom showed every point";
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowChartMenu, ImagesAreOfTheChartAsShown) {
    loadReadings();
    // A blank image of the right size would pass the size checks, so red pixels are looked for as
    // well.
    const auto redPixels = [](const QImage& image) { return pixelsOf(image, Qt::red); };
    choose(rightClick("Chart1"), "Copy image");
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), chart("Chart1")->size());
    EXPECT_GT(redPixels(copied), 50);

    const auto answered = answerSaveDialog(folder.file("chart.png"));
    choose(rightClick("Chart1"), "Save image\u2026");
    ASSERT_TRUE(*answered);
    // A file that is missing or unreadable gives a null image of size 0 by 0, which the size check
    // below turns into a failure.
    const QImage saved(QString::fromStdString(folder.file("chart.png")));
    EXPECT_EQ(saved.size(), chart("Chart1")->size());
    EXPECT_GT(redPixels(saved), 50);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowChartMenu, SaveDialogsSuggestTheSampleFilesNameWithTheFormatsExtension) {
    loadReadings();
    struct Case {
        const char* command;
        QString suggested;
        QString afterPdfChosen;  // "" where there is no PDF to choose
    };
    // The loaded file is device.txt, so its extension has to be replaced, not added to.
    const Case cases[] = {
        {"Save image\u2026", "device.png", "device.pdf"},
        {"Export data\u2026", "device.csv", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QString seen;
        QString afterFilter;
        const auto answered = whenModal<QFileDialog>([&](QFileDialog* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            seen = name->text();
            const QString pdf = QStringLiteral("PDF document (*.pdf)");
            if (dialog->nameFilters().contains(pdf)) {
                // As the operator picks it in the dialog's list of types.
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                types->setCurrentIndex(types->findText(pdf));
                // Setting the index from code does not emit activated, which Qt keeps for a choice
                // made by the user, so it is emitted here by hand.
                emit types->activated(types->currentIndex());
                afterFilter = name->text();
            }
            // Rejected once the names are read, so no file is written in this test.
            dialog->reject();
        });
        choose(rightClick("Chart1"), c.command);
        ASSERT_TRUE(*answered);
        EXPECT_EQ(seen, c.suggested);
        EXPECT_EQ(afterFilter, c.afterPdfChosen);
    }
}

TEST_F(WindowChartMenu, CommandThatCannotWriteIsReported) {
    loadReadings();
    struct Case {
        const char* command;
        std::string typed;
        QString report;
    };
    // The first case fails on the name's ending and is reported with the bare file name; the
    // second fails on opening, in a folder this test does not create, and is reported with the
    // full path.
    const Case cases[] = {
        {"Save image\u2026", folder.file("chart.bmp"),
         "'chart.bmp' does not end in .png, .jpg, .jpeg, .pdf or .svg."},
        {"Export data\u2026", folder.file("none/all.csv"),
         QString::fromStdString("Cannot write '" + folder.file("none/all.csv") +
                                "': No such file or directory.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Without this, the first case's report would still be there and the count of one below
        // would fail in the second.
        reports.clear();
        // The answer itself fails the test if the dialog stays open, so both names have to get
        // past the dialog and be turned down by the command.
        const auto answered = answerSaveDialog(c.typed);
        choose(rightClick("Chart1"), c.command);
        ASSERT_TRUE(*answered);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].text, c.report);
    }
    // The refusal must come before the file is created: contentOf gives this text only where the
    // file cannot be opened.
    EXPECT_EQ(contentOf(folder.file("chart.bmp")), "(missing)");
}

}  // namespace
