// SPDX-License-Identifier: GPL-3.0-or-later

// The command line parsed in this process: what each command line is taken
// for or refused with.
#include <QSize>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "command_line.h"

namespace {

using Action = CommandLine::Action;
using Format = device::RecordingRequest::Format;

// Each row must be refused with exactly its message. A change to the wording, or to which check
// comes first, shows up here.
TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
    struct Case {
        // Without the program's name: the first entry is already an option or a FILE.
        QStringList arguments;
        // The whole text, with its quotes and full stop.
        std::string error;
    };
    // Rows that break several rules fix which one is reported. Of two unknown options the first is
    // named, without its "=1"; --cr with --record complains of --record. After "--" even
    // --export-csv is a FILE, so out.csv is the one too many. The rate 1e-320 is positive yet too
    // small, and has another message than 0. A delay of 1e308 seconds is a valid number by itself,
    // but at 10 readings a second the product overflows a double. Alarm limits take no decimal
    // comma, so "1,5" is no number.
    const Case cases[] = {
        {{"-reverse"}, "Unknown option '-reverse'."},
        {{"-style", "fusion", "good.txt"}, "Unknown option '-style'."},
        {{"--bogus", "good.txt"}, "Unknown option '--bogus'."},
        {{"--frob=1", "--bogus", "good.txt"}, "Unknown option '--frob'."},
        {{"good.txt", "bad.txt"}, "One FILE only, not also 'bad.txt'."},
        {{"--", "--export-csv", "out.csv", "good.txt"}, "One FILE only, not also 'out.csv'."},
        {{"--export-csv", "out.csv", "good.txt", "bad.txt"}, "One FILE only, not also 'bad.txt'."},
        {{"--export"}, "Missing value after '--export'."},
        {{"--export", "out.png"}, "FILE is missing."},
        {{"--export-csv", "out.csv"}, "FILE is missing."},
        {{"--export", "out.png", "--export-csv", "out.csv", "good.txt"},
         "--export and --export-csv cannot be given together."},
        {{"--size", "10x10", "good.txt"}, "--size goes with --export."},
        {{"--export-csv", "out.csv", "--size", "10x10", "good.txt"}, "--size goes with --export."},
        {{"--export", "out.png", "--size", "10", "good.txt"},
         "--size takes WxH, each from 1 to 10000 pixels, not '10'."},
        {{"--export", "out.png", "--size", "0x10", "good.txt"},
         "--size takes WxH, each from 1 to 10000 pixels, not '0x10'."},
        {{"--export", "out.png", "--size", "10x10001", "good.txt"},
         "--size takes WxH, each from 1 to 10000 pixels, not '10x10001'."},
        {{"--export", "out.bmp", "good.txt"}, "'out.bmp' does not end in .png, .jpg, .jpeg, .pdf or .svg."},
        {{"--export", "png", "good.txt"}, "'png' does not end in .png, .jpg, .jpeg, .pdf or .svg."},
        {{"--follow"}, "--follow goes with FILE alone, without an export."},
        {{"--follow", "--export-csv", "out.csv", "good.txt"},
         "--follow goes with FILE alone, without an export."},
        {{"--serial", "ttyS0"}, "--serial needs --record FILE."},
        {{"--record", "new.txt"}, "--record goes with --serial."},
        {{"--serial", "ttyS0", "--record", "new.txt", "--raw"}, "--raw needs --lowest and --range."},
        {{"--serial", "ttyS0", "--record", "new.txt", "--lowest", "0"}, "--lowest and --range go together."},
        {{"--serial", "ttyS0", "--record", "new.txt", "--baud", "0"},
         "--baud takes a whole number of bits a second from 1 to 2147483647, not '0'."},
        {{"--serial", "ttyS0", "--record", "new.txt", "--baud", "1e9"},
         "--baud takes a whole number of bits a second from 1 to 2147483647, not '1e9'."},
        // A value forgotten: Qt takes the next option, or the empty text, for it.
        {{"--serial", "--record", "x.txt"}, "PORT is missing after --serial."},
        {{"--serial", "ttyS0", "--record", "-raw"}, "FILE is missing after --record."},
        {{"--export-csv", "", "good.txt"}, "CSV is missing after --export-csv."},
        {{"--export", "", "good.txt"}, "IMAGE is missing after --export."},
        {{"--export-csv", "--from=1", "good.txt"}, "CSV is missing after --export-csv."},
        {{"--serial", "ttyS0", "--record", "new.txt", "good.txt"},
         "--serial records into --record FILE alone, without FILE, --follow or an export."},
        {{"--export", "out.png", "--cursors", "2,1", "good.txt"}, "--cursors takes A,B with B not before A."},
        {{"--export", "out.png", "--cursors", "1", "good.txt"}, "--cursors takes A,B, not '1'."},
        {{"--export", "out.png", "--cursors", "a,2", "good.txt"}, "--cursors takes a number, not 'a'."},
        {{"--export-csv", "out.csv", "--cursors", "0,1", "good.txt"}, "--cursors goes with --export."},
        {{"--export-csv", "out.csv", "--from", "2", "--to", "1", "good.txt"},
         "--to must not come before --from."},
        {{"--export-csv", "out.csv", "--to", "x", "good.txt"}, "--to takes a number, not 'x'."},
        {{"--export", "out.png", "--from", "1", "good.txt"}, "--from and --to go with --export-csv."},
        {{"--rate", "0", "good.txt"}, "--rate takes a positive number of readings a second."},
        {{"--rate", "inf", "good.txt"}, "--rate takes a number, not 'inf'."},
        {{"--rate", "1e-320", "good.txt"}, "--rate takes at least 1e-280 readings a second, not '1e-320'."},
        {{"--compare", "a.txt", "--compare", "b.txt", "--compare", "c.txt", "--compare", "d.txt", "--compare",
          "e.txt", "good.txt"},
         "--compare takes four files at most, not 5."},
        {{"--compare", "", "good.txt"}, "FILE is missing after --compare."},
        {{"--reconnect"}, "--reconnect goes with --serial."},
        {{"--reconnect", "good.txt"}, "--reconnect goes with --serial."},
        {{"--cr", "--record", "new.txt"}, "--record goes with --serial."},
        {{"--cr"}, "--cr goes with --serial."},
        {{"--serial", "ttyS0", "--record", "new.txt", "--lowest", "0", "--range", "5", "--raw", "--cr"},
         "--cr goes with text, not with --raw."},
        {{"--time-axis", "good.txt"}, "--time-axis goes with --export."},
        {{"--export-csv", "out.csv", "--rate", "2", "--time-axis", "good.txt"},
         "--time-axis goes with --export."},
        {{"--export", "out.png", "--time-axis", "good.txt"}, "--time-axis needs --rate."},
        {{"--alarms", "good.txt"}, "--alarms needs --alarm-above or --alarm-below."},
        {{"--alarms", "--alarm-after", "2", "good.txt"}, "--alarms needs --alarm-above or --alarm-below."},
        {{"--alarm-after", "2", "good.txt"}, "--alarm-after needs --alarm-above or --alarm-below."},
        {{"--alarms", "--alarm-above", "hot", "good.txt"}, "--alarm-above takes a number, not 'hot'."},
        {{"--alarms", "--alarm-below", "1,5", "good.txt"}, "--alarm-below takes a number, not '1,5'."},
        {{"--alarms", "--alarm-above", "nan", "good.txt"}, "--alarm-above takes a number, not 'nan'."},
        {{"--alarms", "--alarm-above", "", "good.txt"}, "C is missing after --alarm-above."},
        {{"--alarms", "--alarm-above", "30", "--alarm-after", "-1", "good.txt"},
         "--alarm-after takes 0 or more seconds (samples without --rate), not '-1'."},
        {{"--alarms", "--alarm-above", "30", "--alarm-after", "1e308", "--rate", "10", "good.txt"},
         "--alarm-after takes 0 or more seconds (samples without --rate), not '1e308'."},
        {{"--alarms", "--alarm-above", "30", "--alarm-below", "30", "good.txt"},
         "--alarm-below must lie below --alarm-above."},
        {{"--alarms", "--alarm-above", "30"}, "FILE is missing."},
        {{"--alarms", "--export-csv", "out.csv", "--alarm-above", "30", "good.txt"},
         "--alarms cannot be given with --export or --export-csv."},
        {{"--export-csv", "out.csv", "--alarm-below", "0", "good.txt"},
         "--alarm-above and --alarm-below go with the window, --export or --alarms."},
        {{"--alarms", "--follow", "--alarm-above", "30", "good.txt"},
         "--follow goes with FILE alone, without an export."},
        {{"--alarms", "--alarm-above", "30", "--compare", "old.txt", "good.txt"},
         "--compare does not go with --alarms."},
    };
    for (const Case& c : cases) {
        // The rows share the checks below, so a failure has to print the arguments to tell which
        // row it was.
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        try {
            // Another type of exception is not caught here: it fails the test and leaves the later
            // rows untried.
            parseCommandLine(c.arguments);
            // Reached only when nothing was thrown. It does not end the test, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            // As c.error is a std::string, this compares the text and not pointers.
            EXPECT_EQ(error.what(), c.error);
        }
    }
}

