// SPDX-License-Identifier: GPL-3.0-or-later

// Recording a device, played by a pseudo-terminal, through the window: the
// file followed as it is written, "Stop recording", the device going away
// and coming back, its status on the chart and in "Recording…", closing the
// window, and the dialog through real events.
#include "window_record.h"

namespace {

TEST_F(WindowRecord, RecordingIsFollowedAndStopLeavesTheChartsOfALoadOfTheFile) {
    struct Case {
        const char* what;
        Format format;
        std::optional<RecordingRequest::Header> header;
        // Sent one at a time with a pause between, so that the recording has to join lines and
        // numbers that arrive in parts.
        std::vector<std::string> sent;
        // Counted after the stop, an unterminated last line included.
        int readings;
    };
    // In the first case the pieces join to the header 0 and 5 and the readings 1, 255 and 7: 255
    // arrives as 2 and 55, CR LF ends a line as LF does, and 7 has no line end. In the second the
    // header is given, so 8, 1 and 2 are all readings. In the raw case the newline is a byte like
    // the others, which makes four; the explicit length of 2 keeps the zero byte from ending the
    // string.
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
        ASSERT_TRUE(child<QAction>("Stop recording")->isVisible());
        EXPECT_FALSE(child<QAction>("Record from device\u2026")->isVisible());
        for (const std::string& piece : test.sent) {
            ASSERT_TRUE(device.send(piece));
            QTest::qWait(20);
        }
        // Every whole reading is plotted while recording.
        const int whole = test.readings - (test.format == Format::Text && test.sent.back().back() != '\n');
        // An unterminated last line may still grow, so it is not waited for: `whole` is 3 - 1 = 2
        // in the first case, and 3 and 4 in the others.
        EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") >= whole; }));
        EXPECT_TRUE(child<QAction>("Follow file")->isChecked());
        // Stopping finishes the unterminated line, so the first case ends with 3 points and not 2.
        press(Qt::Key_R, Qt::ControlModifier);
        EXPECT_FALSE(child<QAction>("Stop recording")->isVisible());
        EXPECT_FALSE(child<QAction>("Follow file")->isChecked());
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
    // Refers to the form itself, which `form` owns from the next line on; the count stays readable
    // after the move.
    const CountingLoads& window = *counting;
    form = std::move(counting);
    form->show();
    // With the header in the request, there is no need to wait for the device's first lines before
    // following starts.
    form->recordOnStart(request(Format::Text, {{"0", "5"}}));
    for (const char* readings : {"1\n", "2\n3\n"}) {
        ASSERT_TRUE(device.send(readings));
        QTest::qWait(20);
    }
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 3; }));
    // All three points came without one call of keepPlotting, so they were followed and not
    // loaded.
    EXPECT_EQ(window.plottingAsked, 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowRecord, WhileRecordingTheStopEntryAndTheReadoutNameThePortAndTheReadings) {
    form->recordOnStart(request(Format::Text, {{"0", "5"}}));
    device.send("1\n2\n3\n");
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 3; }));
    const QString line =
        QStringLiteral("Recording %1: 3 readings").arg(QString::fromStdString(device.port()));
    // The entry's text may be brought up to date later than the points, so it is waited for.
    EXPECT_TRUE(spinUntil([&] {
        return child<QAction>("Stop recording")->text() ==
               QStringLiteral("Stop recording %1: 3 readings").arg(QString::fromStdString(device.port()));
    }));
    clickTab(1);
    auto* chart = child<chart::MeasurementChart>("Chart1");
    const QRect plot = chart->axisRect()->rect();
    // The recording is the last line of the readout, below what the readout tells of the point
    // itself.
    EXPECT_TRUE(chart->readoutText(plot.center()).endsWith(u'\n' + line))
        << chart->readoutText(plot.center()).toStdString();
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(chart->readoutText(plot.center()).contains(QStringLiteral("Recording")));
    EXPECT_EQ(child<QAction>("Stop recording")->text(), QStringLiteral("Stop recording"));
}

TEST_F(WindowRecord, DeviceGoneIsReportedAndTheFileAndThePointsStay) {
    // This request does not ask to reconnect, so losing the device ends the recording with a
    // report instead of a wait.
    form->recordOnStart(request(Format::Text, {{"0", "5"}}));
    device.send("1\n2\n");
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") == 2; }));
    device.closeDevice();
    ASSERT_TRUE(spinUntil([&] { return !reports.empty(); }));
    EXPECT_EQ(reports[0].text, QStringLiteral("The device was disconnected; recording stopped."));
    EXPECT_EQ(pointCount("Chart1"), 2);
    EXPECT_FALSE(child<QAction>("Follow file")->isChecked());
    EXPECT_TRUE(child<QAction>("Record from device\u2026")->isVisible());
    // The device sent 1 and 2 alone; the two header lines come from the request.
    EXPECT_EQ(contentOf(file), "0\n5\n1\n2\n");
}

