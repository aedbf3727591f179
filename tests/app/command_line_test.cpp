// SPDX-License-Identifier: GPL-3.0-or-later

// The command line: each one parsed and carried out in this process as the
// program does it (exit code, standard error, files written), and a few run
// by the real program as a child process without a display.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "command_line.h"
#include "headless_export.h"
#include "measurement/conversions.h"
#include "sample_text.h"
#include "temp_folder.h"

namespace {

struct Outcome {
    int exitCode = -1;
    QString output;
    QString errors;
};

// Qt's own remark on a missing runtime folder is not membaca's.
QString membacasOwn(QString errors) {
    errors.remove(QRegularExpression("QStandardPaths: [^\n]*\n"));
    return errors;
}

// Runs membaca in `folder` with neither a display nor a platform named, in
// the C locale, with `more` added to its environment.
Outcome membaca(const TempFolder& folder, const QStringList& arguments,
                const QMap<QString, QString>& more = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(name);
    environment.insert("LC_ALL", "C.UTF-8");
    for (auto variable = more.begin(); variable != more.end(); ++variable)
        environment.insert(variable.key(), variable.value());
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(QString::fromStdString(folder.path().string()));
    program.start(MEMBACA_PROGRAM, arguments);
    EXPECT_TRUE(program.waitForFinished(30000)) << "membaca did not end";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    return {program.exitCode(), QString::fromLocal8Bit(program.readAllStandardOutput()),
            membacasOwn(QString::fromLocal8Bit(program.readAllStandardError()))};
}

// What `action` writes to standard error, at the level of its file descriptor.
QString standardErrorOf(const std::function<void()>& action) {
    std::FILE* capture = std::tmpfile();
    if (!capture) {
        ADD_FAILURE() << "no temporary file for standard error";
        return {};
    }
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(::fileno(capture), STDERR_FILENO);
    action();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    std::rewind(capture);
    QByteArray text;
    char buffer[256];
    for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, capture)) > 0;)
        text.append(buffer, static_cast<qsizetype>(count));
    std::fclose(capture);
    return membacasOwn(QString::fromLocal8Bit(text));
}

// The command line carried out in this process as membaca's main() does for
// all but the window, in the current folder: a usage error's message (the
// usage that follows it is the real program's test), or the export. The
// output of --help and --version is the real program's test too.
Outcome carriedOut(const QStringList& arguments) {
    Outcome outcome;
    try {
        const CommandLine line = parseCommandLine(arguments);
        switch (line.action) {
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            outcome.exitCode = 0;
            break;
        case CommandLine::Action::ExportImage:
        case CommandLine::Action::ExportCsv:
            outcome.errors = standardErrorOf([&] { outcome.exitCode = runHeadlessExport(line); });
            break;
        case CommandLine::Action::Window:
            ADD_FAILURE() << "the window, which the real program's tests open";
            break;
        }
    } catch (const UsageError& error) {
        outcome.exitCode = 2;
        outcome.errors = QStringLiteral("membaca: %1\n").arg(error.what());
    }
    return outcome;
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

// The files each command line finds in its folder.
void writeSampleFiles(const TempFolder& folder) {
    SampleText().add("128").add("160").add("170").writeTo(folder, "good.txt");
    SampleText().add("128").add("x").add("170").writeTo(folder, "bad.txt");
    // Bad in the C locale only, where the decimal separator is the point.
    SampleText("0", "1,5").add("128").writeTo(folder, "header.txt");
    folder.write("kept.csv", "kept\n");
}

// A command line and what it ends in.
struct Case {
    QStringList arguments;
    int exitCode;
    QString errors;  // its first line; the real program follows it with the usage on an exit code of 2
    QStringList written;
};

// Carried out in this process; a header's decimal separator is the system's
// here, so the header that is bad in the C locale is the real program's case.
TEST(CommandLine, ExitCodeErrorsAndFilesWritten) {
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
        {{"--export-csv", "none/out.csv", "good.txt"},
         1,
         "membaca: Cannot write 'none/out.csv': No such file or directory.",
         {}},
        {{"--export", "none/out.pdf", "good.txt"},
         1,
         "membaca: Cannot write 'none/out.pdf': No such file or directory.",
         {}},
        // Usage errors.
        {{"-reverse"}, 2, "membaca: Unknown option 'reverse'.", {}},
        {{"-style", "fusion", "good.txt"}, 2, "membaca: Unknown option 'style'.", {}},
        {{"--bogus", "good.txt"}, 2, "membaca: Unknown option 'bogus'.", {}},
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
        {{"--help"}, 0, "", {}},
        {{"-h", "--export", "out.png"}, 0, "", {}},
        {{"--version"}, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CurrentTempFolder folder;
        writeSampleFiles(folder);
        const auto before = filesIn(folder);

        const Outcome outcome = carriedOut(c.arguments);

        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_EQ(outcome.errors, c.errors.isEmpty() ? c.errors : c.errors + "\n");
        EXPECT_EQ(written(before, filesIn(folder)), c.written);
    }
}

// One command line of each outcome, run by the real program: a usage error
// is followed by the usage, and a header read in the C locale fails.
TEST(CommandLine, RealProgramsExitCodeErrorsAndFilesWritten) {
    const Case cases[] = {
        {{"--export", "out.png", "good.txt"}, 0, "", {"out.png"}},
        {{"--export-csv", "out.csv", "good.txt"}, 0, "", {"out.csv"}},
        {{"--export-csv", "out.csv", "header.txt"},
         1,
         "membaca: '1,5' is not a valid floating point value.",
         {}},
        {{"--bogus", "good.txt"}, 2, "membaca: Unknown option 'bogus'.", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const TempFolder folder;
        writeSampleFiles(folder);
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Outcome outcome = membaca(folder, c.arguments, watched);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.output, c.shown);
    }
}

TEST(CommandLine, HelpAndVersionGoToStandardOutput) {
    const TempFolder folder;
    const Outcome help = membaca(folder, {"--help"});
    EXPECT_TRUE(help.output.startsWith(usage)) << help.output.toStdString();
    for (const char* option : {"--export <IMAGE>", "--size <WxH>", "--export-csv <CSV>", "--version"})
        EXPECT_TRUE(help.output.contains(option)) << option;
    EXPECT_FALSE(help.output.contains("--help-all"));
    const Outcome version = membaca(folder, {"-v"});
    EXPECT_TRUE(QRegularExpression("^membaca [0-9]+\\.[0-9]+\n$").match(version.output).hasMatch());
    for (const Outcome& outcome : {help, version}) {
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.errors, "");
    }
    EXPECT_TRUE(filesIn(folder).isEmpty());
}

