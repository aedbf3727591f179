// SPDX-License-Identifier: GPL-3.0-or-later

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QStringList>
#include <QTemporaryDir>

#include "chart/font_substitutes.h"
#include "command_line.h"
#include "headless_export.h"
#include "mainwindow/tform1.h"

namespace {

// Without a display Qt aborts with a long message; say it in one line instead.
// A platform named explicitly (offscreen, vnc...) is trusted.
bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QStringList argumentsAfterTheName(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    try {
        line = parseCommandLine(argumentsAfterTheName(argc, argv));
    } catch (const UsageError& error) {
        std::fputs(qPrintable(usageErrorText(error)), stderr);
        return 2;
    }
    if (line.action == CommandLine::Action::Help || line.action == CommandLine::Action::Version) {
        std::fputs(qPrintable(line.action == CommandLine::Action::Help ? helpText() : versionText()), stdout);
        return 0;
    }
    const bool exporting = line.action != CommandLine::Action::Window;
    // Qt looks into the runtime folder as it starts (for a sandbox's marker);
    // without one named it complains and makes /tmp/runtime-<user>. An
    // export run from cron or ssh gets a private one, gone when it ends.
    std::optional<QTemporaryDir> runtimeFolder;
    if (exporting && qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeFolder.emplace(QDir::tempPath() + QStringLiteral("/membaca-runtime-XXXXXX"));
        if (runtimeFolder->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
    }
    const bool exportingCsv = line.action == CommandLine::Action::ExportCsv;
    if (exporting && !exportingCsv)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    else if (!exporting && !displayAvailable()) {
        std::fputs("membaca: no display available (set DISPLAY or run under xvfb-run)\n", stderr);
        return 1;
    }

    // The arguments are membaca's alone: Qt is given none of its own to obey.
    int qtArgumentCount = 1;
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
    form.show();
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
