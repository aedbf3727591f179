// SPDX-License-Identifier: GPL-3.0-or-later

// Files compared with the one being looked at, through the charts' menu:
// drawn beside its curves, in the readout, the cursors' box, the statistics
// and the data exported, listed and removed; a file that cannot be read, or a
// fifth, changes nothing.
#include <QLabel>
#include <QMap>

#include "chart/chart_references.h"
#include "pixels.h"
#include "window_chart_menu.h"

namespace {

class WindowCompare : public WindowChartMenu {
protected:
    // "Compare with file…" from the Voltage chart's menu, its dialog
    // answered with `path` as typed.
    void compare(const std::string& path) {
        const auto answered = answerFileDialog("CompareDialog", path, QDialogButtonBox::Open);
        choose(rightClick("Chart1"), QStringLiteral("Compare with file\u2026"));
        EXPECT_TRUE(*answered) << "the dialog did not open";
    }
    // The names the menu's "References" lists.
    QStringList listed() {
        QMenu* menu = rightClick("Chart1");
        auto* references = menu->findChild<QMenu*>(QStringLiteral("References"));
        QStringList names;
        for (const QAction* action : references->actions())
            names << action->text();
        menu->close();
        return names;
    }
    // Removes the reference listed as `name` through the menu.
    void remove(const QString& name) {
        QMenu* menu = rightClick("Chart1");
        auto* references = menu->findChild<QMenu*>(QStringLiteral("References"));
        for (QAction* action : references->actions())
            if (action->text() == name)
                action->menu()->findChild<QAction*>(QStringLiteral("Remove"))->trigger();
        menu->close();
    }
    int referenceSeries() const { return chart("Chart1")->seriesCount() - 2; }
};

TEST_F(WindowCompare, ComparedFilesShowEverywhereTheCurvesDo) {
    loadReadings();  // 100 readings, samples 0 to 99
    struct Case {
        const char* name;
        SampleText file;
        double at50;  // the reference's volts at sample 50, if it has one there
    };
    const Case cases[] = {
        {"shorter.txt", SampleText().repeat(60, "255"), 5},
        {"longer.txt", SampleText().repeat(300, "51"), 1},
        {"other header.txt", SampleText("2", "1.5").repeat(100, "255"), 3.5},
    };
    for (const Case& c : cases)
        compare(c.file.writeTo(folder, c.name));
    ASSERT_TRUE(reports.empty());
    EXPECT_EQ(listed(), (QStringList{"shorter.txt", "longer.txt", "other header.txt"}));
    ASSERT_EQ(referenceSeries(), 3);

    // Drawn behind the curves, in their colours, on both charts; the sample
    // axis spans the longest.
    chart("Chart1")->redrawNow();
    const QImage image = chart("Chart1")->grab().toImage();
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GT(pixelsOf(image, chart::referenceColours[i]), 40) << cases[i].name;
    EXPECT_EQ(chart("Chart1")->visibleXRange().maximum, 299);

    // In the readout, after the curves' values.
    const QString readout = chart("Chart1")->readoutText(
        {qRound(chart("Chart1")->xAxis->coordToPixel(50)), at("Chart1", 0, 0.5).y()});
    EXPECT_TRUE(readout.contains("\nshorter.txt: 5 V (5)\nshorter.txt: 227 °C (227)\nlonger.txt: 1 V (1)"))
        << readout.toStdString();

    // In the cursors' box, at each cursor, and less the curves' there.
    auto* cursors = form->findChild<chart::ChartCursors*>(QStringLiteral("Cursors"));
    cursors->set(chart::ChartCursors::Cursor::A, 50);
    const QString box = chart("Chart1")->measurementText();
    const double curve50 = measurement::voltage(200, 5, 0);
    for (const Case& c : cases) {
        const QString name =
            QString(c.name).size() <= 12 ? QString(c.name) : QString(c.name).left(11) + u'\u2026';
        EXPECT_TRUE(box.contains(name + QStringLiteral(" at A\t50\t"))) << box.toStdString();
        EXPECT_TRUE(
            box.contains(u'\t' + chart::formatExact(c.at50 - curve50, userSeparators().decimal) + u'\t'))
            << c.name << box.toStdString();
    }

    // In the statistics, each file's columns after the curves'.
    QMap<QString, QString> seen;
    const auto shownUp = whenModal<QDialog>([&seen](QDialog* dialog) {
        for (const QLabel* label : dialog->findChildren<QLabel*>())
            seen[label->objectName()] = label->text();
        dialog->reject();
    });
    choose(rightClick("Chart1"), "Statistics\u2026");
    ASSERT_TRUE(*shownUp);
    EXPECT_EQ(seen["Reference1VoltageCount"], "60");
    EXPECT_EQ(seen["Reference2DegreesMaximum"],
              chart::formatNumber(measurement::degrees(1), userSeparators()));
    EXPECT_EQ(seen["Samples"], "Samples 0 to 299, as shown");

    // In the data exported, in columns of their own.
    const std::string csv = folder.file("out.csv");
    const auto answered = answerSaveDialog(csv);
    choose(rightClick("Chart1"), "Export data\u2026");
    ASSERT_TRUE(*answered);
    const QStringList lines = QString::fromStdString(contentOf(csv)).split(u'\n');
    ASSERT_EQ(lines.size(), 302);
    EXPECT_EQ(lines[0],
              "sample,volts,degrees,volts:shorter.txt,degrees:shorter.txt,volts:longer.txt,"
              "degrees:longer.txt,volts:other header.txt,degrees:other header.txt");
    const auto exact = [](double value) {
        char text[32];
        *std::to_chars(text, text + 31, value).ptr = '\0';
        return QString::fromLatin1(text);
    };
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",5,227,1,%1,3.5,%2")
                                      .arg(exact(measurement::degrees(1)), exact(measurement::degrees(3.5)))))
        << lines[1].toStdString();
    EXPECT_EQ(lines[101], QStringLiteral("100,,,,,1,%1,,").arg(exact(measurement::degrees(1))));

    // A Load, "Reset" and "Reload" leave them; "Remove" lets one go.
    load(SampleText().repeat(5, "7").writeTo(folder, "more.txt"));
    click("CheckBox1");
    clickTab(1);
    click("Button4");
    form->findChild<QAction*>("Reload")->trigger();
    EXPECT_EQ(referenceSeries(), 3);
    remove("longer.txt");
    EXPECT_EQ(listed(), (QStringList{"shorter.txt", "other header.txt"}));
    EXPECT_EQ(referenceSeries(), 2);
    EXPECT_EQ(chart("Chart1")->visibleXRange().maximum, 99);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowCompare, AFileThatCannotBeComparedIsReportedAndChangesNothing) {
    loadReadings();
    compare(SampleText().add("1").add("x").writeTo(folder, "bad.txt"));
    compare(folder.file("missing.txt"));
    EXPECT_EQ(referenceSeries(), 0);
    EXPECT_TRUE(listed().isEmpty());
    for (int i = 0; i < 5; ++i)
        compare(SampleText().repeat(3, "9").writeTo(folder, "ok" + std::to_string(i) + ".txt"));
    EXPECT_EQ(referenceSeries(), 4);
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0].text, "'x' is not a valid integer value.");
    EXPECT_EQ(reports[1].text, "File not found.");
    EXPECT_EQ(reports[2].text, "At most four files can be compared; remove one first.");
}

}  // namespace
