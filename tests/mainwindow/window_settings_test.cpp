// SPDX-License-Identifier: GPL-3.0-or-later

// The real program loads a file through its file dialog and closes: its home
// and configuration folders are left as they were, and the dialog ignores
// what another program's file dialog left there. The program is driven from
// inside by program_driver.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <gtest/gtest.h>

#include <QFile>

#include <string>

#include "temp_folder.h"

namespace {

// Runs the built program in a separate process with throwaway home and configuration folders, then
// inspects what it printed and what it left on disk. loadAndClose() prepares the environment,
// waits for the end and returns the standard output; the listing and content helpers then show
// whether a folder or a file changed. Each test first confirms from the output that the sample was
// loaded, since untouched folders would prove nothing had the load not happened.
QStringList everythingIn(const TempFolder& folder) {
    QStringList found;
    // Hidden entries and folders are listed too, so a dot file or an empty folder left behind is
    // also found.
    QDirIterator entries(QString::fromStdString(folder.path().string()),
                         QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext())
        found << entries.next();
    return found;
}

// A file that cannot be opened reads as empty.
QByteArray contentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs membaca to load `file` and close; returns what the driver printed.
QString loadAndClose(const TempFolder& home, const TempFolder& config, const std::string& file) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", QString::fromStdString(home.path().string()));
    environment.insert("XDG_CONFIG_HOME", QString::fromStdString(config.path().string()));
    // Without these variables their folders default to places under HOME, where a listing of the
    // home folder finds what is written.
    for (const char* underHome : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(underHome);
    // Lets the program run without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_PLUGIN_PATH", PROGRAM_DRIVER_PLUGINS);
    // Qt loads the named generic plugin at start and hands it the text after the colon, here the
    // file to load.
    environment.insert("QT_QPA_GENERIC_PLUGINS", "membacadriver:" + QString::fromStdString(file));
    QProcess program;
    program.setProcessEnvironment(environment);
    // A file dialog with no remembered folder starts in the working directory, which the second
    // test relies on.
    program.setWorkingDirectory(QFileInfo(QString::fromStdString(file)).absolutePath());
    program.start(MEMBACA_PROGRAM, {});
    // An expectation does not end the function. If the time runs out, the checks below fail as
    // well and the QProcess destructor kills the program.
    EXPECT_TRUE(program.waitForFinished(30000)) << "membaca did not end";
    const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
    // The exit code means something only after a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << errors.toStdString();
    return QString::fromLocal8Bit(program.readAllStandardOutput());
}

TEST(Program, LoadingThroughTheDialogAndClosingWritesNoSettings) {
    const TempFolder home;
    const TempFolder config;
    const TempFolder samples;
    const QString output = loadAndClose(home, config, samples.write("device.txt", "2\n3\n128\n"));
    // The first two lines of the sample appear in the two edits, which shows that the file went
    // through the dialog and was loaded.
    EXPECT_TRUE(output.contains("Edit1=2 Edit2=3")) << output.toStdString();
    EXPECT_EQ(everythingIn(home), QStringList{}) << "written under HOME";
    EXPECT_EQ(everythingIn(config), QStringList{}) << "written under XDG_CONFIG_HOME";
}

TEST(Program, FileDialogReadsNoOtherProgramsHistory) {
    const TempFolder home;
    const TempFolder config;
    const TempFolder samples;
    const TempFolder elsewhere;
    const QString remembered =
        QUrl::fromLocalFile(QString::fromStdString(elsewhere.path().string())).toString();
    // Qt keeps its file dialog's history in this file of the configuration folder, with folders
    // stored as URLs, so the entry looks like one left by another Qt program.
    const std::string settings = config.write(
        "QtProject.conf",
        ("[FileDialog]\nhistory=" + remembered + "\nlastVisited=" + remembered + "\nsidebarWidth=90\n")
            .toStdString());
    const QByteArray before = contentOf(settings);

    const QString output = loadAndClose(home, config, samples.write("device.txt", "2\n3\n128\n"));
    EXPECT_TRUE(output.contains("Edit1=2 Edit2=3")) << output.toStdString();
    // The text after the path pins its end, so a folder below the samples folder would not match.
    EXPECT_TRUE(output.contains("Dialog in=" + QString::fromStdString(samples.path().string()) + " history="))
        << output.toStdString();
    EXPECT_FALSE(output.contains(QString::fromStdString(elsewhere.path().string()))) << output.toStdString();
    // Equality with a list of one also catches a file added beside the settings.
    EXPECT_EQ(everythingIn(config), QStringList{QString::fromStdString(settings)});
    EXPECT_EQ(contentOf(settings), before);
}

}  // namespace
