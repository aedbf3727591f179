// SPDX-License-Identifier: GPL-3.0-or-later

// Recording a device through the window, left to itself: the device going
// away and coming back, a Load meanwhile, its status in "Recording…", and
// lines that end with CR alone.
#include "window_record.h"

namespace {

// Unplugged and plugged in again, the device is recorded on into the same
// file and followed: nothing false enters it, and the charts end as a Load of it.

TEST_F(WindowRecord, ReturningDeviceIsFollowedWithNothingFalseAndTheStatusSaysSo) {
    // Each case sends `before`, unplugs the device, plugs it in again and sends `after`;
    // `expected` is the whole file at the end, header lines included. Without a `header`, the
    // first two lines the device sends are the header.
    struct Case {
        const char* what;
        Format format;
        std::optional<RecordingRequest::Header> header;
        bool carriageReturns;
        std::string before;
        std::string after;
        std::string expected;
        bool cut;  // an unfinished line was taken out
        int readingsBefore;
    };
    // The first line after a return may be the tail of a longer one, so text drops it: in the
    // first case 9 is lost and 3 kept. Gone mid-line, the unfinished 2 is lost as well, leaving 1
    // and 3. A device that starts over sends 0 and 5 again, and neither becomes a reading. A raw
    // byte is a whole reading, so nothing is dropped there. Lines ended by CR are stored with a
    // newline.
    const Case cases[] = {
        {"gone between lines",
         Format::Text,
         {},
         false,
         "0\n5\n1\n2\n",
         "9\n3\n",
         "0\n5\n1\n2\n3\n",
         false,
         2},
        {"gone mid-line", Format::Text, {}, false, "0\n5\n1\n2", "7\n3\n", "0\n5\n1\n3\n", true, 1},
        {"restarted", Format::Text, {}, false, "0\n5\n1\n", "0\n5\n3\n", "0\n5\n1\n3\n", false, 1},
        {"raw", Format::Raw, {{"0", "5"}}, false, "\x01\x02", "\x03", "0\n5\n1\n2\n3\n", false, 2},
        {"lines ended by CR", Format::Text, {}, true, "0\r5\r1\r2", "7\r3\r", "0\n5\n1\n3\n", true, 1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        form = std::make_unique<AnsweredForm>();
        form->show();
        ReturningDevice returning(folder.path() / "by-id");
        // Every case needs a file of its own, as a recording refuses one that exists.
        file = folder.file(std::string(test.what) + ".txt");
        RecordingRequest asked = returningRequest(returning, test.format, test.header);
        asked.carriageReturnsEndLines = test.carriageReturns;
        form->recordOnStart(asked);
        ASSERT_TRUE(returning.send(test.before));
        // Waiting for the points settles what was received before the unplugging. An unfinished 2
        // is not among them, hence one point in the mid-line case.
        EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") == test.readingsBefore; }));
        EXPECT_TRUE(statusSays(QStringLiteral("by-id \u00b7 ")));
        EXPECT_TRUE(statusSays(QStringLiteral(" \u00b7 recording")));

        returning.unplug();
        // The loss has to be noticed before the device returns, or no reconnection would be
        // tested.
        ASSERT_TRUE(statusSays(QStringLiteral("waiting for by-id since ")));
        EXPECT_EQ(statusOnTheChart().contains(QStringLiteral("unfinished line was taken out")), test.cut);
        EXPECT_TRUE(reports.empty());
        // Waiting for the device still counts as recording: it can be stopped, and the file is
        // still followed.
        EXPECT_TRUE(child<QAction>("Stop recording")->isVisible());
        EXPECT_TRUE(child<QAction>("Follow file")->isChecked());

        returning.plugIn();
        ASSERT_TRUE(statusSays(QStringLiteral(" \u00b7 recording")));
        ASSERT_TRUE(returning.send(test.after));
        // Newlines less the two header lines: the first case expects five lines, so 5 - 2 = 3
        // readings.
        const int readings = int(std::count(test.expected.begin(), test.expected.end(), '\n')) - 2;
        EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") == readings; }));
        press(Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(contentOf(file), test.expected);
        // Stopping adds no point, because the last line sent was already ended.
        EXPECT_EQ(pointCount("Chart1"), readings);
        expectChartsEqualALoadOfTheFile();
        EXPECT_TRUE(statusSays(QStringLiteral(" \u00b7 stopped")));
        EXPECT_TRUE(reports.empty());
    }
}

// The device goes and comes back while the window reads the recording's file
// again (Reload): once that is done, what arrived meanwhile is followed.
TEST_F(WindowRecord, ReconnectionDuringALoadIsFollowedOnceTheLoadIsDone) {
    class ReturningDuringALoad : public AnsweredForm {
    public:
        std::function<void()> meanwhile;
        bool keepPlotting(const PlotProgress& progress) override {
            // Emptied before it is called: the waits inside it process events, and should
            // keepPlotting be entered again, it finds nothing to run.
            if (const auto once = std::exchange(meanwhile, nullptr))
                once();
            return AnsweredForm::keepPlotting(progress);
        }
    };
    auto returningForm = std::make_unique<ReturningDuringALoad>();
    // The form object stays where it is when its owner changes, so the reference outlasts the move
    // below.
    ReturningDuringALoad& window = *returningForm;
    form = std::move(returningForm);
    form->show();
    ReturningDevice returning(folder.path() / "by-id");
    form->recordOnStart(returningRequest(returning, Format::Text, {{"0", "5"}}));
    std::string lines;
    // Enough readings for Reload to ask keepPlotting before it is through; `returned` below shows
    // that it did.
    for (int i = 0; i < 40'000; ++i)
        lines += std::to_string(i % 256) + '\n';
    // The 12 has no line end: it is not plotted, and it is taken out of the file when the device
    // goes.
    ASSERT_TRUE(returning.send(lines + "12"));
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 40'000; }));

    bool returned = false;
    window.meanwhile = [&] {
        returning.unplug();
        spinUntil([&] { return statusOnTheChart().contains(QStringLiteral("waiting")); });
        returning.plugIn();
        spinUntil([&] { return statusOnTheChart().contains(QStringLiteral("recording")); });
        // The x is the first line after the return and is dropped, which leaves 77 and 78 as the
        // new readings.
        returned = returning.send("x\n77\n78\n");
        // Ten bytes beyond `lines`: 4 for the two header lines and 6 for 77 and 78 with their
        // newlines; neither 12 nor x counts. Waiting here puts both readings in the file before
        // the Load goes on.
        spinUntil([&] { return QFile(QString::fromStdString(file)).size() == qint64(lines.size() + 10); });
    };
    // The Load runs within trigger(), so `returned` can be checked straight after it.
    child<QAction>("Reload")->trigger();
    EXPECT_TRUE(returned);
    EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") == 40'002; }));
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(contentOf(file), "0\n5\n" + lines + "77\n78\n");
    expectChartsEqualALoadOfTheFile();
    EXPECT_TRUE(reports.empty());
}

// A recording starts as Reload does, and its commands are at hand before its
// header has arrived; a Load afterwards still appends.
TEST_F(WindowRecord, RecordingStartsAtSampleZeroOnClearedChartsTakingInputAtOnce) {
    click("CheckBox1");
    load(folder.write("before.txt", "0\n5\n1\n2\n3\n"));
    ASSERT_EQ(pointCount("Chart1"), 3);
    form->recordOnStart(request());
    // Checked without waiting: the charts are cleared within recordOnStart, before the device has
    // sent anything.
    EXPECT_EQ(pointCount("Chart1"), 0);
    EXPECT_EQ(pointCount("Chart2"), 0);
    EXPECT_TRUE(child<QWidget>("TabSheet2")->isEnabled());
    EXPECT_TRUE(child<QWidget>("TabSheet3")->isEnabled());
    clickTab(1);
    auto* chart1 = child<chart::MeasurementChart>("Chart1");
    QTest::mouseClick(chart1, Qt::RightButton, Qt::NoModifier, chart1->axisRect()->rect().center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu before the header";
    EXPECT_TRUE(child<QAction>("Recording\u2026")->isEnabled());
    // An open popup would take the Ctrl+R pressed below.
    menu->close();

    // The request has no header, so 0 and 5 become it; 7 and 8 are samples 0 and 1, and the Load
    // that follows puts its 9 at X 2.
    device.send("0\n5\n7\n8\n");
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 2; }));
    EXPECT_EQ(points("Chart1").x(0), 0.0);
    press(Qt::Key_R, Qt::ControlModifier);
    load(folder.write("after.txt", "0\n5\n9\n"));
    ASSERT_EQ(pointCount("Chart1"), 3);
    EXPECT_EQ(points("Chart1").x(2), 2.0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowRecord, RecordingWindowTellsTheRecordingAndItsDisconnectionsAndStopsIt) {
    ReturningDevice returning(folder.path() / "by-id");
    form->recordOnStart(returningRequest(returning));
    // Nine bytes: two header lines and two readings of 2 bytes each, then a 3 without its line
    // end. That one byte is what the window later tells as left out, in the total and in the row
    // of the disconnection.
    ASSERT_TRUE(returning.send("0\n5\n1\n2\n3"));
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 2; }));
    returning.unplug();
    ASSERT_TRUE(statusSays(QStringLiteral("waiting")));
    returning.plugIn();
    ASSERT_TRUE(statusSays(QStringLiteral("recording")));

