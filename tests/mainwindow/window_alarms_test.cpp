// SPDX-License-Identifier: GPL-3.0-or-later

// The alarm on the degrees through the window: "Alarm…" and "Alarms…" in
// the charts' menu, the bands on the Degree chart, the excursions told once
// each while a followed file or a recording brings them, and the Recording
// window's list of them.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "alarm_notifier.h"
#include "chart/chart_cursors.h"
#include "chart/regional_settings.h"
#include "device/recording_request.h"
#include "pseudo_terminal.h"
#include "sample_text.h"
#include "window_alarms.h"
#include "window_chart_menu.h"

namespace {

// Counts what it is told instead of telling the desktop.
class CountingNotifier : public AlarmNotifier {
public:
    // The window takes ownership of the notifier, so what was told is kept outside it, where the
    // test can read it.
    explicit CountingNotifier(std::vector<QString>& told) : told_(told) {}
    void notify(const QString& summary, const QString& body) override {
        // Summary and body are joined by a line end, so that one string comparison covers both.
        told_.push_back(summary + u'\n' + body);
    }

private:
    std::vector<QString>& told_;
};

// Readings at 128 (-22 °C), with 200 (119 °C) above 0 °C and 50 (-175 °C)
// below -40 °C where given.
std::string readings(int count, const std::vector<std::pair<int, int>>& hot,
                     const std::vector<int>& cold = {}) {
    // One reading per line. Both ends of a hot range are included, so {10, 19} makes ten samples;
    // the cold ones are applied last and win where both name a sample.
    std::string text;
    for (int i = 0; i < count; ++i) {
        // On the scale from 0 to 5, 128 is 128 * 5 / 255 = 2.51 V, and 2.51 * 100 - 273 gives
        // about -22 °C.
        int byte = 128;
        for (const auto& [from, to] : hot)
            if (i >= from && i <= to)
                byte = 200;
        for (const int at : cold)
            if (i == at)
                byte = 50;
        text += std::to_string(byte) + "\n";
    }
    return text;
}

class WindowAlarmsTest : public WindowChartMenu {
protected:
    WindowAlarmsTest() {
        QApplication::setActiveWindow(form.get());
        // Replaced before a test loads anything, so that no test raises a notification on the
        // desktop.
        alarms()->setNotifier(std::make_unique<CountingNotifier>(told));
    }

    WindowAlarms* alarms() const { return child<WindowAlarms>("Alarms"); }

    // Loads `text` after the header 0 / 5, "don't simulate" checked, and shows the Degree page.
    void loadDegrees(const std::string& text) {
        click("CheckBox1");
        load(writeFile("run.txt", "0\n5\n" + text));
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(reports.empty());
        clickTab(2);
    }

    // Clicks the window's command `text` in the menu.
    static void chooseCommand(QMenu* menu, const QString& text) {
        const QList<QAction*> offered = menu->actions();
        // Commands are found by object name, not by the text shown.
        const auto found = std::find_if(offered.begin(), offered.end(), [&text](const QAction* action) {
            return action->objectName() == text;
        });
        ASSERT_NE(found, offered.end()) << text.toStdString();
        // A real click on the entry triggers the action and closes the menu as it would for a
        // user.
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(*found).center());
    }

    std::vector<QString> told;
};

