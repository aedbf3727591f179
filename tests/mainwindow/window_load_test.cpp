// SPDX-License-Identifier: GPL-3.0-or-later

#include <QCheckBox>
#include <QTabWidget>

#include "window_test.h"

namespace {

// Loads small files through the window's file dialog, or directly with load(), and checks the edit
// boxes, both charts, the enabled pages and the collected error reports. A file starts with two
// header lines, the lowest value and the range, followed by one reading per line. header() writes
// the range with the view's own decimal separator, because the window converts numbers in the
// user's notation. The dialog is modal, so a test sets up its handler with whenModal before the
// click that opens it, and reads what the handler stored afterwards.
class WindowLoad : public WindowTest {
protected:
    // "2" and "1.5" in the user's notation.
    std::string header() const { return std::string("2\n1") + form->view().decimalSeparator() + "5\n"; }
};

TEST_F(WindowLoad, ChosenFileFillsTheBoxesPlotsAndEnablesTheDataPages) {
    const std::string file = writeFile("device.txt", header() + "0\n255\n");
    // With the box checked the Load itself plots every reading, so both counts are final on return
    // without any playback.
    click("CheckBox1");
    loadThroughDialog(file);

    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "2");
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), QString("1") + QChar(form->view().decimalSeparator()) + "5");
    EXPECT_EQ(pointCount("Chart1"), 2);
    EXPECT_EQ(pointCount("Chart2"), 2);
    auto* chart1 = child<chart::MeasurementChart>("Chart1");
    EXPECT_EQ(chart1->valueMinimum(), 2.0);
    // The second header line is a span, not an upper limit: 2 + 1.5 = 3.5.
    EXPECT_EQ(chart1->valueMaximum(), 3.5);
    EXPECT_TRUE(child("TabSheet2")->isEnabled());
    EXPECT_TRUE(child("TabSheet3")->isEnabled());
}

TEST_F(WindowLoad, CancelChangesNothingAndTheDialogStartsFromTheLastChoice) {
    const std::string file = writeFile("device.txt", header());
    loadThroughDialog(file);
    ASSERT_TRUE(reports.empty());

    QStringList offered;
    QString nameBox;
    const auto seen = whenModal<QFileDialog>([&](QFileDialog* dialog) {
        offered = dialog->selectedFiles();
        nameBox = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                          Qt::LeftButton);
    });
    // A marker: a Load that read the header again would replace it with "2".
    child<QLineEdit>("Edit1")->setText("typed");
    click("Button1");
    // The handler fills offered and nameBox, so they mean something only if it ran.
    ASSERT_TRUE(*seen);
    EXPECT_EQ(offered, QStringList{QString::fromStdString(file)});
    EXPECT_EQ(nameBox, QString::fromStdString(file));
    // A Load that went on would have read the (empty) rest of the file as a header.
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "typed");
    EXPECT_TRUE(reports.empty());
}

// Return takes the typed name while the name box offers its completions; they
// go with the dialog.
TEST_F(WindowLoad, CompletionsGoWithTheDialogWhenReturnTakesTheTypedName) {
    const std::string file = writeFile("device.txt", header());
    bool offered = false;
    const auto answered = whenModal<QFileDialog>([&](QFileDialog* dialog) {
        // setFocus() gives the name box the keyboard only while its window is the active one.
        QApplication::setActiveWindow(dialog);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        name->setFocus();
        name->clear();
        QTest::keyClicks(name, QString::fromStdString(file));
        // The folder is read in the background; the completions follow.
        offered = spinUntil([] { return QApplication::activePopupWidget() != nullptr; });
        QWidget* popup = QApplication::activePopupWidget();
        // An open popup takes the keys, so Return goes there first. Without a popup it goes to the
        // name box, which still closes the dialog and lets the check of offered fail.
        QTest::keyClick(popup ? popup : name, Qt::Key_Return);
    });
    click("Button1");
    ASSERT_TRUE(*answered);
    ASSERT_TRUE(offered) << "no completions were offered";
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "2");
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // activePopupWidget() names one popup at most, so every top-level window is searched for one
    // left visible.
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->windowType() == Qt::Popup)
            << window->metaObject()->className();
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowLoad, TypedNameOfAMissingFileIsReturnedAndReportedNotFound) {
    loadThroughDialog(folder.file("missing.txt"));

    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].caption, "mainwindow_tests");
    EXPECT_EQ(reports[0].text, "File not found.");
    EXPECT_FALSE(child("TabSheet2")->isEnabled());
    // No header was read, so the box stays empty.
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "");
}

}  // namespace

