// SPDX-License-Identifier: GPL-3.0-or-later

// The real program run as a child process without a display: what main()
// adds to the command line and the export, which only a process shows (the
// usage printed on a usage error, standard output, the runtime folder, the
// window started with a file).
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "folder_files.h"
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

const QString usage = "Usage: membaca [FILE]\n";

// The parser's message, then the usage and where to read more; Qt's own
// options are not obeyed either.
TEST(Program, UsageErrorsExitWithTwoAndTheUsage) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n");
    const auto before = filesIn(folder);
    for (const QStringList& arguments :
         {QStringList{"-reverse"}, QStringList{"-style", "fusion", "good.txt"}, QStringList{"--frobnicate"},
          QStringList{"--export", "out.png", "--size", "10", "good.txt"}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const Outcome outcome = membaca(folder, arguments);
        EXPECT_EQ(outcome.exitCode, 2);
        EXPECT_TRUE(QRegularExpression("^membaca: [^\n]+\n" + QRegularExpression::escape(usage) +
                                       "(.*\n)*See membaca --help.\n$")
                        .match(outcome.errors)
                        .hasMatch())
            << outcome.errors.toStdString();
        EXPECT_EQ(outcome.output, "");
    }
    EXPECT_EQ(written(before, filesIn(folder)), QStringList());
}

TEST(Program, AnExportWritesItsFileAndSaysNothing) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n160\n");
    const Outcome outcome = membaca(folder, {"--export", "out.png", "good.txt"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(outcome.output, "");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder.file("out.png"))));
}

// A CSV is written from the model alone, with no widget and no application
// that draws: no platform to draw on is looked for, nor any plugin loaded,
// which Qt would tell of.
TEST(Program, ACsvExportNeedsNoPlatformToDrawOn) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n160\n");
    const Outcome outcome =
        membaca(folder, {"--export-csv", "-", "good.txt"},
                {{"QT_QPA_PLATFORM", "membaca-no-such-platform"}, {"QT_DEBUG_PLUGINS", "1"}});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.allErrors, "");
    EXPECT_EQ(outcome.output.toStdString(),
              "sample,volts,degrees\n0,2.5098039215686274,-22.01960784313726\n"
              "1,3.1372549019607843,40.725490196078425\n");
}

// --alarms too: its CSV on standard output, its exit code that of main().
TEST(Program, AlarmsNeedNoPlatformToDrawOnAndExitWithThreeForAny) {
    const TempFolder folder;
    folder.write("good.txt", "0\n5\n128\n200\n200\n128\n");
    for (const auto& [above, exitCode] : {std::pair{"0", 3}, std::pair{"150", 0}}) {
        const Outcome outcome =
            membaca(folder, {"--alarms", "--alarm-above", above, "good.txt"},
                    {{"QT_QPA_PLATFORM", "membaca-no-such-platform"}, {"QT_DEBUG_PLUGINS", "1"}});
        EXPECT_EQ(outcome.exitCode, exitCode) << above;
        EXPECT_EQ(outcome.allErrors, "");
        EXPECT_EQ(outcome.output.toStdString(),
                  exitCode == 3 ? "from,to,samples,seconds,extreme\n1,2,2,,119.15686274509802\n"
                                : "from,to,samples,seconds,extreme\n");
    }
}

// The window, watched from inside by program_driver until its Load is done.
TEST(Program, FileOpensTheWindowWithItLoadedAndDontSimulateChecked) {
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

TEST(Program, HelpAndVersionGoToStandardOutput) {
    const TempFolder folder;
    const Outcome help = membaca(folder, {"--help"});
    EXPECT_TRUE(help.output.startsWith(usage)) << help.output.toStdString();
    for (const char* option : {"--export <IMAGE>", "--size <WxH>", "--export-csv <CSV>", "--version"})
        EXPECT_TRUE(help.output.contains(option)) << option;
    EXPECT_FALSE(help.output.contains("--help-all"));
    EXPECT_TRUE(
        QRegularExpression("^membaca [0-9]+\\.[0-9]+\n$").match(membaca(folder, {"-v"}).output).hasMatch());
}

// "-" is standard output, and what is not a regular file is written directly:
// it cannot be replaced by a finished copy. A failure part-way is reported.
TEST(Program, StandardOutputAndDevicesAreWrittenDirectly) {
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

// As the README's own `| head` does: the reader going away ends the export
// without a word, for each way of naming standard output.
TEST(Program, AReaderThatGoesAwayEndsTheExportQuietly) {
    const TempFolder folder;
    std::string readings = "0\n5\n";
    for (int i = 0; i < 200'000; ++i)
        readings += "128\n";  // far more CSV than a pipe holds
    folder.write("big.txt", readings);
    for (const char* target : {"-", "/dev/stdout"}) {
        SCOPED_TRACE(target);
        QProcess shell;
        shell.setWorkingDirectory(QString::fromStdString(folder.path().string()));
        shell.start("/bin/sh", {"-c", QStringLiteral("'%1' --export-csv %2 big.txt | head -n 1")
                                          .arg(QStringLiteral(MEMBACA_PROGRAM), QLatin1String(target))});
        ASSERT_TRUE(shell.waitForFinished(30000));
        EXPECT_EQ(shell.readAllStandardOutput(), "sample,volts,degrees\n");
        EXPECT_EQ(shell.readAllStandardError(), "");
    }
}

// Run from cron, ssh or a container, with no runtime folder named: a
// successful export says nothing and leaves nothing but its output.
TEST(Program, ExportWithoutARuntimeFolderIsQuietAndLeavesNothingBehind) {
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
