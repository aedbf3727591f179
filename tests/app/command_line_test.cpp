// SPDX-License-Identifier: GPL-3.0-or-later

// The real program's command line, run as a child process without a display:
// what each command line exits with, prints to standard error, and writes.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "measurement/conversions.h"

#include "pseudo_terminal.h"
#include "temp_folder.h"

namespace {

struct Outcome {
    int exitCode = -1;
    QString output;
    QString errors;
    QString allErrors;  // with Qt's own remarks
};

// Runs membaca in `folder` with neither a display nor a platform named, in
// the C locale, with `more` added to its environment (a null value removes
// the variable).
Outcome membaca(const TempFolder& folder, const QStringList& arguments,
                const QMap<QString, QString>& more = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(name);
    environment.insert("LC_ALL", "C.UTF-8");
    for (auto variable = more.begin(); variable != more.end(); ++variable) {
        if (variable.value().isNull())
            environment.remove(variable.key());
        else
            environment.insert(variable.key(), variable.value());
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    program.start(MEMBACA_PROGRAM, arguments);
    EXPECT_TRUE(program.waitForFinished(30000)) << "membaca did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // Qt's own remark on a missing runtime folder is not membaca's.
    const QString allErrors = QString::fromLocal8Bit(program.readAllStandardError());
    QString errors = allErrors;
    errors.remove(QRegularExpression("QStandardPaths: [^\n]*\n"));
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()), errors, allErrors};
}

// Every file of the folder with its content.
QMap<QString, QByteArray> filesIn(const TempFolder& folder) {
    QMap<QString, QByteArray> files;
    const QDir dir(QString::fromStdString(folder.path().string()));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return files;
}

// The files that are new or changed.
QStringList written(const QMap<QString, QByteArray>& before, const QMap<QString, QByteArray>& after) {
    QStringList names;
    for (auto file = after.begin(); file != after.end(); ++file)
        if (!before.contains(file.key()) || before[file.key()] != file.value())
            names << file.key();
    return names;
}

const QString usage = "Usage: membaca [FILE]\n";