TEST_F(WindowAlarmsTest, AlarmAsksForTheLimitsAndAlarmsListsTheExcursions) {
    // Three stretches lie outside the limits set later: 10 to 19 (10 samples), 30 to 32 (3
    // samples) and 40 to 44 (5 samples). A delay of 3.5 samples drops the middle one.
    loadDegrees(readings(60, {{10, 19}, {30, 32}}, {40, 41, 42, 43, 44}));
    QMenu* menu = rightClick("Chart2");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(child<QAction>("Alarms\u2026")->isEnabled()) << "no limits yet";

    // The fields and texts use the user's decimal separator, so the test builds its 3.5 from it
    // instead of assuming a point.
    const QChar decimal = userSeparators().decimal;
    // Set up before the command is chosen, because the dialog has come and gone by the time
    // chooseCommand() returns. `asked` then tells whether this handler ran at all.
    const auto asked = whenModal<QDialog>([decimal](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "AlarmDialog");
        auto* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        // Clears the field before typing, since keys would otherwise add to the text already
        // there.
        const auto type = [dialog](const char* name, const QString& text) {
            auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(name));
            ASSERT_NE(edit, nullptr) << name;
            edit->clear();
            QTest::keyClicks(edit, text);
        };
        type("Above", QStringLiteral("x"));
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Problem"))->text(),
                  QStringLiteral("Above takes a number of degrees."));
        type("Above", QStringLiteral("0"));
        // Each field holds a valid number here; it is the pair that is refused, as 5 is not below
        // 0.
        type("Below", QStringLiteral("5"));
        EXPECT_FALSE(ok->isEnabled()) << "below not under above";
        type("Below", QStringLiteral("-40"));
        // The limits are now in order, so only the negative delay keeps OK disabled.
        type("After", QStringLiteral("-1"));
        EXPECT_FALSE(ok->isEnabled());
        // In samples, no rate being known, in the user's notation.
        type("After", QStringLiteral("3%1").arg(decimal) + u'5');
        EXPECT_TRUE(ok->isEnabled());
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    chooseCommand(menu, QStringLiteral("Alarm\u2026"));
    ASSERT_TRUE(*asked);
    ASSERT_TRUE(alarms()->limits());
    // The delay comes back as the number 3.5, whichever separator it was typed with.
    EXPECT_EQ(*alarms()->limits(), (model::AlarmLimits{0, -40, 3.5}));

    // The menu closed with the click, so it is opened anew for the next command.
    menu = rightClick("Chart2");
    ASSERT_TRUE(child<QAction>("Alarms\u2026")->isEnabled());
    const auto listed = whenModal<QDialog>([decimal](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), "AlarmsDialog");
        EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("Summary"))->text(),
                  QStringLiteral("Above 0 °C or below -40 °C for 3%1 samples: 2 excursions.")
                      .arg(QString(decimal) + u'5'));
        auto* list = dialog->findChild<QTreeWidget*>(QStringLiteral("Excursions"));
        ASSERT_EQ(list->topLevelItemCount(), 2);
        // The columns are the first sample, the last sample, the length and the extreme value.
        // Both ends count towards the length: 10 to 19 is 10 samples.
        const QStringList first{list->topLevelItem(0)->text(0), list->topLevelItem(0)->text(1),
                                list->topLevelItem(0)->text(2), list->topLevelItem(0)->text(3)};
        EXPECT_EQ(first,
                  (QStringList{"10", "19", "10 samples",
                               chart::formatFigure(measurement::degrees(measurement::voltage(200, 5, 0)),
                                                   userSeparators()) +
                                   " °C"}));
        // The second row is the cold stretch, which shows that 30 to 32 was left out and that
        // falling below the lower limit counts as well.
        EXPECT_EQ(list->topLevelItem(1)->text(0), "40");
        EXPECT_EQ(list->topLevelItem(1)->text(2), "5 samples");
        dialog->reject();
    });
    chooseCommand(menu, QStringLiteral("Alarms\u2026"));
    EXPECT_TRUE(*listed);

    // Asked again, it shows the limits as set; with both limits emptied there is no alarm.
    menu = rightClick("Chart2");
    const auto cleared = whenModal<QDialog>([decimal](QDialog* dialog) {
        auto* above = dialog->findChild<QLineEdit*>(QStringLiteral("Above"));
        auto* after = dialog->findChild<QLineEdit*>(QStringLiteral("After"));
        EXPECT_EQ(above->text(), "0");
        EXPECT_EQ(after->text(), QStringLiteral("3%1").arg(decimal) + u'5');
        above->clear();
        dialog->findChild<QLineEdit*>(QStringLiteral("Below"))->clear();
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    chooseCommand(menu, QStringLiteral("Alarm\u2026"));
    EXPECT_TRUE(*cleared);
    // No limits at all, rather than limits with two empty sides.
    EXPECT_FALSE(alarms()->limits());
    EXPECT_FALSE(child<QAction>("Alarms\u2026")->isEnabled());
    EXPECT_TRUE(told.empty()) << "a Load tells no alarm";
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowAlarmsTest, TheDegreeChartShadesEachExcursionBehindItsCurve) {
    // Samples 100 to 149 are hot. The columns probed are 123 inside the stretch and 63 and 237 on
    // either side of it.
    loadDegrees(readings(300, {{100, 149}}));
    auto* degrees = chart("Chart2");
    // A row above the curve's level of -22 °C and under the axis' top; the
    // band's middle and a column well outside it.
    const auto pixelAt = [degrees](double sample) {
        // Draws at once, so that the picture grabbed shows the limits just set and not the state
        // before them.
        degrees->redrawNow();
        const QImage shown = degrees->grab().toImage();
        // The axis gives logical pixels while the grabbed image may have more, hence the factor of
        // the device pixel ratio.
        const int row = qRound(degrees->yAxis->coordToPixel(57.3) * shown.devicePixelRatio());
        return shown.pixelColor(qRound(degrees->xAxis->coordToPixel(sample) * shown.devicePixelRatio()), row);
    };
    // Taken before there are limits, as the colour to compare with; column 237 matching it shows
    // that neither spot lies on a line or label.
    const QColor plain = pixelAt(123);
    EXPECT_EQ(pixelAt(237), plain);

    // The stretch of 50 samples is far longer than the delay of 10.
    form->setAlarmLimits(model::AlarmLimits{0, std::nullopt, 10});
    const QColor band = pixelAt(123);
    EXPECT_EQ(pixelAt(237), plain) << "outside the excursion";
    EXPECT_EQ(pixelAt(63), plain);
    // Orange over the panel's grey: less blue, red much as it was.
    EXPECT_LT(band.blue(), plain.blue() - 30) << band.name().toStdString();
    EXPECT_GE(band.red(), plain.red() - 15) << band.name().toStdString();
    // Taking the limits away must remove the band and not just stop adding new ones.
    form->setAlarmLimits(std::nullopt);
    EXPECT_EQ(pixelAt(123), plain);
}

TEST_F(WindowAlarmsTest, AnExcursionBeginningWhileAFileIsFollowedIsToldOnce) {
    // Set before the load, so the excursion in the file is already found when following begins.
    form->setAlarmLimits(model::AlarmLimits{0, std::nullopt, 3});
    loadDegrees(readings(20, {{5, 9}}));
    child<QAction>("Follow file")->trigger();
    ASSERT_TRUE(child<QAction>("Follow file")->isChecked());
    EXPECT_TRUE(told.empty()) << "what the file held is listed, not told";
    ASSERT_EQ(alarms()->excursions().size(), 1u);

    // Counts the points expected on the chart. Each append waits until they have arrived, so the
    // checks of `told` after it see the batch fully processed.
    int readingsIn = 20;
    const auto append = [&](const std::string& lines) {
        folder.append("run.txt", lines);
        readingsIn += int(std::count(lines.begin(), lines.end(), '\n'));
        ASSERT_TRUE(QTest::qWaitFor([&] { return pointCount("Chart2") == readingsIn; }, 10000));
    };
    // These are samples 20 and 21, two of the three the delay asks for.
    append("200\n200\n");
    EXPECT_EQ(told.size(), 0u) << "shorter than the delay so far";
    // Sample 22 makes it three: a length equal to the delay is enough. The message names sample
    // 20, where the excursion began, not 22, where it became long enough.
    append("200\n");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("Degrees above 0 °C\nSince sample 20 ")))
        << told[0].toStdString();
    // Samples 23 and 24 prolong the excursion and 25 ends it, in separate batches; neither may
    // tell it again.
    append("200\n200\n");
    append("128\n");
    EXPECT_EQ(told.size(), 1u) << "the same excursion";
    // Samples 26 to 29 are hot again after the cool 25, which makes a new excursion, told in its
    // turn.
    append("200\n200\n200\n200\n128\n");
    EXPECT_EQ(told.size(), 2u);
    // The listed ones are 5 to 9 from the load, 20 to 24 and 26 to 29; only the last two were
    // told.
    EXPECT_EQ(alarms()->excursions().size(), 3u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowAlarmsTest, TheRecordingWindowListsAndCountsTheExcursions) {
    PseudoTerminal device;
    form->setAlarmLimits(model::AlarmLimits{0, std::nullopt, 2});
    const std::string file = folder.file("recorded.txt");
    // The header 0 and 5 gives the readings the same scale as in the loaded files, so 200 is again
    // about 119 °C.
    form->recordOnStart({QString::fromStdString(device.port()), 115200, QString::fromStdString(file),
                         device::RecordingRequest::Format::Text, device::RecordingRequest::Header{"0", "5"}});
    // Samples 1 to 3 are hot: three samples, against a delay of two.
    ASSERT_TRUE(device.send("128\n200\n200\n200\n128\n"));
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart2") == 5; }));
    EXPECT_EQ(told.size(), 1u);

    // Opened only after the excursion has ended, so the window has to list what came before it as
    // well.
    child<QAction>("Recording\u2026")->trigger();
    auto* window = form->findChild<QWidget*>(QStringLiteral("RecordingWindow"));
    ASSERT_NE(window, nullptr);
    auto* count = window->findChild<QLabel*>(QStringLiteral("AlarmCount"));
    auto* list = window->findChild<QTreeWidget*>(QStringLiteral("AlarmList"));
    ASSERT_NE(count, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(count->text(), QStringLiteral("Above 0 °C for 2 samples: 1 excursion."));
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0), "1");
    EXPECT_EQ(list->topLevelItem(0)->text(1), "3");

    // Samples 5 to 8 are hot and no cool one follows, so the excursion is still open when the list
    // is read.
    ASSERT_TRUE(device.send("200\n200\n200\n200\n"));
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart2") == 9; }));
    // The window stays open and is not asked to refresh: the count and the list have to follow the
    // recording by themselves.
    EXPECT_EQ(count->text(), QStringLiteral("Above 0 °C for 2 samples: 2 excursions."));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // While it goes on, the latest sample, 8, stands as its end.
    EXPECT_EQ(list->topLevelItem(1)->text(1), "8") << "still going on";
    EXPECT_EQ(told.size(), 2u);

    // A rate known meanwhile gives the count and every row their seconds.
    child<chart::ChartCursors>("Cursors")->setRate(10);
    EXPECT_TRUE(count->text().contains(QStringLiteral("(0.2 s)"))) << count->text().toStdString();
    EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("3 samples (0.3 s)"));
    child<QAction>("Stop recording")->trigger();
    EXPECT_TRUE(reports.empty());
}

}  // namespace
