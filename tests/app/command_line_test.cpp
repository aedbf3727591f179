// SPDX-License-Identifier: GPL-3.0-or-later

// The command line parsed, and the headless export run, in this process: what
// each command line is taken for or refused with, and what an export exits
// with, prints to standard error and writes.
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "chart/chart_references.h"
#include "command_line.h"
#include "folder_files.h"
#include "headless_export.h"
#include "measurement/conversions.h"
#include "temp_folder.h"

namespace {

using Action = CommandLine::Action;
using Format = device::RecordingRequest::Format;

struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// Parses `arguments` and runs the export they ask for in `folder`, as main()
// does after parsing.
Outcome exported(const TempFolder& folder, const QStringList& arguments) {
    const CommandLine line = parseCommandLine(arguments);
    EXPECT_NE(line.action, Action::Window);
    const QString current = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder.path().string()));
    testing::internal::CaptureStderr();
    const int exitCode = runHeadlessExport(line);
    const std::string errors = testing::internal::GetCapturedStderr();
    QDir::setCurrent(current);
    return {exitCode, errors};
}

TEST(CommandLine, UsageErrorsSayWhatIsWrong) {
    struct Case {
        QStringList arguments;
        std::string error;
    };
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
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        try {
            parseCommandLine(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), c.error);
        }
    }
}

TEST(CommandLine, AcceptedLinesAskForWhatTheySay) {
    struct Case {
        QStringList arguments;
        Action action;
        QString file;
        QString output;
        QSize size;  // invalid when none is given
        bool follow;
    };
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
        if (c.action == Action::Help || c.action == Action::Version)
            continue;
        EXPECT_EQ(line.file, c.file);
        EXPECT_EQ(line.output, c.output);
        EXPECT_EQ(line.size.value_or(QSize()), c.size);
        EXPECT_EQ(line.follow, c.follow);
        EXPECT_FALSE(line.recording);
    }
}

TEST(CommandLine, RecordingKeepsThePortRateFileAndHeaderAsTyped) {
    const CommandLine text = parseCommandLine({"--serial", "ttyUSB0", "--record", "new.txt"});
    ASSERT_TRUE(text.recording);
    EXPECT_EQ(text.action, Action::Window);
    EXPECT_EQ(text.file, "");
    EXPECT_EQ(text.recording->port, "ttyUSB0");
    EXPECT_EQ(text.recording->baudRate, 115200);
    EXPECT_EQ(text.recording->file, "new.txt");
    EXPECT_EQ(text.recording->format, Format::Text);
    EXPECT_FALSE(text.recording->header);

    const CommandLine raw = parseCommandLine({"--serial", "/dev/ttyACM0", "--baud", "9600", "--record",
                                              "new.txt", "--lowest", "-0,5", "--range", "5", "--raw"});
    ASSERT_TRUE(raw.recording);
    EXPECT_EQ(raw.recording->port, "/dev/ttyACM0");
    EXPECT_EQ(raw.recording->baudRate, 9600);
    EXPECT_EQ(raw.recording->format, Format::Raw);
    ASSERT_TRUE(raw.recording->header);
    EXPECT_EQ(raw.recording->header->lowestPoint, "-0,5");
    EXPECT_EQ(raw.recording->header->range, "5");
    EXPECT_FALSE(raw.recording->reconnect);
    EXPECT_FALSE(raw.recording->carriageReturnsEndLines);

    const CommandLine unattended = parseCommandLine(
        {"--serial", "/dev/serial/by-id/usb-x", "--record", "new.txt", "--cr", "--reconnect"});
    ASSERT_TRUE(unattended.recording);
    EXPECT_EQ(unattended.recording->format, Format::Text);
    EXPECT_TRUE(unattended.recording->reconnect);
    EXPECT_TRUE(unattended.recording->carriageReturnsEndLines);
}

TEST(CommandLine, AlarmsTakeTheirLimitsAndTheirDelayInSamplesAtTheRate) {
    struct Case {
        QStringList arguments;
        Action action;
        std::optional<model::AlarmLimits> alarms;
    };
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
        EXPECT_EQ(line.alarms, c.alarms);
    }
}

TEST(CommandLine, TimeAxisGoesWithAnImageAndARate) {
    EXPECT_FALSE(parseCommandLine({"--export", "out.png", "--rate", "2", "good.txt"}).timeAxis);
    const CommandLine line =
        parseCommandLine({"--export", "out.png", "--rate", "2", "--time-axis", "good.txt"});
    EXPECT_TRUE(line.timeAxis);
    EXPECT_EQ(line.rate, 2.0);
}