    child<QAction>("Recording\u2026")->trigger();
    auto* window = form->findChild<QWidget*>(QStringLiteral("RecordingWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    // Looks the label up at each call, so it reads the current text both before and after the
    // stop.
    const auto text = [window](const char* name) {
        return window->findChild<QLabel*>(QLatin1String(name))->text();
    };
    EXPECT_EQ(text("Port"), QString::fromStdString(returning.port()) + QStringLiteral(" at 115200 baud"));
    EXPECT_EQ(text("File"), QString::fromStdString(file));
    EXPECT_EQ(text("State"), QStringLiteral("Recording"));
    EXPECT_EQ(text("Readings"), QStringLiteral("2"));
    EXPECT_EQ(text("Bytes"), QStringLiteral("9 received, 1 left out"));
    auto* table = window->findChild<QTreeWidget*>(QStringLiteral("Disconnections"));
    ASSERT_EQ(table->topLevelItemCount(), 1);
    EXPECT_EQ(table->topLevelItem(0)->text(1), QStringLiteral("2"));
    EXPECT_EQ(table->topLevelItem(0)->text(2), QStringLiteral("1 bytes"));
    EXPECT_FALSE(table->topLevelItem(0)->text(3).isEmpty());

    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("StopRecording")), Qt::LeftButton);
    EXPECT_FALSE(child<QAction>("Stop recording")->isVisible());
    EXPECT_TRUE(text("State").startsWith(QStringLiteral("Stopped at ")));
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("StopRecording"))->isEnabled());
    EXPECT_TRUE(statusSays(QStringLiteral("stopped")));
    // Its status goes with its points.
    child<QAction>("Reload")->trigger();
    EXPECT_EQ(statusOnTheChart(), QString());
    EXPECT_EQ(pointCount("Chart1"), 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowRecord, DeviceThatEndsItsLinesWithCarriageReturnsAloneIsToldOfOnce) {
    std::string lines;
    for (int i = 0; i < 600; ++i)
        lines += std::to_string(i % 256) + '\r';
    // Unless asked for, CR ends no line: the header is never complete, no point appears, and the
    // notice tells why. Asked for, the same bytes give all 600 readings and no notice.
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        form = std::make_unique<AnsweredForm>();
        form->show();
        file = folder.file(asked ? "asked.txt" : "not asked.txt");
        // The local variable hides the fixture's method of the same name, hence the qualified
        // call.
        RecordingRequest request = WindowRecord::request();
        request.carriageReturnsEndLines = asked;
        form->recordOnStart(request);
        device.send("0\r5\r" + lines);
        const QString notice =
            QStringLiteral("The device ends its lines with CR alone; record with 'Lines end with CR'.");
        if (asked) {
            EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") == 600; }));
            EXPECT_FALSE(statusOnTheChart().contains(notice));
        } else {
            EXPECT_TRUE(statusSays(notice));
            EXPECT_EQ(statusOnTheChart().count(notice), 1);
            EXPECT_EQ(pointCount("Chart1"), 0);
        }
        // Ends this round's recording before the next one opens the same port.
        press(Qt::Key_R, Qt::ControlModifier);
        expectChartsEqualALoadOfTheFile();
    }
}

}  // namespace
