// SPDX-License-Identifier: GPL-3.0-or-later

// Recording a device, played by a pseudo-terminal, through the window: the
// file followed as it is written, "Stop recording", the device going away
// and coming back, its status on the chart and in "Recording…", closing the
// window, and the dialog through real events.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/recorder.h"
#include "pseudo_terminal.h"
#include "record_dialog.h"
#include "returning_device.h"
#include "status_line.h"
#include "window_test.h"

namespace {

using device::RecordingRequest;
using Format = RecordingRequest::Format;

std::string contentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

std::vector<std::pair<double, double>> pointsOf(const model::Curve& store) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < store.size(); ++i)
        points.emplace_back(store.x(i), store.y(i));
    return points;
}

class WindowRecord : public WindowTest {
protected:
    WindowRecord() { QApplication::setActiveWindow(form.get()); }

    RecordingRequest request(Format format = Format::Text,
                             std::optional<RecordingRequest::Header> header = std::nullopt) const {
        return {QString::fromStdString(device.port()), 115200, QString::fromStdString(file), format, header};
    }
    QAction* action(const char* name) const {
        auto* found = form->findChild<QAction*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Both charts hold what a Load of the file plots.
    void expectChartsEqualALoadOfTheFile() {
        AnsweredForm loaded;
        loaded.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
        loaded.answer = file;
        loaded.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        for (const char* name : {"Chart1", "Chart2"})
            EXPECT_EQ(pointsOf(points(name)),
                      pointsOf(loaded.findChild<chart::MeasurementChart*>(QLatin1String(name))->points(0)))
                << name;
    }

    // A request that waits for `returning` when it goes.
    RecordingRequest returningRequest(const ReturningDevice& returning, Format format = Format::Text,
                                      std::optional<RecordingRequest::Header> header = std::nullopt) const {
        RecordingRequest asked = request(format, header);
        asked.port = QString::fromStdString(returning.port());
        asked.reconnect = true;
        return asked;
    }
    // The status line Chart1 shows; empty for none.
    QString statusOnTheChart() const {
        auto* chart = child<chart::MeasurementChart>("Chart1");
        chart->redrawNow();
        for (QCPLayerable* layerable : chart->layer(QStringLiteral("overlay"))->children())
            if (auto* line = dynamic_cast<const chart::StatusLine*>(layerable))
                return line->boxRect().isEmpty() ? QString() : line->text();
        return {};
    }
    bool statusSays(const QString& words) const {
        return spinUntil([&] { return statusOnTheChart().contains(words); });
    }

    PseudoTerminal device;
    std::string file = folder.file("recorded.txt");
};

TEST_F(WindowRecord, RecordingIsFollowedAndStopLeavesTheChartsOfALoadOfTheFile) {
    struct Case {
        const char* what;
        Format format;
        std::optional<RecordingRequest::Header> header;
        std::vector<std::string> sent;
        int readings;
    };
    const Case cases[] = {
        {"header late, last line unterminated", Format::Text, {}, {"0", "\n5\r\n1\r\n2", "55\n7"}, 3},
        {"joined mid-line", Format::Text, {{"0", "5"}}, {"8\n1\n", "2\n"}, 3},
        {"raw", Format::Raw, {{"0", "5"}}, {std::string("\x00\x7f", 2), "\xff\n"}, 4},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        form = std::make_unique<AnsweredForm>();
        form->show();
        file = folder.file(std::string(test.what) + ".txt");
        form->recordOnStart(request(test.format, test.header));
        ASSERT_TRUE(action("Stop recording")->isVisible());
        EXPECT_FALSE(action("Record from device\u2026")->isVisible());
        for (const std::string& piece : test.sent) {
            ASSERT_TRUE(device.send(piece));
            QTest::qWait(20);
        }
        // Every whole reading is plotted while recording.
        const int whole = test.readings - (test.format == Format::Text && test.sent.back().back() != '\n');
        EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") >= whole; }));
        EXPECT_TRUE(action("Follow file")->isChecked());
        press(Qt::Key_R, Qt::ControlModifier);
        EXPECT_FALSE(action("Stop recording")->isVisible());
        EXPECT_FALSE(action("Follow file")->isChecked());
        EXPECT_EQ(pointCount("Chart1"), test.readings);
        expectChartsEqualALoadOfTheFile();
    }
    EXPECT_TRUE(reports.empty());
}

// Once its header is in, the recording is loaded, then only followed: a
// second Load would read it all again and lose the user's view.
TEST_F(WindowRecord, RecordingIsLoadedOnceThenFollowed) {
    class CountingLoads : public AnsweredForm {
    public:
        int plottingAsked = 0;  // by Loads alone: following plots line by line
        bool keepPlotting(const PlotProgress& progress) override {
            ++plottingAsked;
            return AnsweredForm::keepPlotting(progress);
        }
    };
    auto counting = std::make_unique<CountingLoads>();
    const CountingLoads& window = *counting;
    form = std::move(counting);
    form->show();
    form->recordOnStart(request(Format::Text, {{"0", "5"}}));
    for (const char* readings : {"1\n", "2\n3\n"}) {
        ASSERT_TRUE(device.send(readings));
        QTest::qWait(20);
    }
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 3; }));
    EXPECT_EQ(window.plottingAsked, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowRecord, WhileRecordingTheStopEntryAndTheReadoutNameThePortAndTheReadings) {
    form->recordOnStart(request(Format::Text, {{"0", "5"}}));
    device.send("1\n2\n3\n");
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 3; }));
    const QString line =
        QStringLiteral("Recording %1: 3 readings").arg(QString::fromStdString(device.port()));
    EXPECT_TRUE(spinUntil([&] {
        return action("Stop recording")->text() ==
               QStringLiteral("Stop recording %1: 3 readings").arg(QString::fromStdString(device.port()));
    }));
    clickTab(1);
    auto* chart = child<chart::MeasurementChart>("Chart1");
    const QRect plot = chart->axisRect()->rect();
    EXPECT_TRUE(chart->readoutText(plot.center()).endsWith(u'\n' + line))
        << chart->readoutText(plot.center()).toStdString();
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(chart->readoutText(plot.center()).contains(QStringLiteral("Recording")));
    EXPECT_EQ(action("Stop recording")->text(), QStringLiteral("Stop recording"));
}

