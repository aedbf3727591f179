// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window with its charts' context menu, driven through the events a
// user makes.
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

    // Answers the next file dialog, of that object name, with `path` as
    // typed and its `button`.
    static std::shared_ptr<bool> answerFileDialog(const char* objectName, const std::string& path,
                                                  QDialogButtonBox::StandardButton button) {
        return whenModal<QFileDialog>([objectName, path, button](QFileDialog* dialog) {
            EXPECT_EQ(dialog->objectName(), objectName);
            QApplication::setActiveWindow(dialog);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, QString::fromStdString(path));
            QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(button), Qt::LeftButton);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog did not take " << path;
                dialog->reject();
            }
        });
    }
    // Answers the next file-save dialog with `path`, as typed.
    static std::shared_ptr<bool> answerSaveDialog(const std::string& path) {
        return answerFileDialog("SaveDialog", path, QDialogButtonBox::Save);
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