TEST_F(WindowRecord, RefusedRecordingsAreReportedAndChangeNothing) {
    const std::string existing = folder.write("existing.txt", "0\n5\n");
    struct Case {
        RecordingRequest request;
        QString report;
    };
    // The first names a file that is already there, the second a range that is not a number. Each
    // must be refused with its own message.
    const Case cases[] = {
        {{QString::fromStdString(device.port()), 115200, QString::fromStdString(existing), Format::Text, {}},
         QStringLiteral("'%1' already exists; a recording never overwrites or appends to a file.")
             .arg(QString::fromStdString(existing))},
        {request(Format::Raw, {{"0", "5x"}}), QStringLiteral("'5x' is not a valid floating point value.")},
    };
    for (const Case& test : cases) {
        reports.clear();
        form->recordOnStart(test.request);
        // The report is there as soon as recordOnStart returns, so nothing is waited for.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].text, test.report);
        EXPECT_TRUE(child<QAction>("Record from device\u2026")->isVisible());
    }
    EXPECT_EQ(contentOf(existing), "0\n5\n");
    // The bad header is found before the file is created, so the second refusal leaves no empty
    // file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(file)));
}

TEST_F(WindowRecord, ClosingTheWindowWhileDataFlowsStopsTheRecordingFirst) {
    form->recordOnStart(request(Format::Raw, {{"0", "5"}}));
    // Read by the writer thread while this one clears it, hence atomic.
    std::atomic<bool> going = true;
    std::thread writer([&] {
        while (going && device.send("\x01\x02"))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    });
    // More than 100 points show that data is flowing when the window closes; the writer goes on
    // sending during close().
    ASSERT_TRUE(spinUntil([&] { return pointCount("Chart1") > 100; }));
    form->close();
    // Cleared before join(), which would otherwise wait for as long as sending succeeds.
    going = false;
    writer.join();
    // The port is free again and the file whole: every line ended.
    device::Recorder again;
    // Opens the same port once more, with a new file, as an existing one would be refused.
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
    // The header is both fields or neither: 0 without a range leaves the dialog incomplete. Raw
    // needs both, since its bytes have no lines to bring a header in. The fourth case clicks
    // CarriageReturns after Raw has disabled it, so the request must not have it set. A baud rate
    // of 0 marks cases that make no request and is not compared.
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
        // Typing adds to what the box holds, so a port already offered has to go first.
        port->clearEditText();
        QTest::keyClicks(port, QString::fromLatin1(test.port));
        if (*test.baud) {
            auto* baud = dialog.findChild<QComboBox*>(QStringLiteral("BaudRate"));
            // Selected so that the typed rate replaces 115200 instead of being added to it.
            baud->lineEdit()->selectAll();
            QTest::keyClicks(baud, QString::fromLatin1(test.baud));
        }
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("File")), QStringLiteral("a.txt"));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("LowestPoint")),
                         QString::fromLatin1(test.lowest));
        QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("Range")),
                         QString::fromLatin1(test.range));
        // Raw comes first, so that CarriageReturns is already disabled when its turn comes and the
        // click has no effect.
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
        // Tests the first character: an empty string starts with its terminating zero, so a header
        // is expected just where a lowest point was typed.
        EXPECT_EQ(asked.header.has_value(), *test.lowest != 0);
        EXPECT_EQ(asked.carriageReturnsEndLines, test.carriageReturns && !test.raw);
        EXPECT_EQ(asked.reconnect, test.reconnect);
    }
}

TEST_F(WindowRecord, ShortcutOpensTheDialogWhichStartsTheRecording) {
    // Set up before the shortcut is pressed, because the dialog is modal and has to be answered
    // while press() is still under way.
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
    // The same shortcut has two meanings: with no recording it opens the dialog, and during one,
    // as at the end of this test, it stops it.
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(*answered);
    ASSERT_TRUE(child<QAction>("Stop recording")->isVisible());
    // The header fields were left empty, so 0 and 5 are the header and 9 is the one reading.
    device.send("0\n5\n9\n");
    EXPECT_TRUE(spinUntil([&] { return pointCount("Chart1") == 1; }));
    press(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(contentOf(file), "0\n5\n9\n");
}

}  // namespace
