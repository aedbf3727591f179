// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include <QStringList>
#include <QTemporaryDir>

// What main() asks of the system before Qt starts: a _posix and a _windows
// form.

// The arguments after the program's name, as the user typed them.
QStringList commandLineArguments(int argc, char** argv);

// Whether a window can be shown.
bool displayAvailable();

// Readies the system for an export, drawn on Qt's offscreen platform, which
// needs no display; what is returned must live until the export has ended.
std::unique_ptr<QTemporaryDir> prepareHeadlessRun();

// Readies the system for the window: called once it is sure to open.
void prepareWindowRun();
