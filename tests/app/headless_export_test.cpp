// SPDX-License-Identifier: GPL-3.0-or-later

// The headless export run in this process: what an export exits with,
// prints to standard error and writes.
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "chart/chart_references.h"
#include "command_line.h"
#include "folder_files.h"
#include "headless_export.h"
#include "measurement/conversions.h"
#include "pixels.h"
#include "temp_folder.h"

namespace {

using Action = CommandLine::Action;

// Each test writes small device files into a temporary folder, hands a command line to exported(),
// and checks the exit code, the captured standard error and the files that result. In those device
// files the first two lines are the lowest voltage and the range, and the lines after them are
// readings, numbered as samples from 0. exported() works through state of the whole process, the
// current folder and the standard error stream, so its runs must follow one another and never
// overlap. Output files are then read back as bytes, numbers or pixels.
struct Outcome {
    int exitCode = -1;
    std::string errors;
};

// Parses `arguments` and runs the export they ask for in `folder`, as main()
// does after parsing.
Outcome exported(const TempFolder& folder, const QStringList& arguments) {
    // The check below is an EXPECT because an ASSERT returns without a value, which a function
    // returning Outcome cannot do.
    const CommandLine line = parseCommandLine(arguments);
    EXPECT_NE(line.action, Action::Window);
    // The arguments name their files relatively, so the run must happen inside `folder`. The
    // current folder belongs to the whole process: it is saved here and put back before returning,
    // or later tests would start in a temporary folder.
    const QString current = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(folder.path().string()));
    // Only standard error is captured here. A caller that wants standard output as well starts its
    // own capture around this call.
    testing::internal::CaptureStderr();
    const int exitCode = runHeadlessExport(line);
    const std::string errors = testing::internal::GetCapturedStderr();
    QDir::setCurrent(current);
    return {exitCode, errors};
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
    // Exit codes: 0 for a finished export, 1 when a file cannot be read or written, 2 for a usage
    // error. The sample limits can only be checked once FILE is read, since its length sets them,
    // yet they still exit with 2. The 20-digit --to is beyond 64 bits, and the message must repeat
    // it as typed.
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
        // A new folder for each case, so that one case's output cannot pass for the next one's.
        const TempFolder folder;
        folder.write("good.txt", "0\n5\n128\n160\n170\n");
        // The x stands where a reading belongs, hence the integer message. In header.txt the fault
        // is in the second line, the range, hence the floating point one.
        folder.write("bad.txt", "0\n5\n128\nx\n170\n");
        folder.write("header.txt", "0\n1.5x\n128\n");
        // A file that exists beforehand: a successful export must replace it, and a failed one
        // must leave its contents as they were.
        folder.write("kept.csv", "kept\n");
        // Taken after the inputs are written, so that they do not count as output.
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
    // Samples 2 to 4 and 7 of runs.txt read 200, which is 200 * 5 / 255 = 3.92 V or 119.16
    // degrees; samples 5 and 6 read 50, or -174.96 degrees. Without a rate, --alarm-after counts
    // samples: 2 drops the single sample 7. With --rate 4 it counts seconds: 0.5 keeps the two
    // samples 5 and 6, exactly 0.5 s long, and drops sample 7 at 0.25 s. With no excursion the
    // header is still printed; on a failure not even that.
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
        // Started before exported() and ended after it, around the capture of standard error
        // inside.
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
    // The text ends with a line end, so split() gives one empty piece more than there are lines.
    const QList<QByteArray> lines = filesIn(folder)["out.csv"].split('\n');
    ASSERT_EQ(lines.size(), 4) << "the header, two samples and an empty last";
    EXPECT_EQ(lines[0], "sample,seconds,volts,degrees");
    // The samples keep their numbers in the file, so the first row is 1 and not 0, and its time is
    // 1 / 4 = 0.25 s. The volts and degrees after it are left to other tests.
    EXPECT_TRUE(lines[1].startsWith("1,0.25,")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("2,0.5,")) << lines[2].toStdString();
}

// Every low byte, in every notation a reading may take, under a header with
// fractional values: each line reads back as the doubles the conversions give.
TEST(HeadlessExport, ExportedCsvReadsBackAsTheConversionsDoubles) {
    const double lowestPoint = -0.75;
    const double range = 4.1;
    // Entry n is the reading of sample n, and so of CSV row n: each push_back must go with one
    // line added to `file`, in the same order.
    std::vector<std::int32_t> readings;
    // The same two values as lowestPoint and range above, written out as text; change them
    // together, or the expected doubles no longer belong to the file.
    std::string file = "-0.75\n4.1\n";
    for (std::int32_t reading = 0; reading < 256; ++reading) {
        readings.push_back(reading);
        file += std::to_string(reading) + "\n";
    }
    // Beyond the low bytes: numbers past 255, a negative one, the two hexadecimal prefixes, and
    // the largest 32-bit integer.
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
            // The range ends before the line end, so the last number stops there and `at` then
            // lands exactly on the end of the text. from_chars ignores the locale and gives the
            // nearest double.
            const auto [end, error] = std::from_chars(at, text.data() + text.size() - 1, field);
            ASSERT_EQ(error, std::errc());
            at = end + 1;  // past the comma, or the line end
        }
        // Fails when a row has a fourth column or characters left over after the third number.
        ASSERT_EQ(at, text.data() + text.size());
        // Computed from the doubles used here, not from the parsed text, and compared with
        // EXPECT_EQ: the CSV must carry enough digits to lose no bit.
        const double volts = measurement::voltage(readings[line], range, lowestPoint);
        EXPECT_EQ(fields[0], double(line));
        EXPECT_EQ(fields[1], volts);
        EXPECT_EQ(fields[2], measurement::degrees(volts));
    }
    // No row beyond the readings.
    EXPECT_TRUE(csv.atEnd());
}