// Every low byte, in every notation a reading may take, under a header with
// fractional values: each line reads back as the doubles the conversions give.
// Run by the real program, which reads the header in the C locale.
TEST(CommandLine, ExportedCsvReadsBackAsTheConversionsDoubles) {
    const double lowestPoint = -0.75;
    const double range = 4.1;
    std::vector<std::int32_t> readings;
    SampleText file("-0.75", "4.1");
    for (std::int32_t reading = 0; reading < 256; ++reading) {
        readings.push_back(reading);
        file.add(std::to_string(reading));
    }
    for (const auto& [text, reading] : {std::pair{"256", 256}, std::pair{"-1", -1}, std::pair{"$1FF", 0x1FF},
                                        std::pair{"0x80", 0x80}, std::pair{"2147483647", 2147483647}}) {
        readings.push_back(reading);
        file.add(text);
    }
    const TempFolder folder;
    file.writeTo(folder, "device.txt");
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
    const CurrentTempFolder folder;
    // 2.5 V to 3.1 V: inside both value axes (0..5 V, -40..80 degrees).
    folder.write("good.txt", "0\n5\n128\n140\n150\n160\n");
    ASSERT_EQ(carriedOut({"--export", "out.png", "--size", "300x200", "good.txt"}).exitCode, 0);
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
    const CurrentTempFolder folder;
    folder.write("good.txt", "0\n5\n128\n");
    ASSERT_EQ(carriedOut({"--export", "out.png", "good.txt"}).exitCode, 0);
    EXPECT_EQ(QImage(QString::fromStdString(folder.file("out.png"))).size(), QSize(1042, 500 + 594));
}

TEST(CommandLine, VectorImagesStartWithTheirFormatsSignature) {
    const CurrentTempFolder folder;
    folder.write("good.txt", "0\n5\n128\n160\n");
    for (const auto& [name, signature] : {std::pair{"out.pdf", "%PDF-"}, std::pair{"out.svg", "<?xml"}}) {
        ASSERT_EQ(carriedOut({"--export", name, "good.txt"}).exitCode, 0) << name;
        QFile file(QString::fromStdString(folder.file(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(file.readAll().startsWith(signature)) << name;
    }
}

}  // namespace
