// SPDX-License-Identifier: GPL-3.0-or-later

// The charts' context menu: opening it, and the commands that act on the charts
// and the cursors.
#include "window_chart_menu.h"

namespace {

// Checks how the charts' context menu opens, by right click and by the Menu key, when it must stay
// shut, and what its commands do to the view, the cursors and the time axis. Most tests load 100
// readings first, so the full view is samples 0 to 99, and then change the view or the cursors
// through mouse events. Commands are looked up by object name in the popup that is open at that
// moment, so a menu has to be up before one is chosen. Both charts are used, to tell what acts on
// one of them from what they share.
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
                               "Time axis",
                               "",
                               "Compare with file\u2026",
                               "References",
                               "",  // the window's own commands after a separator
                               "Follow file",
                               "Reload",
                               "Record from device\u2026",
                               "Stop recording",  // shown instead while recording
                               "Recording\u2026",
                               "",
                               "Alarm\u2026",
                               "Alarms\u2026"};
    EXPECT_EQ(names, commands);
    // The tests find commands by object name, so this ties those names to the words the user
    // reads.
    for (const QAction* action : menu->actions())
        EXPECT_EQ(action->text(), action->objectName());
    // The menu must be gone before the drag, or the check for an open popup below would find this
    // one.
    menu->close();

    const chart::Limits before = chart("Chart1")->visibleXRange();
    // Dragging to the left by a fifth of the width pulls later samples into view, so the lower end
    // of the range has to rise.
    drag("Chart1", Qt::RightButton, at("Chart1", 0.5, 0.5), at("Chart1", 0.3, 0.5));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a right drag opened the menu";
    EXPECT_GT(chart("Chart1")->visibleXRange().minimum, before.minimum) << "the drag did not pan";
}

TEST_F(WindowChartMenu, ChartsAnswerNothingWhileTheirPageTakesNoInput) {
    // Neither the menu (by mouse or the Menu key) nor the wheel or the keys.
    auto expectNoAnswer = [this](const char* name) {
        SCOPED_TRACE(name);
        // An assertion inside the lambda leaves the lambda only; the test goes on with the next
        // chart.
        ASSERT_FALSE(chart(name)->isEnabled());
        chart(name)->redrawNow();
        // Taken after the redraw and before any input, to be compared once the wheel and the key
        // have been tried.
        const chart::Limits shown = chart(name)->visibleXRange();
        EXPECT_EQ(rightClick(name), nullptr);
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(chart(name), &menuKey);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        const QPoint middle = at(name, 0.5, 0.5);
        // An angle of 120 is one notch of an ordinary mouse wheel, given without a pixel distance.
        QWheelEvent wheel(middle, chart(name)->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chart(name), &wheel);
        QTest::keyClick(chart(name), Qt::Key_Plus);
        EXPECT_EQ(chart(name)->visibleXRange(), shown);
        // If a menu did open, it is closed here so that one failure does not carry over to the
        // next chart.
        if (auto* popup = QApplication::activePopupWidget())
            popup->close();
    };
    // Nothing has been loaded yet, so both pages are expected to be disabled.
    clickTab(1);
    expectNoAnswer("Chart1");
    clickTab(2);
    expectNoAnswer("Chart2");

    click("CheckBox1");
    load(writeFile("bad.txt", "0\n5\n1\n2\nbad\n"));
    // The failed load makes one report and leaves the page without input; the count stays at one
    // after the good file, which shows that it added none.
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
    // Makes sure the zoom took effect, since otherwise the restored range at the end would prove
    // nothing.
    ASSERT_NE(chart("Chart1")->visibleXRange(), (chart::Limits{0, 99}));
    QApplication::setActiveWindow(form.get());
    // The event goes to the window and not to the chart, so the focus decides which widget is
    // asked for its menu.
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
    // loadReadings redraws the first chart only, so the second is redrawn here before its scale is
    // read and dragged over.
    chart("Chart2")->redrawNow();
    const double valueMinimum = chart("Chart2")->valueMinimum();
    // The drag leaves out the lowest fifth of the plot, so the value scale changes along with the
    // sample range and both have to be restored.
    drag("Chart2", Qt::LeftButton, at("Chart2", 0.2, 0.2), at("Chart2", 0.6, 0.8));
    ASSERT_NE(chart("Chart2")->valueMinimum(), valueMinimum);
    choose(rightClick("Chart2"), "Restore scales");
    EXPECT_EQ(chart("Chart2")->visibleXRange(), (chart::Limits{0, 99}));
    EXPECT_EQ(chart("Chart2")->valueMinimum(), valueMinimum);
}

