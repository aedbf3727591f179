// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QString>
#include <QStringList>

class QWidget;

// Runs a file-save dialog named "SaveDialog", modal over `window`, with
// `caption` and the name filters `filters` ("PNG image (*.png)", ...), the
// first selected. A name typed without an extension gets the selected
// filter's first one; replacing a file is confirmed first. With a
// `suggestedName`, the name box starts with it and the selected filter's
// extension ("run7" gives run7.png), which follows the filter chosen. Keeps no settings (see OpenDialog).
// Returns the chosen file's absolute path, or nothing when cancelled.
std::optional<QString> chooseFileToSave(QWidget* window, const QString& caption, const QStringList& filters,
                                        const QString& suggestedName = {});
