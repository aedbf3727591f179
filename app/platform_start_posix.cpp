// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX systems; platform_start_windows.cpp is the same for Windows.
#include "platform_start.h"

#include <csignal>

#include <QDir>
#include <QFile>

QStringList commandLineArguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Without a display Qt aborts with a long message; main() says it in one line
// instead. A platform named explicitly (offscreen, vnc...) is trusted.
bool displayAvailable() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Qt looks into the runtime folder as it starts (for a sandbox's marker);
// without one named it complains and makes /tmp/runtime-<user>. An export run
// from cron or ssh gets a private one, gone when it ends.
std::unique_ptr<QTemporaryDir> prepareHeadlessRun() {
    // As Unix tools do, an export ends quietly when the reader of its output
    // goes away (`| head`): the default action of SIGPIPE, whatever the
    // program was started with.
    std::signal(SIGPIPE, SIG_DFL);
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return nullptr;
    auto folder =
        std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/membaca-runtime-XXXXXX"));
    if (folder->isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder->path()));
    return folder;
}

void prepareWindowRun() {}
