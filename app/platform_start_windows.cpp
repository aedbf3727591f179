// SPDX-License-Identifier: GPL-3.0-or-later

// Windows; platform_start_posix.cpp is the same for POSIX systems.
#include "platform_start.h"

#include <windows.h>

#include <shellapi.h>

// argv holds the names in the system's ANSI code page, which cannot spell
// every file name; the command line itself is UTF-16.
QStringList commandLineArguments(int, char**) {
    QStringList arguments;
    int count = 0;
    if (LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            arguments << QString::fromWCharArray(wide[i]);
        ::LocalFree(wide);
    }
    return arguments;
}

bool displayAvailable() { return true; }

// Qt's offscreen platform, which draws the exports, finds its fonts in one
// folder of font files: the system's, unless one is named.
std::unique_ptr<QTemporaryDir> prepareHeadlessRun() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR")) {
        wchar_t windows[MAX_PATH];
        const UINT length = ::GetWindowsDirectoryW(windows, MAX_PATH);
        if (length > 0 && length < MAX_PATH)
            qputenv(
                "QT_QPA_FONTDIR",
                (QString::fromWCharArray(windows, int(length)) + QStringLiteral("\\Fonts")).toLocal8Bit());
    }
    return nullptr;
}

// membaca is a console program, so that an export's messages and standard
// output reach the console it was started from. Started from Explorer it got
// a console of its own, which the window does not need.
void prepareWindowRun() {
    DWORD processes[2];
    if (::GetConsoleProcessList(processes, 2) == 1)
        ::FreeConsole();
}