// What a usage error found once FILE is read prints.
std::string usageErrorOf(const char* what) { return usageErrorText(UsageError(what)).toStdString(); }

TEST(HeadlessExport, ExitCodeErrorsAndFilesWritten) {
    struct Case {
        QStringList arguments;
        int exitCode;
        std::string errors;
        QStringList written;
    };
    const Case cases[] = {
        {{"--export", "out.png", "good.txt"}, 0, "", {"out.png"}},
        {{"--export", "OUT.JPEG", "--size", "40x30", "good.txt"}, 0, "", {"OUT.JPEG"}},
        {{"--export=out.jpg", "good.txt"}, 0, "", {"out.jpg"}},
        {{"--export", "out.pdf", "good.txt"}, 0, "", {"out.pdf"}},
        {{"--export", "out.svg", "good.txt"}, 0, "", {"out.svg"}},
        {{"--export-csv", "out.csv", "good.txt"}, 0, "", {"out.csv"}},
        {{"--export-csv", "kept.csv", "good.txt"}, 0, "", {"kept.csv"}},
        // Failures: the error report's text, and nothing written.
        {{"--export", "out.png", "missing.txt"}, 1, "membaca: File not found.\n", {}},
        {{"--export-csv", "out.csv", "bad.txt"}, 1, "membaca: 'x' is not a valid integer value.\n", {}},
        {{"--export", "kept.csv.png", "bad.txt"}, 1, "membaca: 'x' is not a valid integer value.\n", {}},
        {{"--export-csv", "kept.csv", "bad.txt"}, 1, "membaca: 'x' is not a valid integer value.\n", {}},
        {{"--export-csv", "out.csv", "header.txt"},
         1,
         "membaca: '1.5x' is not a valid floating point value.\n",
         {}},
        {{"--export-csv", "none/out.csv", "good.txt"},
         1,
         "membaca: Cannot write 'none/out.csv': No such file or directory.\n",
         {}},
        {{"--export", "none/out.pdf", "good.txt"},
         1,
         "membaca: Cannot write 'none/out.pdf': No such file or directory.\n",
         {}},
        // Measuring between samples: good.txt holds samples 0 to 2.
        {{"--export", "out.png", "--cursors", "0,2", "--rate", "1.5", "good.txt"}, 0, "", {"out.png"}},
        {{"--export", "out.svg", "--rate", "1.5", "--time-axis", "good.txt"}, 0, "", {"out.svg"}},
        {{"--export-csv", "out.csv", "--from", "1", "--to", "2", "good.txt"}, 0, "", {"out.csv"}},
        {{"--export", "out.png", "--cursors", "1,3", "good.txt"},
         2,
         usageErrorOf("--cursors takes samples from 0 to 2, not 3."),
         {}},
        {{"--export-csv", "out.csv", "--from", "-1", "good.txt"},
         2,
         usageErrorOf("--from and --to take samples from 0 to 2, not -1."),
         {}},
        {{"--export-csv", "out.csv", "--to", "99999999999999999999", "good.txt"},
         2,
         usageErrorOf("--from and --to take samples from 0 to 2, not 99999999999999999999."),
         {}},
        // Files compared with: one that cannot be read fails the export as FILE would.
        {{"--export-csv", "out.csv", "--compare", "good.txt", "--compare", "bad.txt", "good.txt"},
         1,
         "membaca: 'x' is not a valid integer value.\n",
         {}},
        {{"--export", "out.png", "--compare", "missing.txt", "good.txt"},
         1,
         "membaca: File not found.\n",
         {}},
        {{"--export", "out.png", "--compare", "good.txt", "--cursors", "0,2", "good.txt"},
         0,
         "",
         {"out.png"}},
        {{"--export", "out.png", "--alarm-above", "20", "--alarm-after", "2", "good.txt"},
         0,
         "",
         {"out.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TempFolder folder;
        folder.write("good.txt", "0\n5\n128\n160\n170\n");
        folder.write("bad.txt", "0\n5\n128\nx\n170\n");
        folder.write("header.txt", "0\n1.5x\n128\n");
        folder.write("kept.csv", "kept\n");
        const auto before = filesIn(folder);

        const Outcome outcome = exported(folder, c.arguments);

        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_EQ(written(before, filesIn(folder)), c.written);
    }
}

// --alarms prints its CSV on standard output, exits with 3 when it lists any
// excursion, and fails as the other exports do.
TEST(HeadlessExport, AlarmsPrintTheExcursionsAndExitWithThreeWhenThereAreAny) {
    struct Case {
        QStringList arguments;
        int exitCode;
        std::string output;
        std::string errors;
    };
    const std::string header = "from,to,samples,seconds,extreme\n";
    const Case cases[] = {
        {{"--alarms", "--alarm-above", "200", "runs.txt"}, 0, header, ""},
        {{"--alarms", "--alarm-above", "0", "runs.txt"},
         3,
         header + "2,4,3,,119.15686274509802\n7,7,1,,119.15686274509802\n",
         ""},
        {{"--alarms", "--alarm-above", "0", "--alarm-after", "2", "runs.txt"},
         3,
         header + "2,4,3,,119.15686274509802\n",
         ""},
        {{"--alarms", "--alarm-above", "0", "--alarm-below", "-40", "--alarm-after", "0.5", "--rate", "4",
          "runs.txt"},
         3,
         header + "2,4,3,0.75,119.15686274509802\n5,6,2,0.5,-174.9607843137255\n",
         ""},
        {{"--alarms", "--alarm-below", "-200", "--rate", "4", "runs.txt"}, 0, header, ""},
        {{"--alarms", "--alarm-above", "0", "missing.txt"}, 1, "", "membaca: File not found.\n"},
        {{"--alarms", "--alarm-above", "0", "bad.txt"},
         1,
         "",
         "membaca: 'x' is not a valid integer value.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TempFolder folder;
        folder.write("runs.txt", "0\n5\n128\n128\n200\n200\n200\n50\n50\n200\n128\n");
        folder.write("bad.txt", "0\n5\n200\nx\n");
        const auto before = filesIn(folder);
        testing::internal::CaptureStdout();
        const Outcome outcome = exported(folder, c.arguments);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(output, c.output);
        EXPECT_EQ(outcome.errors, c.errors);
        EXPECT_EQ(written(before, filesIn(folder)), QStringList());
    }
}

TEST(HeadlessExport, CsvFromToWithARateHoldsThoseSamplesAndTheirSeconds) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n160\n170\n");
    ASSERT_EQ(
        exported(folder, {"--export-csv", "out.csv", "--from", "1", "--to", "2", "--rate", "4", "good.txt"})
            .exitCode,
        0);
    const QList<QByteArray> lines = filesIn(folder)["out.csv"].split('\n');
    ASSERT_EQ(lines.size(), 4) << "the header, two samples and an empty last";
    EXPECT_EQ(lines[0], "sample,seconds,volts,degrees");
    EXPECT_TRUE(lines[1].startsWith("1,0.25,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("2,0.5,")) << lines[2].toStdString();
}

// Every low byte, in every notation a reading may take, under a header with
// fractional values: each line reads back as the doubles the conversions give.
TEST(HeadlessExport, ExportedCsvReadsBackAsTheConversionsDoubles) {
    const double lowestPoint = -0.75;
    const double range = 4.1;
    std::vector<std::int32_t> readings;
    std::string file = "-0.75\n4.1\n";
    for (std::int32_t reading = 0; reading < 256; ++reading) {
        readings.push_back(reading);
        file += std::to_string(reading) + "\n";
    }
    for (const auto& [text, reading] : {std::pair{"256", 256}, std::pair{"-1", -1}, std::pair{"$1FF", 0x1FF},
                                        std::pair{"0x80", 0x80}, std::pair{"2147483647", 2147483647}}) {
        readings.push_back(reading);
        file += std::string(text) + "\n";
    }
    const TempFolder folder;
    folder.write("device.txt", file);
    ASSERT_EQ(exported(folder, {"--export-csv", "out.csv", "device.txt"}).exitCode, 0);

    QFile csv(QString::fromStdString(folder.file("out.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readLine(), "sample,volts,degrees\n");
    for (std::size_t line = 0; line < readings.size(); ++line) {
        SCOPED_TRACE(line);
        const std::string text = csv.readLine().toStdString();
        ASSERT_TRUE(text.ends_with('\n'));
        double fields[3];
        const char* at = text.data();
        for (double& field : fields) {
            const auto [end, error] = std::from_chars(at, text.data() + text.size() - 1, field);
            ASSERT_EQ(error, std::errc());
            at = end + 1;  // past the comma, or the line end
        }
        ASSERT_EQ(at, text.data() + text.size());
        const double volts = measurement::voltage(readings[line], range, lowestPoint);
        EXPECT_EQ(fields[0], double(line));
        EXPECT_EQ(fields[1], volts);
        EXPECT_EQ(fields[2], measurement::degrees(volts));
    }
    EXPECT_TRUE(csv.atEnd());
}

// Curves are drawn in red: the voltage chart above, the degree chart below.
TEST(HeadlessExport, ExportedImageShowsBothCurvesOneAboveTheOther) {
    const TempFolder folder;
    // 2.5 V to 3.1 V: inside both value axes (0..5 V, -40..80 degrees).
    folder.write("good.txt", "0\n5\n128\n140\n150\n160\n");
    ASSERT_EQ(exported(folder, {"--export", "out.png", "--size", "300x200", "good.txt"}).exitCode, 0);
    const QImage image(QString::fromStdString(folder.file("out.png")));
    ASSERT_EQ(image.size(), QSize(300, 400));
    for (const QRect chart : {QRect(0, 0, 300, 200), QRect(0, 200, 300, 200)}) {
        int red = 0;
        for (int y = chart.top(); y <= chart.bottom(); ++y)
            for (int x = chart.left(); x <= chart.right(); ++x)
                red += image.pixelColor(x, y) == QColor(Qt::red);
        EXPECT_GT(red, 50) << "in the chart at " << chart.top();
    }
}

// A file compared with is drawn in its colour on both charts, behind the
// curves, and its columns follow theirs in the CSV.
TEST(HeadlessExport, ComparedFilesAreDrawnAndWritten) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n140\n150\n160\n");
    folder.write("other.txt", "2\n1.5\n0\n255\n0\n255\n0\n255\n0\n");
    ASSERT_EQ(
        exported(folder, {"--export", "out.png", "--size", "300x200", "--compare", "other.txt", "good.txt"})
            .exitCode,
        0);
    const QImage image(QString::fromStdString(folder.file("out.png")));
    for (const QRect chart : {QRect(0, 0, 300, 200), QRect(0, 200, 300, 200)}) {
        int reference = 0;
        for (int y = chart.top(); y <= chart.bottom(); ++y)
            for (int x = chart.left(); x <= chart.right(); ++x)
                reference += image.pixelColor(x, y) == chart::referenceColours[0];
        EXPECT_GT(reference, 50) << "in the chart at " << chart.top();
    }
    ASSERT_EQ(exported(folder, {"--export-csv", "out.csv", "--compare", "other.txt", "good.txt"}).exitCode,
              0);
    const QList<QByteArray> lines = filesIn(folder)["out.csv"].split('\n');
    ASSERT_EQ(lines.size(), 9) << "the header, seven samples and an empty last";
    EXPECT_EQ(lines[0], "sample,volts,degrees,volts:other.txt,degrees:other.txt");
    EXPECT_EQ(lines[1], "0,2.5098039215686274,-22.01960784313726,2,-73");
    EXPECT_EQ(lines[7], "6,,,2,-73");
}

TEST(HeadlessExport, DefaultImageIsBothChartsAtTwiceTheirSize) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n");
    ASSERT_EQ(exported(folder, {"--export", "out.png", "good.txt"}).exitCode, 0);
    EXPECT_EQ(QImage(QString::fromStdString(folder.file("out.png"))).size(), QSize(1042, 500 + 594));
}

TEST(HeadlessExport, VectorImagesStartWithTheirFormatsSignature) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n160\n");
    for (const auto& [name, signature] : {std::pair{"out.pdf", "%PDF-"}, std::pair{"out.svg", "<?xml"}}) {
        ASSERT_EQ(exported(folder, {"--export", name, "good.txt"}).exitCode, 0) << name;
        QFile file(QString::fromStdString(folder.file(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(file.readAll().startsWith(signature)) << name;
    }
}

// An SVG keeps its labels as text.
TEST(HeadlessExport, TimeAxisLabelsBothChartsOfTheImageInTime) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n160\n170\n");
    for (const bool time : {false, true}) {
        QStringList arguments{"--export", "out.svg", "--rate", "2", "good.txt"};
        if (time)
            arguments.insert(4, "--time-axis");
        ASSERT_EQ(exported(folder, arguments).exitCode, 0);
        QFile file(QString::fromStdString(folder.file("out.svg")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        EXPECT_EQ(svg.count(">1 s<"), time ? 2 : 0);
        EXPECT_EQ(svg.count(">2<"), time ? 1 : 3);  // the value axis' 2 V, and the samples'
    }
}

}  // namespace