TEST_F(WindowRecord, DeviceGoneIsReportedAndTheFileAndThePointsStay) {
    form->recordOnStart(request(Format::Text, {{"0", "5"}}));
    device.send("1\n2\n");
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 2; }));
    device.closeDevice();
    ASSERT_TRUE(spinUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0].text, QStringLiteral("The device was disconnected; recording stopped."));
    EXPECT_EQ(pointCount("Chart1"), 2);
    EXPECT_FALSE(action("Follow file")->isChecked());
    EXPECT_TRUE(action("Record from device\u2026")->isVisible());
    EXPECT_EQ(contentOf(file), "0\n5\n1\n2\n");
}

TEST_F(WindowRecord, RefusedRecordingsAreReportedAndChangeNothing) {
    const std::string existing = folder.write("existing.txt", "0\n5\n");
    struct Case {
        RecordingRequest request;
        QString report;
    };
    const Case cases[] = {
        {{QString::fromStdString(device.port()), 115200, QString::fromStdString(existing), Format::Text, {}},
         QStringLiteral("'%1' already exists; a recording never overwrites or appends to a file.")
             .arg(QString::fromStdString(existing))},
        {request(Format::Raw, {{"0", "5x"}}), QStringLiteral("'5x' is not a valid floating point value.")},
    };
    for (const Case& test : cases) {
        reports.clear();
        form->recordOnStart(test.request);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].text, test.report);
        EXPECT_TRUE(action("Record from device\u2026")->isVisible());
    }
    EXPECT_EQ(contentOf(existing), "0\n5\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

TEST_F(WindowRecord, ClosingTheWindowWhileDataFlowsStopsTheRecordingFirst) {
    form->recordOnStart(request(Format::Raw, {{"0", "5"}}));
    std::atomic<bool> going = true;
    std::thread writer([&] {
        while (going && device.send("\x01\x02"))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") > 100; }));
    form->close();
    going = false;
    writer.join();
    // The port is free again and the file whole: every line ended.
    device::Recorder again;
    again.start({QString::fromStdString(device.port()),
                 115200,
                 QString::fromStdString(folder.file("again.txt")),
                 Format::Text,
                 {}});
    const std::string kept = contentOf(file);
    EXPECT_EQ(kept.back(), '\n');
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowRecord, DialogFieldsMakeTheRequestThroughRealEvents) {
    struct Case {
        const char* port;
        const char* baud;  // typed over the offered 115200; empty keeps it
        const char* lowest;
        const char* range;
        bool raw;
        bool carriageReturns;  // clicked, where it takes clicks
        bool reconnect;
        bool complete;
        qint32 baudRate;
    };
    const Case cases[] = {
        {"/dev/ttyX", "", "", "", false, false, false, true, 115200},
        {"/dev/ttyX", "57600", "0", "5", true, false, true, true, 57600},
        {"/dev/serial/by-id/usb-x", "", "", "", false, true, true, true, 115200},
        {"/dev/ttyX", "", "0", "5", true, true, false, true, 115200},
        {"/dev/ttyX", "", "", "", true, false, false, false, 0},
        {"/dev/ttyX", "", "0", "", false, false, false, false, 0},
        {"", "", "", "", false, false, false, false, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.port) + " " + test.baud + " " + test.lowest + " " + test.range);
        RecordDialog dialog(form.get());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        auto* port = dialog.findChild<QComboBox*>(QStringLiteral("Port"));
        port->clearEditText();
        QTest::keyClicks(port, QString::fromLatin1(test.port));
        if (*test.baud) {
            auto* baud = dialog.findChild<QComboBox*>(QStringLiteral("BaudRate"));
            baud->lineEdit()->selectAll();
            QTest::keyClicks(baud, QString::fromLatin1(test.baud));
        }
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("File")), QStringLiteral("a.txt"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("LowestPoint")),
                         QString::fromLatin1(test.lowest));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Range")),
                         QString::fromLatin1(test.range));
        for (const auto& [name, clicked] :
             {std::pair{"Raw", test.raw}, std::pair{"CarriageReturns", test.carriageReturns},
              std::pair{"Reconnect", test.reconnect}})
            if (clicked)
                QTest::mouseClick(dialog.findChild<QCheckBox*>(QLatin1String(name)), Qt::LeftButton, {},
                                  QPoint(4, 4));
        // Raw bytes have no lines to end.
        EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("CarriageReturns"))->isEnabled(), !test.raw);
        auto* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        EXPECT_EQ(ok->isEnabled(), test.complete);
        if (!test.complete)
            continue;
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        const RecordingRequest asked = dialog.request();
        EXPECT_EQ(asked.port, QString::fromLatin1(test.port));
        EXPECT_EQ(asked.baudRate, test.baudRate);
        EXPECT_EQ(asked.file, QStringLiteral("a.txt"));
        EXPECT_EQ(asked.format, test.raw ? Format::Raw : Format::Text);
        EXPECT_EQ(asked.header.has_value(), *test.lowest != 0);
        EXPECT_EQ(asked.carriageReturnsEndLines, test.carriageReturns && !test.raw);
        EXPECT_EQ(asked.reconnect, test.reconnect);
    }
}