// The counterpart of the refusals above: lines that must parse, with the action and values they
// lead to.
TEST(CommandLine, AcceptedLinesAskForWhatTheySay) {
    struct Case {
        QStringList arguments;
        Action action;
        // Empty when the line names no FILE, which the window accepts and an export does not.
        QString file;
        // Where the image or the CSV goes, as typed; empty without an export.
        QString output;
        QSize size;  // invalid when none is given
        bool follow;
    };
    // The rows also cover spellings. A long option may have one dash, as in -export=out.svg, while
    // -h and -v are short ones. The ending of the image may be in capitals. A lone "-" is the
    // value of --export-csv, not an option, and after "--" a name such as -good.txt is a FILE.
    // Asking for help comes before the other checks: -h with --export and no FILE is accepted,
    // though the same export without -h is refused above.
    const Case cases[] = {
        {{}, Action::Window, "", "", {}, false},
        {{"good.txt"}, Action::Window, "good.txt", "", {}, false},
        {{"--follow", "good.txt"}, Action::Window, "good.txt", "", {}, true},
        {{"--export", "out.png", "good.txt"}, Action::ExportImage, "good.txt", "out.png", {}, false},
        {{"--export", "OUT.JPEG", "--size", "40x30", "good.txt"},
         Action::ExportImage,
         "good.txt",
         "OUT.JPEG",
         QSize(40, 30),
         false},
        {{"-export=out.svg", "good.txt"}, Action::ExportImage, "good.txt", "out.svg", {}, false},
        {{"--export-csv", "-", "--", "-good.txt"}, Action::ExportCsv, "-good.txt", "-", {}, false},
        {{"--help"}, Action::Help, "", "", {}, false},
        {{"-h", "--export", "out.png"}, Action::Help, "", "", {}, false},
        {{"--version"}, Action::Version, "", "", {}, false},
        {{"-v"}, Action::Version, "", "", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        // For these two only the action counts; the empty values in their rows are not compared.
        if (c.action == Action::Help || c.action == Action::Version)
            continue;
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.output, c.output);
        // A size not given becomes QSize(), the same invalid size that {} makes in the table. It
        // is -1 by -1, so a size of 0 by 0 would not pass for it.
        EXPECT_EQ(line.size.value_or(QSize()), c.size);
        EXPECT_EQ(line.follow, c.follow);
        // No row has --serial, so none may ask for a recording.
        EXPECT_FALSE(line.recording);
    }
}

