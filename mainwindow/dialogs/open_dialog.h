// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QString>

class QFileDialog;
class QWidget;

// OpenDialog1, the file-open dialog: lists the text files ("text (*.txt)"),
// and returns a typed name that does not exist all the same (opening it then
// reports it). It keeps no state on disk: Qt's file dialog would read and
// write its history in the user's QtProject.conf, so creating one points every
// QSettings of the process at a place where nothing is found and nothing can
// be written. The program keeps no settings of its own.
class OpenDialog {
public:
    // The dialog, a child of `window` named `name`.
    explicit OpenDialog(QWidget* window, const QString& name = QStringLiteral("OpenDialog1"));

    // Runs the dialog modally: the chosen file's absolute path, or nothing
    // when cancelled. From the second use on, the name box starts with the
    // full path chosen last.
    std::optional<QString> choose();

private:
    QFileDialog* dialog_;
    std::optional<QString> lastChoice_;
};

// Points every QSettings of the process where nothing is found and nothing
// can be written; called before any file dialog is created.
void keepFileDialogSettingsOffTheDisk();
