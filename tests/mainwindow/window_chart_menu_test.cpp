// SPDX-License-Identifier: GPL-3.0-or-later

// The charts' context menu, through the events a user makes.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QPushButton>
#include <QWheelEvent>
#include <QWindow>

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_cursors.h"
#include "chart/number_format.h"
#include "chart/regional_settings.h"
#include "measurement/conversions.h"
#include "sample_text.h"
#include "window_test.h"

namespace {

class WindowChartMenu : public WindowTest {
protected:
    // 100 readings, 0..99 and back again, plotted at once; the Voltage page shown.
    void loadReadings() {
        const SampleText file =
            SampleText().lines(100, [](std::size_t i) { return std::to_string(i < 50 ? 100 + i : 250 - i); });
        click("CheckBox1");
        load(file.writeTo(folder, "device.txt"));
        ASSERT_TRUE(reports.empty());
        clickTab(1);
        chart("Chart1")->redrawNow();
    }

    chart::MeasurementChart* chart(const char* name) const { return child<chart::MeasurementChart>(name); }

    // A place in the chart's plot area, as fractions of its width and height.
    QPoint at(const char* name, double across, double down) const {
        const QRect area = chart(name)->axisRect()->rect();
        return {area.left() + qRound(across * area.width()), area.top() + qRound(down * area.height())};
    }

    void drag(const char* name, Qt::MouseButton button, QPoint from, QPoint to) const {
        QTest::mousePress(chart(name), button, Qt::NoModifier, from);
        QTest::mouseMove(chart(name), to);
        QTest::mouseRelease(chart(name), button, Qt::NoModifier, to);
    }

    // The menu a right click in the middle of the chart brings up, if any.
    QMenu* rightClick(const char* name) const {
        QTest::mouseClick(chart(name), Qt::RightButton, Qt::NoModifier, at(name, 0.5, 0.5));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    // Clicks the menu's command named `text`.
    static void choose(QMenu* menu, const QString& text) {
        auto* action = menu->findChild<QAction*>(text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    }

    // Answers the next file-save dialog with `path`, as typed.
    static std::shared_ptr<bool> answerSaveDialog(const std::string& path) {
        return whenModal<QFileDialog>([path](QFileDialog* dialog) {
            EXPECT_EQ(dialog->objectName(), "SaveDialog");
            QApplication::setActiveWindow(dialog);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, QString::fromStdString(path));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save),
                              Qt::LeftButton);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog did not take " << path;
                dialog->reject();
            }
        });
    }

    // A CSV file's lines after the header, each its three numbers; fails the
    // test where the header or a line is not as written.
    static std::vector<std::array<double, 3>> readCsv(const std::string& path) {
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
        EXPECT_EQ(file.readLine(), "sample,volts,degrees\n");
        std::vector<std::array<double, 3>> lines;
        while (!file.atEnd()) {
            const std::string text = file.readLine().toStdString();
            EXPECT_TRUE(text.ends_with('\n')) << text;
            std::array<double, 3> fields{};
            const char* at = text.data();
            for (double& field : fields) {
                const auto [end, error] = std::from_chars(at, text.data() + text.size() - 1, field);
                EXPECT_EQ(error, std::errc()) << text;
                at = end + 1;  // past the comma, or the line end
            }
            EXPECT_EQ(at, text.data() + text.size()) << text;
            lines.push_back(fields);
        }
        return lines;
    }

    static std::string contentOf(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(missing)";
    }
};