TEST_F(WindowRecord, ShortcutOpensTheDialogWhichStartsTheRecording) {
    const auto answered = whenModal<QDialog>([this](QDialog* dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("RecordDialog"));
        QApplication::setActiveWindow(dialog);
        auto* port = dialog->findChild<QComboBox*>(QStringLiteral("Port"));
        port->clearEditText();
        QTest::keyClicks(port, QString::fromStdString(device.port()));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("File")), QString::fromStdString(file));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(*answered);
    ASSERT_TRUE(action("Stop recording")->isVisible());
    device.send("0\n5\n9\n");
    EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") == 1; }));
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(contentOf(file), "0\n5\n9\n");
}

// Unplugged and plugged in again, the device is recorded on into the same
// file and followed: nothing false enters it, and the charts end as a Load of it.
TEST_F(WindowRecord, ReturningDeviceIsFollowedWithNothingFalseAndTheStatusSaysSo) {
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
        file = folder.file(std::string(test.what) + ".txt");
        RecordingRequest asked = returningRequest(returning, test.format, test.header);
        asked.carriageReturnsEndLines = test.carriageReturns;
        form->recordOnStart(asked);
        ASSERT_TRUE(returning.send(test.before));
        EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") == test.readingsBefore; }));
        EXPECT_TRUE(statusSays(QStringLiteral("by-id \u00b7 ")));
        EXPECT_TRUE(statusSays(QStringLiteral(" \u00b7 recording")));

        returning.unplug();
        ASSERT_TRUE(statusSays(QStringLiteral("waiting for by-id since ")));
        EXPECT_EQ(statusOnTheChart().contains(QStringLiteral("unfinished line was taken out")), test.cut);
        EXPECT_TRUE(reports.empty());
        EXPECT_TRUE(action("Stop recording")->isVisible());
        EXPECT_TRUE(action("Follow file")->isChecked());

        returning.plugIn();
        ASSERT_TRUE(statusSays(QStringLiteral(" \u00b7 recording")));
        ASSERT_TRUE(returning.send(test.after));
        const int readings = int(std::count(test.expected.begin(), test.expected.end(), '\n')) - 2;
        EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") == readings; }));
        press(Qt::Key_R, Qt::ControlModifier);
        EXPECT_EQ(contentOf(file), test.expected);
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
            if (const auto once = std::exchange(meanwhile, nullptr))
                once();
            return AnsweredForm::keepPlotting(progress);
        }
    };
    auto returningForm = std::make_unique<ReturningDuringALoad>();
    ReturningDuringALoad& window = *returningForm;
    form = std::move(returningForm);
    form->show();
    ReturningDevice returning(folder.path() / "by-id");
    form->recordOnStart(returningRequest(returning, Format::Text, {{"0", "5"}}));
    std::string lines;
    for (int i = 0; i < 40'000; ++i)
        lines += std::to_string(i % 256) + '\n';
    ASSERT_TRUE(returning.send(lines + "12"));
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 40'000; }));

    bool returned = false;
    window.meanwhile = [&] {
        returning.unplug();
        spinUntil([&] { return statusOnTheChart().contains(QStringLiteral("waiting")); });
        returning.plugIn();
        spinUntil([&] { return statusOnTheChart().contains(QStringLiteral("recording")); });
        returned = returning.send("x\n77\n78\n");
        spinUntil([&] { return QFile(QString::fromStdString(file)).size() == qint64(lines.size() + 10); });
    };
    action("Reload")->trigger();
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
    EXPECT_EQ(pointCount("Chart1"), 0);
    EXPECT_EQ(pointCount("Chart2"), 0);
    EXPECT_TRUE(child<QWidget>("TabSheet2")->isEnabled());
    EXPECT_TRUE(child<QWidget>("TabSheet3")->isEnabled());
    clickTab(1);
    auto* chart1 = child<chart::MeasurementChart>("Chart1");
    QTest::mouseClick(chart1, Qt::RightButton, Qt::NoModifier, chart1->axisRect()->rect().center());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu before the header";
    EXPECT_TRUE(action("Recording\u2026")->isEnabled());
    menu->close();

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
    ASSERT_TRUE(returning.send("0\n5\n1\n2\n3"));
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 2; }));
    returning.unplug();
    ASSERT_TRUE(statusSays(QStringLiteral("waiting")));
    returning.plugIn();
    ASSERT_TRUE(statusSays(QStringLiteral("recording")));

    action("Recording\u2026")->trigger();
    auto* window = form->findChild<QWidget*>(QStringLiteral("RecordingWindow"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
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
    EXPECT_FALSE(action("Stop recording")->isVisible());
    EXPECT_TRUE(text("State").startsWith(QStringLiteral("Stopped at ")));
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("StopRecording"))->isEnabled());
    EXPECT_TRUE(statusSays(QStringLiteral("stopped")));
    // Its status goes with its points.
    action("Reload")->trigger();
    EXPECT_EQ(statusOnTheChart(), QString());
    EXPECT_EQ(pointCount("Chart1"), 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowRecord, DeviceThatEndsItsLinesWithCarriageReturnsAloneIsToldOfOnce) {
    std::string lines;
    for (int i = 0; i < 600; ++i)
        lines += std::to_string(i % 256) + '\r';
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "asked" : "not asked");
        form = std::make_unique<AnsweredForm>();
        form->show();
        file = folder.file(asked ? "asked.txt" : "not asked.txt");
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
        press(Qt::Key_R, Qt::ControlModifier);
        expectChartsEqualALoadOfTheFile();
    }
}

}  // namespace