// Three lines in turn: the least that a recording needs, a raw one with its header, and one in
// text with both --cr and --reconnect.
TEST(CommandLine, RecordingKeepsThePortRateFileAndHeaderAsTyped) {
    const CommandLine text = parseCommandLine({"--serial", "ttyUSB0", "--record", "new.txt"});
    // Has to end the test when it fails, as the checks below look inside the recording.
    ASSERT_TRUE(text.recording);
    EXPECT_EQ(text.action, Action::Window);
    // The FILE to open stays empty: the name after --record is found in the recording alone.
    EXPECT_EQ(text.file, "");
    EXPECT_EQ(text.recording->port, "ttyUSB0");
    // The default, as this line has no --baud.
    EXPECT_EQ(text.recording->baudRate, 115200);
    EXPECT_EQ(text.recording->file, "new.txt");
    EXPECT_EQ(text.recording->format, Format::Text);
    // Only --lowest and --range make a header, and neither is given here.
    EXPECT_FALSE(text.recording->header);

    // The value -0,5 begins with a dash and is still taken for --lowest, whereas -raw after
    // --record counts as a forgotten value in the table of refusals.
    const CommandLine raw = parseCommandLine({"--serial", "/dev/ttyACM0", "--baud", "9600", "--record",
                                              "new.txt", "--lowest", "-0,5", "--range", "5", "--raw"});
    ASSERT_TRUE(raw.recording);
    EXPECT_EQ(raw.recording->port, "/dev/ttyACM0");
    EXPECT_EQ(raw.recording->baudRate, 9600);
    EXPECT_EQ(raw.recording->format, Format::Raw);
    ASSERT_TRUE(raw.recording->header);
    // Both header values are compared as text: the decimal comma must come through unconverted.
    EXPECT_EQ(raw.recording->header->lowestPoint, "-0,5");
    EXPECT_EQ(raw.recording->header->range, "5");
    // Neither flag is on unless it is typed.
    EXPECT_FALSE(raw.recording->reconnect);
    EXPECT_FALSE(raw.recording->carriageReturnsEndLines);

    // Here --cr is allowed because the format is text; together with --raw it is refused.
    const CommandLine unattended = parseCommandLine(
        {"--serial", "/dev/serial/by-id/usb-x", "--record", "new.txt", "--cr", "--reconnect"});
    ASSERT_TRUE(unattended.recording);
    EXPECT_EQ(unattended.recording->format, Format::Text);
    EXPECT_TRUE(unattended.recording->reconnect);
    EXPECT_TRUE(unattended.recording->carriageReturnsEndLines);
}