TEST_F(WindowChartMenu, RightClickOpensTheCommandsByNameAndARightDragStillPans) {
    loadReadings();
    QMenu* menu = rightClick("Chart1");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->objectName(), "ChartMenu");
    QStringList names;
    for (const QAction* action : menu->actions())
        names << action->objectName();
    const QStringList commands{"Restore scales",
                               "Copy image",
                               "Save image\u2026",
                               "Export data\u2026",
                               "Export visible data\u2026",
                               "Statistics\u2026",
                               "",  // the cursors' commands after a separator
                               "Set cursor A here",
                               "Set cursor B here",
                               "Clear cursors",
                               "Copy measurement",
                               "Export data between cursors\u2026",
                               "Sample rate\u2026",
                               "",  // the window's own commands after a separator
                               "Follow file",
                               "Reload",
                               "Record from device\u2026",
                               "Stop recording"};  // shown instead while recording
    EXPECT_EQ(names, commands);
    for (const QAction* action : menu->actions())
        EXPECT_EQ(action->text(), action->objectName());
    menu->close();

    const chart::Limits before = chart("Chart1")->visibleXRange();
    drag("Chart1", Qt::RightButton, at("Chart1", 0.5, 0.5), at("Chart1", 0.3, 0.5));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a right drag opened the menu";
    EXPECT_GT(chart("Chart1")->visibleXRange().minimum, before.minimum) << "the drag did not pan";
}

TEST_F(WindowChartMenu, ChartsAnswerNothingWhileTheirPageTakesNoInput) {
    // Neither the menu (by mouse or the Menu key) nor the wheel or the keys.
    auto expectNoAnswer = [this](const char* name) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(chart(name)->isEnabled());
        chart(name)->redrawNow();
        const chart::Limits shown = chart(name)->visibleXRange();
        EXPECT_EQ(rightClick(name), nullptr);
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(chart(name), &menuKey);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        const QPoint middle = at(name, 0.5, 0.5);
        QWheelEvent wheel(middle, chart(name)->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart(name), &wheel);
        QTest::keyClick(chart(name), Qt::Key_Plus);
        EXPECT_EQ(chart(name)->visibleXRange(), shown);
        if (auto* popup = QApplication::activePopupWidget())
            popup->close();
    };
    clickTab(1);
    expectNoAnswer("Chart1");
    clickTab(2);
    expectNoAnswer("Chart2");

    click("CheckBox1");
    load(writeFile("bad.txt", "0\n5\n1\n2\nbad\n"));
    ASSERT_EQ(reports.size(), 1u);
    clickTab(1);
    expectNoAnswer("Chart1");

    load(writeFile("good.txt", "0\n5\n1\n2\n3\n"));
    ASSERT_EQ(reports.size(), 1u);
    QMenu* menu = rightClick("Chart1");
    ASSERT_NE(menu, nullptr) << "the page takes input again";
    menu->close();
}

TEST_F(WindowChartMenu, MenuKeyOpensTheMenuOnTheFocusedChart) {
    loadReadings();
    drag("Chart1", Qt::LeftButton, at("Chart1", 0.2, 0.2), at("Chart1", 0.6, 0.8));  // zoom
    ASSERT_NE(chart("Chart1")->visibleXRange(), (chart::Limits{0, 99}));
    QApplication::setActiveWindow(form.get());
    chart("Chart1")->setFocus();
    // What the system sends the window for the Menu key.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QApplication::sendEvent(form->windowHandle(), &menuKey);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    choose(menu, "Restore scales");
    EXPECT_EQ(chart("Chart1")->visibleXRange(), (chart::Limits{0, 99}));
}

TEST_F(WindowChartMenu, RestoreScalesRestoresTheChartItWasOpenedOn) {
    loadReadings();
    clickTab(2);
    chart("Chart2")->redrawNow();
    const double valueMinimum = chart("Chart2")->valueMinimum();
    drag("Chart2", Qt::LeftButton, at("Chart2", 0.2, 0.2), at("Chart2", 0.6, 0.8));
    ASSERT_NE(chart("Chart2")->valueMinimum(), valueMinimum);
    choose(rightClick("Chart2"), "Restore scales");
    EXPECT_EQ(chart("Chart2")->visibleXRange(), (chart::Limits{0, 99}));
    EXPECT_EQ(chart("Chart2")->valueMinimum(), valueMinimum);
}

