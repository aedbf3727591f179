// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstdio>
#include <memory>

#include <QApplication>
#include <QMetaObject>
#include <QTemporaryDir>

#include "chart/font_substitutes.h"
#include "command_line.h"
#include "headless_export.h"
#include "mainwindow/tform1.h"
#include "platform_start.h"

// Parses the arguments, then takes one of three ways: print a text, export, or show the window and
// run its event loop. The exit code comes from whichever way is taken. What Qt reads from the
// environment is set before an application object exists, since the platform is chosen while that
// object is constructed. `line` lives to the end of main(), as the queued calls at the end refer
// to it.
int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = parseCommandLine(commandLineArguments(argc, argv));
    } catch (const UsageError& error) {
        std::fputs(qPrintable(usageErrorText(error)), stderr);
        return 2;
    }
    if (line.action == CommandLine::Action::Help || line.action == CommandLine::Action::Version) {
        std::fputs(qPrintable(line.action == CommandLine::Action::Help ? helpText() : versionText()), stdout);
        return 0;
    }
    const bool exporting = line.action != CommandLine::Action::Window;
    const bool exportingCsv =
        line.action == CommandLine::Action::ExportCsv || line.action == CommandLine::Action::Alarms;
    // Declared ahead of both application objects, so a folder it holds is removed only after they
    // are destroyed; it stays null for a window.
    std::unique_ptr<QTemporaryDir> headless;
    if (exporting) {
        headless = prepareHeadlessRun();
        if (!exportingCsv)
            qputenv("QT_QPA_PLATFORM", "offscreen");
    } else if (!displayAvailable()) {
        std::fputs("membaca: no display available (set DISPLAY or run under xvfb-run)\n", stderr);
        return 1;
    } else {
        prepareWindowRun();
    }

    // The arguments are membaca's alone: Qt is given none of its own to obey.
    int qtArgumentCount = 1;
    // Qt keeps using the count and the array after construction, so both must outlive the
    // application.
    char* qtArguments[] = {argv[0], nullptr};
    // A CSV needs no widget, nor a display to draw on.
    if (exportingCsv) {
        const QCoreApplication application(qtArgumentCount, qtArguments);
        return runHeadlessExport(line);
    }
    QApplication application(qtArgumentCount, qtArguments);
    // The desktop names the window after the menu entry, not the executable.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.membaca.membaca"));
    installFontSubstitutes();
    if (exporting)
        return runHeadlessExport(line);
    TForm1 form;
    form.setSampleRate(line.rate);
    form.setAlarmLimits(line.alarms);
    form.show();
    // Queued calls wait for exec() to run the event loop, by when the form is shown. They run in
    // the order posted: the file, the recording, then the comparison.
    if (!line.file.isEmpty())
        QMetaObject::invokeMethod(
            &form, [&form, &line] { form.openOnStart(line.file, line.follow); }, Qt::QueuedConnection);
    if (line.recording)
        QMetaObject::invokeMethod(
            &form, [&form, &line] { form.recordOnStart(*line.recording); }, Qt::QueuedConnection);
    if (!line.compare.isEmpty())
        QMetaObject::invokeMethod(
            &form, [&form, &line] { form.compareOnStart(line.compare); }, Qt::QueuedConnection);
    return application.exec();
}