TEST(CommandLine, ExitCodeErrorsAndFilesWritten) {
    struct Case {
        QStringList arguments;
        int exitCode;
        QString errors;  // its first line; a usage follows on an exit code of 2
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
        {{"--", "--export-csv", "out.csv", "good.txt"}, 2, "membaca: One FILE only, not also 'out.csv'.", {}},
        // Failures: the error report's text, and nothing written.
        {{"--export", "out.png", "missing.txt"}, 1, "membaca: File not found.", {}},
        {{"--export-csv", "out.csv", "bad.txt"}, 1, "membaca: 'x' is not a valid integer value.", {}},
        {{"--export", "kept.csv.png", "bad.txt"}, 1, "membaca: 'x' is not a valid integer value.", {}},
        {{"--export-csv", "kept.csv", "bad.txt"}, 1, "membaca: 'x' is not a valid integer value.", {}},
        {{"--export-csv", "out.csv", "header.txt"},
         1,
         "membaca: '1,5' is not a valid floating point value.",
         {}},
        {{"--export-csv", "none/out.csv", "good.txt"},
         1,
         "membaca: Cannot write 'none/out.csv': No such file or directory.",
         {}},
        {{"--export", "none/out.pdf", "good.txt"},
         1,
         "membaca: Cannot write 'none/out.pdf': No such file or directory.",
         {}},
        // Usage errors.
        {{"-reverse"}, 2, "membaca: Unknown option '-reverse'.", {}},
        {{"-style", "fusion", "good.txt"}, 2, "membaca: Unknown option '-style'.", {}},
        {{"--bogus", "good.txt"}, 2, "membaca: Unknown option '--bogus'.", {}},
        {{"--frobnicate"}, 2, "membaca: Unknown option '--frobnicate'.", {}},
        {{"--frob=1", "--bogus", "good.txt"}, 2, "membaca: Unknown option '--frob'.", {}},
        {{"good.txt", "bad.txt"}, 2, "membaca: One FILE only, not also 'bad.txt'.", {}},
        {{"--export"}, 2, "membaca: Missing value after '--export'.", {}},
        {{"--export", "out.png"}, 2, "membaca: FILE is missing.", {}},
        {{"--export-csv", "out.csv"}, 2, "membaca: FILE is missing.", {}},
        {{"--export-csv", "out.csv", "good.txt", "bad.txt"},
         2,
         "membaca: One FILE only, not also 'bad.txt'.",
         {}},
        {{"--export", "out.png", "--export-csv", "out.csv", "good.txt"},
         2,
         "membaca: --export and --export-csv cannot be given together.",
         {}},
        {{"--size", "10x10", "good.txt"}, 2, "membaca: --size goes with --export.", {}},
        {{"--export-csv", "out.csv", "--size", "10x10", "good.txt"},
         2,
         "membaca: --size goes with --export.",
         {}},
        {{"--export", "out.png", "--size", "10", "good.txt"},
         2,
         "membaca: --size takes WxH, each from 1 to 10000 pixels, not '10'.",
         {}},
        {{"--export", "out.png", "--size", "0x10", "good.txt"},
         2,
         "membaca: --size takes WxH, each from 1 to 10000 pixels, not '0x10'.",
         {}},
        {{"--export", "out.png", "--size", "10x10001", "good.txt"},
         2,
         "membaca: --size takes WxH, each from 1 to 10000 pixels, not '10x10001'.",
         {}},
        {{"--export", "out.bmp", "good.txt"},
         2,
         "membaca: 'out.bmp' does not end in .png, .jpg, .jpeg, .pdf or .svg.",
         {}},
        {{"--export", "png", "good.txt"},
         2,
         "membaca: 'png' does not end in .png, .jpg, .jpeg, .pdf or .svg.",
         {}},
        {{"--follow"}, 2, "membaca: --follow goes with FILE alone, without an export.", {}},
        {{"--follow", "--export-csv", "out.csv", "good.txt"},
         2,
         "membaca: --follow goes with FILE alone, without an export.",
         {}},
        // Measuring between samples (good.txt holds samples 0 to 2).
        {{"--export", "out.png", "--cursors", "0,2", "--rate", "1.5", "good.txt"}, 0, "", {"out.png"}},
        {{"--export-csv", "out.csv", "--from", "1", "--to", "2", "good.txt"}, 0, "", {"out.csv"}},
        {{"--export", "out.png", "--cursors", "2,1", "good.txt"},
         2,
         "membaca: --cursors takes A,B with B not before A.",
         {}},
        {{"--export", "out.png", "--cursors", "1,3", "good.txt"},
         2,
         "membaca: --cursors takes samples from 0 to 2, not 3.",
         {}},
        {{"--export", "out.png", "--cursors", "1", "good.txt"},
         2,
         "membaca: --cursors takes A,B, not '1'.",
         {}},
        {{"--export", "out.png", "--cursors", "a,2", "good.txt"},
         2,
         "membaca: --cursors takes a number, not 'a'.",
         {}},
        {{"--export-csv", "out.csv", "--cursors", "0,1", "good.txt"},
         2,
         "membaca: --cursors goes with --export.",
         {}},
        {{"--export-csv", "out.csv", "--from", "-1", "good.txt"},
         2,
         "membaca: --from and --to take samples from 0 to 2, not -1.",
         {}},
        {{"--export-csv", "out.csv", "--from", "2", "--to", "1", "good.txt"},
         2,
         "membaca: --to must not come before --from.",
         {}},
        {{"--export-csv", "out.csv", "--to", "x", "good.txt"},
         2,
         "membaca: --to takes a number, not 'x'.",
         {}},
        {{"--export", "out.png", "--from", "1", "good.txt"},
         2,
         "membaca: --from and --to go with --export-csv.",
         {}},
        {{"--rate", "0", "good.txt"}, 2, "membaca: --rate takes a positive number of readings a second.", {}},
        {{"--rate", "inf", "good.txt"}, 2, "membaca: --rate takes a number, not 'inf'.", {}},
        {{"--serial", "ttyS0"}, 2, "membaca: --serial needs --record FILE.", {}},
        {{"--record", "new.txt"}, 2, "membaca: --record goes with --serial.", {}},
        {{"--serial", "ttyS0", "--record", "new.txt", "--raw"},
         2,
         "membaca: --raw needs --lowest and --range.",
         {}},
        {{"--serial", "ttyS0", "--record", "new.txt", "--lowest", "0"},
         2,
         "membaca: --lowest and --range go together.",
         {}},
        {{"--serial", "ttyS0", "--record", "new.txt", "--baud", "0"},
         2,
         "membaca: --baud takes a positive rate, not '0'.",
         {}},
        {{"--serial", "ttyS0", "--record", "new.txt", "good.txt"},
         2,
         "membaca: --serial records into --record FILE alone, without FILE, --follow or an export.",
         {}},
        {{"--help"}, 0, "", {}},
        {{"-h", "--export", "out.png"}, 0, "", {}},
        {{"--version"}, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TempFolder folder;
        folder.write("good.txt", "0\n5\n128\n160\n170\n");
        folder.write("bad.txt", "0\n5\n128\nx\n170\n");
        folder.write("header.txt", "0\n1,5\n128\n");
        folder.write("kept.csv", "kept\n");
        const auto before = filesIn(folder);

        const Outcome outcome = membaca(folder, c.arguments);

        EXPECT_EQ(outcome.exitCode, c.exitCode);
        if (c.exitCode == 2) {
            EXPECT_TRUE(outcome.errors.startsWith(c.errors + "\n" + usage)) << outcome.errors.toStdString();
            EXPECT_EQ(outcome.output, "");
        } else {
            EXPECT_EQ(outcome.errors, c.errors.isEmpty() ? c.errors : c.errors + "\n");
        }
        EXPECT_EQ(written(before, filesIn(folder)), c.written);
    }
}

// The window, watched from inside by program_driver until its Load is done.
TEST(CommandLine, FileOpensTheWindowWithItLoadedAndDontSimulateChecked) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n");
    const PseudoTerminal device;
    const QMap<QString, QString> watched{{"QT_QPA_PLATFORM", "offscreen"},
                                         {"QT_PLUGIN_PATH", PROGRAM_DRIVER_PLUGINS},
                                         {"QT_QPA_GENERIC_PLUGINS", "membacawatcher"}};
    struct Case {
        QStringList arguments;
        QString shown;
    };
    const Case cases[] = {
        {{"good.txt"}, "Report= CheckBox1=1 Edit1=0 Edit2=5 TabSheet2=1 Follow=0\n"},
        {{"missing.txt"}, "Report=File not found. CheckBox1=1 Edit1= Edit2= TabSheet2=0 Follow=0\n"},
        {{"--follow", "good.txt"}, "Report= CheckBox1=1 Edit1=0 Edit2=5 TabSheet2=1 Follow=1\n"},
        {{"--follow", "missing.txt"},
         "Report=File not found. CheckBox1=1 Edit1= Edit2= TabSheet2=0 Follow=0\n"},
        {{"--serial", "/dev/membaca-no-such-port", "--record", "new.txt"},
         "Report=The port '/dev/membaca-no-such-port' does not exist. CheckBox1=0 Edit1= Edit2= TabSheet2=0 "
         "Follow=0\n"},
        {{"--serial", QString::fromStdString(device.port()), "--record", "new.txt", "--lowest", "0",
          "--range", "5"},
         "Report= CheckBox1=1 Edit1=0 Edit2=5 TabSheet2=1 Follow=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = membaca(folder, c.arguments, watched);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.output, c.shown);
    }
    // The recording started with its header, and ended with the window.
    QFile recorded(QString::fromStdString(folder.file("new.txt")));
    ASSERT_TRUE(recorded.open(QIODevice::ReadOnly));
    EXPECT_EQ(recorded.readAll(), "0\n5\n");
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    const TempFolder folder;
    const Outcome help = membaca(folder, {"--help"});
    EXPECT_TRUE(help.output.startsWith(usage)) << help.output.toStdString();
    for (const char* option : {"--export <IMAGE>", "--size <WxH>", "--export-csv <CSV>", "--version"})
        EXPECT_TRUE(help.output.contains(option)) << option;
    EXPECT_FALSE(help.output.contains("--help-all"));
    EXPECT_TRUE(
        QRegularExpression("^membaca [0-9]+\\.[0-9]+\n$").match(membaca(folder, {"-v"}).output).hasMatch());
}

// Every low byte, in every notation a reading may take, under a header with
// fractional values: each line reads back as the doubles the conversions give.
TEST(CommandLine, ExportedCsvReadsBackAsTheConversionsDoubles) {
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
    ASSERT_EQ(membaca(folder, {"--export-csv", "out.csv", "device.txt"}).exitCode, 0);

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
TEST(CommandLine, ExportedImageShowsBothCurvesOneAboveTheOther) {
    const TempFolder folder;
    // 2.5 V to 3.1 V: inside both value axes (0..5 V, -40..80 degrees).
    folder.write("good.txt", "0\n5\n128\n140\n150\n160\n");
    ASSERT_EQ(membaca(folder, {"--export", "out.png", "--size", "300x200", "good.txt"}).exitCode, 0);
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

TEST(CommandLine, DefaultImageIsBothChartsAtTwiceTheirSize) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n");
    ASSERT_EQ(membaca(folder, {"--export", "out.png", "good.txt"}).exitCode, 0);
    EXPECT_EQ(QImage(QString::fromStdString(folder.file("out.png"))).size(), QSize(1042, 500 + 594));
}

TEST(CommandLine, VectorImagesStartWithTheirFormatsSignature) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n160\n");
    for (const auto& [name, signature] : {std::pair{"out.pdf", "%PDF-"}, std::pair{"out.svg", "<?xml"}}) {
        ASSERT_EQ(membaca(folder, {"--export", name, "good.txt"}).exitCode, 0) << name;
        QFile file(QString::fromStdString(folder.file(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(file.readAll().startsWith(signature)) << name;
    }
}

// "-" is standard output, and what is not a regular file is written directly:
// it cannot be replaced by a finished copy. A failure part-way is reported.
TEST(CommandLine, StandardOutputAndDevicesAreWrittenDirectly) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n160\n");
    ASSERT_EQ(membaca(folder, {"--export-csv", "out.csv", "good.txt"}).exitCode, 0);
    QFile csv(QString::fromStdString(folder.file("out.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString expected = QString::fromLatin1(csv.readAll());
    ASSERT_TRUE(expected.startsWith("sample,volts,degrees\n0,"));
    const auto before = filesIn(folder);

    // QProcess reads the program's standard output through a pipe.
    for (const char* target : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(target);
        const Outcome outcome = membaca(folder, {"--export-csv", target, "good.txt"});
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.errors, "");
        EXPECT_EQ(outcome.output, expected);
    }
    const Outcome full = membaca(folder, {"--export-csv", "/dev/full", "good.txt"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_EQ(full.errors, "membaca: Cannot write '/dev/full': No space left on device.\n");
    EXPECT_EQ(written(before, filesIn(folder)), QStringList());
}

// Run from cron, ssh or a container, with no runtime folder named: a
// successful export says nothing and leaves nothing but its output.
TEST(CommandLine, ExportWithoutARuntimeFolderIsQuietAndLeavesNothingBehind) {
    const TempFolder folder;
    const TempFolder temporary;
    folder.write("good.txt", "0\n5\n128\n160\n");
    const QMap<QString, QString> headless{{"XDG_RUNTIME_DIR", QString()},
                                          {"TMPDIR", QString::fromStdString(temporary.path().string())}};
    for (const char* output : {"out.png", "out.svg", "out.pdf", "out.csv"}) {
        SCOPED_TRACE(output);
        const Outcome outcome = membaca(
            folder, {output == std::string("out.csv") ? "--export-csv" : "--export", output, "good.txt"},
            headless);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.allErrors, "");
        EXPECT_EQ(outcome.output, "");
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path()));
    }
    EXPECT_EQ(filesIn(folder).keys(), (QStringList{"good.txt", "out.csv", "out.pdf", "out.png", "out.svg"}));
}

}  // namespace