TEST_F(WindowChartMenu, StatisticsAreThoseOfThePointsShownOnBothCurves) {
    loadReadings();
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
        const double v = measurement::voltage(i < 50 ? 100 + i : 250 - i, 5, 0);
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
        return point < 0 ? 0 : shown.size() - point - 1;
    };
    auto unpadded = [&](QString shown) {
        if (shown.contains(separators.decimal)) {
            while (shown.endsWith(u'0'))
                shown.chop(1);
            if (shown.endsWith(separators.decimal))
                shown.chop(1);
        }
        return shown;
    };

    QMap<QString, QString> seen;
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
        ASSERT_GT(count, 10);
        EXPECT_EQ(seen[QString(name) + "Count"], text(count));
        EXPECT_EQ(unpadded(seen[QString(name) + "Minimum"]), text(expected->lowest));
        EXPECT_EQ(unpadded(seen[QString(name) + "Maximum"]), text(expected->highest));
        EXPECT_EQ(unpadded(seen[QString(name) + "Mean"]), text(mean));
        EXPECT_EQ(unpadded(seen[QString(name) + "Deviation"]), text(std::sqrt(squares / count)));
        const qsizetype columnDecimals = decimals(seen[QString(name) + "Minimum"]);
        EXPECT_GT(columnDecimals, 0);
        for (const char* row : {"Maximum", "Mean", "Deviation"})
            EXPECT_EQ(decimals(seen[QString(name) + row]), columnDecimals) << row;
    }
    // The first and the last sample counted, not the view's fractional edges.
    EXPECT_EQ(seen["Samples"], QStringLiteral("Samples %1 to %2, as shown")
                                   .arg(text(std::ceil(shown.minimum)), text(std::floor(shown.maximum))));
    EXPECT_NE(shown.minimum, std::ceil(shown.minimum)) << "the zoom's edges are whole samples";
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST_F(WindowChartMenu, StatisticsSayWhenNoSampleIsShownAndCopyAsTabSeparatedText) {
    loadReadings();
    // Zoomed between two samples, in two steps of more than 16 pixels: none
    // is shown.
    for (const chart::Limits samples : {chart::Limits{8, 13}, chart::Limits{10.2, 10.8}}) {
        const QCPAxis* axis = chart("Chart1")->xAxis;
        const int middle = chart("Chart1")->axisRect()->center().y();
        drag("Chart1", Qt::LeftButton, QPoint(qRound(axis->coordToPixel(samples.minimum)), middle - 20),
             QPoint(qRound(axis->coordToPixel(samples.maximum)), middle + 20));
    }
    ASSERT_GT(chart("Chart1")->visibleXRange().minimum, 10);
    ASSERT_LT(chart("Chart1")->visibleXRange().maximum, 11);

    QMap<QString, QString> seen;
    auto shownUp = whenModal<QDialog>([&seen](QDialog* dialog) {
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            if (!label->objectName().isEmpty())
                seen[label->objectName()] = label->text();
        dialog->reject();
    });
    choose(rightClick("Chart1"), "Statistics\u2026");
    ASSERT_TRUE(*shownUp);
    EXPECT_EQ(seen.keys(), QStringList{"Samples"}) << "figures shown for no points";
    EXPECT_EQ(seen["Samples"], "No samples in the range shown.");

    choose(rightClick("Chart1"), "Restore scales");
    for (const char* how : {"Copy button", "Ctrl+C"}) {
        SCOPED_TRACE(how);
        QApplication::clipboard()->clear();
        shownUp = whenModal<QDialog>([how](QDialog* dialog) {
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
        const chart::Limits shown = chart("Chart1")->visibleXRange();
        const auto answered = answerSaveDialog(c.typed);
        choose(rightClick("Chart1"), c.command);
        ASSERT_TRUE(*answered);
        const auto expected = plotted(std::string_view(c.command).starts_with("Export visible")
                                          ? shown
                                          : chart::Limits{-INFINITY, INFINITY});
        ASSERT_GT(expected.size(), 10u);
        ASSERT_EQ(readCsv(c.written), expected);
    }
    EXPECT_LT(readCsv(folder.file("shown.csv")).size(), 90u) << "the zoom showed every point";
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowChartMenu, ImagesAreOfTheChartAsShown) {
    loadReadings();
    auto redPixels = [](const QImage& image) {
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(Qt::red);
        return red;
    };
    choose(rightClick("Chart1"), "Copy image");
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_EQ(copied.size(), chart("Chart1")->size());
    EXPECT_GT(redPixels(copied), 50);

    const auto answered = answerSaveDialog(folder.file("chart.png"));
    choose(rightClick("Chart1"), "Save image\u2026");
    ASSERT_TRUE(*answered);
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
                emit types->activated(types->currentIndex());
                afterFilter = name->text();
            }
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
    const Case cases[] = {
        {"Save image\u2026", folder.file("chart.bmp"),
         "'chart.bmp' does not end in .png, .jpg, .jpeg, .pdf or .svg."},
        {"Export data\u2026", folder.file("none/all.csv"),
         QString::fromStdString("Cannot write '" + folder.file("none/all.csv") +
                                "': No such file or directory.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        reports.clear();
        const auto answered = answerSaveDialog(c.typed);
        choose(rightClick("Chart1"), c.command);
        ASSERT_TRUE(*answered);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].text, c.report);
    }
    EXPECT_EQ(contentOf(folder.file("chart.bmp")), "(missing)");
}

TEST_F(WindowChartMenu, CursorCommandsActAtTheSampleTheMenuWasOpenedAt) {
    loadReadings();
    using Cursor = chart::ChartCursors::Cursor;
    auto* cursors = form->findChild<chart::ChartCursors*>("Cursors");
    ASSERT_NE(cursors, nullptr);
    auto menuAt = [this](double across) {
        QTest::mouseClick(chart("Chart1"), Qt::RightButton, Qt::NoModifier, at("Chart1", across, 0.5));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    const std::optional<double> quarter = chart("Chart1")->sampleAt(at("Chart1", 0.25, 0.5));
    const std::optional<double> threeQuarters = chart("Chart1")->sampleAt(at("Chart1", 0.75, 0.5));
    ASSERT_TRUE(quarter && threeQuarters);

    QMenu* menu = menuAt(0.25);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->findChild<QAction*>("Copy measurement")->isEnabled()) << "without a cursor";
    choose(menu, "Set cursor A here");
    choose(menuAt(0.75), "Set cursor B here");
    EXPECT_EQ(cursors->at(Cursor::A), quarter);
    EXPECT_EQ(cursors->at(Cursor::B), threeQuarters);

    const auto rateAsked = whenModal<QInputDialog>([](QInputDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "SampleRateDialog");
        dialog->setTextValue("4");
        dialog->accept();
    });
    choose(menuAt(0.5), "Sample rate\u2026");
    ASSERT_TRUE(*rateAsked);
    EXPECT_EQ(cursors->rate(), 4.0);

    choose(menuAt(0.5), "Copy measurement");
    EXPECT_EQ(QApplication::clipboard()->text(), chart("Chart1")->measurementText());
    EXPECT_TRUE(QApplication::clipboard()->text().startsWith("\tsample\ts\tV\t°C\nA\t"));

    const auto answered = answerSaveDialog(folder.file("between.csv"));
    choose(menuAt(0.5), "Export data between cursors\u2026");
    ASSERT_TRUE(*answered);
    const QStringList lines = QString::fromStdString(contentOf(folder.file("between.csv"))).split(u'\n');
    ASSERT_EQ(lines.size(), qsizetype(*threeQuarters - *quarter + 3));  // the header, and an empty last
    EXPECT_EQ(lines[0], "sample,seconds,volts,degrees");
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("%1,%2,").arg(*quarter).arg(*quarter / 4)));

    // The Menu key with no readout up acts at the view's middle.
    QApplication::setActiveWindow(form.get());
    chart("Chart1")->setFocus();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QApplication::sendEvent(form->windowHandle(), &menuKey);
    choose(qobject_cast<QMenu*>(QApplication::activePopupWidget()), "Set cursor B here");
    EXPECT_NEAR(*cursors->at(Cursor::B), 49.5, 1);

    choose(menuAt(0.5), "Clear cursors");
    EXPECT_FALSE(cursors->anySet());
    cursors->set(Cursor::A, 10);
    form->findChild<QAction*>("Reload")->trigger();
    EXPECT_FALSE(cursors->anySet()) << "Reload kept the cursors";
    EXPECT_TRUE(reports.empty());
}

}  // namespace