TEST_F(WindowChartMenu, CursorCommandsActAtTheSampleTheMenuWasOpenedAt) {
    loadReadings();
    using Cursor = chart::ChartCursors::Cursor;
    auto* cursors = form->findChild<chart::ChartCursors*>("Cursors");
    ASSERT_NE(cursors, nullptr);
    // Like rightClick, but at a chosen part of the width, because the cursor commands depend on
    // where the menu was opened.
    auto menuAt = [this](double across) {
        QTest::mouseClick(chart("Chart1"), Qt::RightButton, Qt::NoModifier, at("Chart1", across, 0.5));
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    // Worked out before any menu opens. The view does not change in between, so the same place
    // must give the same sample when the commands run.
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
        // A rate of 4 puts sample 25 at 25 / 4 = 6.25 seconds, which the export's second column is
        // checked against below.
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
    // Both cursors' samples are exported: with cursors at 25 and 74 that is 50 samples, and 74 -
    // 25 + 3 = 52 parts after the split.
    ASSERT_EQ(lines.size(), qsizetype(*threeQuarters - *quarter + 3));  // the header, and an empty last
    // The seconds column comes with the rate; the exports made without one have only the sample,
    // volts and degrees.
    EXPECT_EQ(lines[0], "sample,seconds,volts,degrees");
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("%1,%2,").arg(*quarter).arg(*quarter / 4)));

    // The Menu key with no readout up acts at the view's middle.
    QApplication::setActiveWindow(form.get());
    chart("Chart1")->setFocus();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
    QApplication::sendEvent(form->windowHandle(), &menuKey);
    choose(qobject_cast<QMenu*>(QApplication::activePopupWidget()), "Set cursor B here");
    // The middle of 0 to 99 is 49.5, so a cursor on either sample 49 or 50 passes.
    EXPECT_NEAR(*cursors->at(Cursor::B), 49.5, 1);

    choose(menuAt(0.5), "Clear cursors");
    EXPECT_FALSE(cursors->anySet());
    // The command above has just cleared the cursors, so one is set directly to give Reload
    // something to clear.
    cursors->set(Cursor::A, 10);
    form->findChild<QAction*>("Reload")->trigger();
    EXPECT_FALSE(cursors->anySet()) << "Reload kept the cursors";
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowChartMenu, TimeAxisLabelsBothChartsInTimeAtTheRateKnown) {
    loadReadings();
    const auto bottomLabels = [this](const char* name) {
        // The tick labels are made during a redraw, so without this they could still be those of
        // the previous scale.
        chart(name)->redrawNow();
        const QVector<QString> labels = chart(name)->xAxis->tickVectorLabels();
        return QStringList(labels.begin(), labels.end()).join(u' ');
    };
    const QString samples = bottomLabels("Chart1");
    QMenu* menu = rightClick("Chart1");
    ASSERT_NE(menu, nullptr);
    // The pointer is used again after this menu has closed, so the test relies on the same action
    // serving each later opening.
    QAction* timeAxis = menu->findChild<QAction*>("Time axis");
    ASSERT_NE(timeAxis, nullptr);
    EXPECT_FALSE(timeAxis->isEnabled()) << "without a rate";
    menu->close();

    form->setSampleRate(10);
    choose(rightClick("Chart1"), "Time axis");
    EXPECT_TRUE(timeAxis->isChecked());
    // At 10 samples a second the last one, 99, lies at 9.9 s, so 9 s is the last whole second to
    // get a label.
    EXPECT_EQ(bottomLabels("Chart1"), "0 s 1 s 2 s 3 s 4 s 5 s 6 s 7 s 8 s 9 s");
    clickTab(2);
    // The command was chosen on the first chart alone, so the second shows that the setting is
    // shared.
    EXPECT_TRUE(bottomLabels("Chart2").startsWith("0 s 1 s 2 s"));
    // A new rate is followed; a rate forgotten gives the samples back.
    form->setSampleRate(1);
    // At one sample a second the same 100 samples span 99 seconds, and the labels change to hours,
    // minutes and seconds.
    EXPECT_TRUE(bottomLabels("Chart2").startsWith("0:00:00 0:00:"));
    form->setSampleRate(std::nullopt);
    clickTab(1);
    EXPECT_EQ(bottomLabels("Chart1"), samples);
    EXPECT_FALSE(timeAxis->isEnabled());
    form->setSampleRate(10);
    // This click turns the time axis off, not on: the choice made earlier outlasted the spell
    // without a rate.
    choose(rightClick("Chart1"), "Time axis");
    EXPECT_FALSE(timeAxis->isChecked());
    EXPECT_EQ(bottomLabels("Chart1"), samples);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