namespace {

TEST_F(WindowLoad, HugeHeaderLineIsShownShortenedButConvertedWhole) {
    // 0.000...05, two million digits long: zero once converted, but not a number
    // at all if the shortened text shown in the box were converted instead.
    const std::string line =
        "0" + std::string(1, form->view().decimalSeparator()) + std::string(2'000'000, '0') + "5";
    loadThroughDialog(writeFile("huge.txt", line + "\n1\n"));
    EXPECT_TRUE(reports.empty());
    // The line itself has 1 + 1 + 2,000,000 + 1 = 2,000,003 characters.
    EXPECT_LE(child<QLineEdit>("Edit1")->text().size(), 1000);
    // The value is far below the smallest double, so it converts to exactly 0; the maximum is then
    // 0 + 1 = 1.
    EXPECT_EQ(child<chart::MeasurementChart>("Chart1")->valueMinimum(), 0.0);
    EXPECT_EQ(child<chart::MeasurementChart>("Chart1")->valueMaximum(), 1.0);
}

TEST_F(WindowLoad, HugeBadReadingIsReportedWithItsStartAndEnd) {
    // 500,002 characters that are no integer because of the final x, which only a conversion of
    // the whole line can find.
    const std::string reading = "7" + std::string(500'000, ' ') + "x";
    click("CheckBox1");
    loadThroughDialog(writeFile("bad.txt", header() + reading + "\n"));
    ASSERT_EQ(reports.size(), 1u);
    const QString& text = reports[0].text;
    EXPECT_LE(text.size(), 1001);
    EXPECT_TRUE(text.startsWith("'7   ")) << text.left(20).toStdString();
    EXPECT_TRUE(text.endsWith("x' is not a valid integer value.")) << text.right(40).toStdString();
    // U+2026, the ellipsis, marks the place where the middle was cut out.
    EXPECT_TRUE(text.contains(QChar(0x2026)));
}

// Either chart's readout gives the sample's voltage and its degrees, in the
// user's notation.
TEST_F(WindowLoad, EitherChartsReadoutGivesBothValuesOfTheSampleUnderTheMouse) {
    click("CheckBox1");
    load(writeFile("device.txt", std::string("0\n5\n0\n255\n")));
    ASSERT_TRUE(reports.empty());
    ASSERT_EQ(pointCount("Chart1"), 2);
    const double lastX = points("Chart1").x(1);
    // Reading 255 is full scale: 0 + 5 = 5 V, which the second chart shows as 227 degrees.
    const QString expected = QStringLiteral("sample %1\n5 V (5)\n227 \u00b0C (227)").arg(lastX);
    for (const auto& [page, name] : {std::pair{1, "Chart1"}, std::pair{2, "Chart2"}}) {
        clickTab(page);
        auto* chart = child<chart::MeasurementChart>(name);
        // coordToPixel() works from the laid-out axis rectangle, so the page is shown and the
        // chart redrawn before the position is computed.
        chart->redrawNow();
        // Just inside the plot area, whose right edge is the last sample.
        const QPoint last(qRound(chart->xAxis->coordToPixel(lastX)) - 2, chart->axisRect()->center().y());
        EXPECT_EQ(chart->readoutText(last), expected) << name;
    }
}

}  // namespace