// Limits may go with the window, a recording, an image or --alarms; the action must not change
// because of them.
TEST(CommandLine, AlarmsTakeTheirLimitsAndTheirDelayInSamplesAtTheRate) {
    struct Case {
        QStringList arguments;
        Action action;
        // Empty when the line sets no limit, which differs from limits that are present but unset.
        std::optional<model::AlarmLimits> alarms;
    };
    // The values are the upper limit, the lower limit and the delay in samples. With --rate the
    // delay is typed in seconds: 2.5 seconds at 4 readings a second make 10 samples. Without a
    // rate 12 is already a count of samples, and without --alarm-after the delay is 0. A limit not
    // given stays empty and does not become 0, which would be a limit like another.
    const Case cases[] = {
        {{"good.txt"}, Action::Window, std::nullopt},
        {{"--alarm-above", "30", "--follow", "good.txt"}, Action::Window, model::AlarmLimits{30, {}, 0}},
        {{"--alarm-below", "-5.5", "--alarm-after", "12", "--serial", "ttyS0", "--record", "new.txt"},
         Action::Window,
         model::AlarmLimits{{}, -5.5, 12}},
        {{"--alarms", "--alarm-above", "30", "--alarm-below", "-10", "--alarm-after", "2.5", "--rate", "4",
          "good.txt"},
         Action::Alarms,
         model::AlarmLimits{30, -10, 10}},
        {{"--export", "out.png", "--alarm-above", "1e3", "good.txt"},
         Action::ExportImage,
         model::AlarmLimits{1000, {}, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CommandLine line = parseCommandLine(c.arguments);
        EXPECT_EQ(line.action, c.action);
        // Compares presence as well as values, so the first row fails if limits turn up unasked.
        EXPECT_EQ(line.alarms, c.alarms);
    }
}

// A rate alone must not switch the time axis on. The refusals without a rate or without an image
// are in the first test.
TEST(CommandLine, TimeAxisGoesWithAnImageAndARate) {
    EXPECT_FALSE(parseCommandLine({"--export", "out.png", "--rate", "2", "good.txt"}).timeAxis);
    const CommandLine line =
        parseCommandLine({"--export", "out.png", "--rate", "2", "--time-axis", "good.txt"});
    EXPECT_TRUE(line.timeAxis);
    // An exact comparison will do, as 2 has an exact double.
    EXPECT_EQ(line.rate, 2.0);
}
}  // namespace