// Curves are drawn in red: the voltage chart above, the degree chart below.
TEST(HeadlessExport, ExportedImageShowsBothCurvesOneAboveTheOther) {
    const TempFolder folder;
    // 2.5 V to 3.1 V: inside both value axes (0..5 V, -40..80 degrees).
    folder.write("good.txt", "0\n5\n128\n140\n150\n160\n");
    ASSERT_EQ(exported(folder, {"--export", "out.png", "--size", "300x200", "good.txt"}).exitCode, 0);
    const QImage image(QString::fromStdString(folder.file("out.png")));
    // --size is the size of one chart; the image stacks two, so 200 becomes 400 high. An image
    // that failed to load has no size and stops the test here.
    ASSERT_EQ(image.size(), QSize(300, 400));
    for (const QRect chart : {QRect(0, 0, 300, 200), QRect(0, 200, 300, 200)})
        EXPECT_GT(pixelsOf(image, Qt::red, chart), 50) << "in the chart at " << chart.top();
}

// A file compared with is drawn in its colour on both charts, behind the
// curves, and its columns follow theirs in the CSV.
TEST(HeadlessExport, ComparedFilesAreDrawnAndWritten) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n140\n150\n160\n");
    // Seven readings jumping between 0 and 255, so that the line sweeps up and down and shows well
    // clear of the curve drawn over it.
    folder.write("other.txt", "2\n1.5\n0\n255\n0\n255\n0\n255\n0\n");
    ASSERT_EQ(
        exported(folder, {"--export", "out.png", "--size", "300x200", "--compare", "other.txt", "good.txt"})
            .exitCode,
        0);
    const QImage image(QString::fromStdString(folder.file("out.png")));
    for (const QRect chart : {QRect(0, 0, 300, 200), QRect(0, 200, 300, 200)})
        EXPECT_GT(pixelsOf(image, chart::referenceColours[0], chart), 50)
            << "in the chart at " << chart.top();
    ASSERT_EQ(exported(folder, {"--export-csv", "out.csv", "--compare", "other.txt", "good.txt"}).exitCode,
              0);
    const QList<QByteArray> lines = filesIn(folder)["out.csv"].split('\n');
    // The rows go on to the end of the longer file: good.txt has four samples, other.txt seven.
    ASSERT_EQ(lines.size(), 9) << "the header, seven samples and an empty last";
    EXPECT_EQ(lines[0], "sample,volts,degrees,volts:other.txt,degrees:other.txt");
    // Sample 0 is 128 * 5 / 255 = 2.5098 V in good.txt. In other.txt it is reading 0, the lowest
    // voltage of 2 V, or 2 * 100 - 273 = -73 degrees.
    EXPECT_EQ(lines[1], "0,2.5098039215686274,-22.01960784313726,2,-73");
    // good.txt ended at sample 3, so its cells are empty here, but their commas stay to keep the
    // columns in place.
    EXPECT_EQ(lines[7], "6,,,2,-73");
}

TEST(HeadlessExport, DefaultImageIsBothChartsAtTwiceTheirSize) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n");
    ASSERT_EQ(exported(folder, {"--export", "out.png", "good.txt"}).exitCode, 0);
    // Half of this is 521 wide, with heights of 250 and 297: without --size the two charts differ
    // in height.
    EXPECT_EQ(QImage(QString::fromStdString(folder.file("out.png"))).size(), QSize(1042, 500 + 594));
}

TEST(HeadlessExport, VectorImagesStartWithTheirFormatsSignature) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n160\n");
    // Only the first bytes are checked, enough to tell that the file name's ending chose the
    // format.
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
    // Both passes write the same out.svg; the second replaces the first.
    for (const bool time : {false, true}) {
        QStringList arguments{"--export", "out.svg", "--rate", "2", "good.txt"};
        // Index 4 is just before the file name, after the rate and its value.
        if (time)
            arguments.insert(4, "--time-axis");
        ASSERT_EQ(exported(folder, arguments).exitCode, 0);
        QFile file(QString::fromStdString(folder.file("out.svg")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        // Three samples at 2 a second run from 0 to 1 s, so the label appears once on each chart.
        // The > and < around it match a whole label, so that a 2 within a longer number is not
        // counted below.
        EXPECT_EQ(svg.count(">1 s<"), time ? 2 : 0);
        EXPECT_EQ(svg.count(">2<"), time ? 1 : 3);  // the value axis' 2 V, and the samples'
    }
}

}  // namespace
