// SPDX-License-Identifier: GPL-3.0-or-later

#include "save_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "open_dialog.h"

namespace {

// "PNG image (*.png *.PNG)" -> "png".
QString firstExtensionOf(const QString& filter) {
    // A filter without such a pattern, like "All files (*)", gives an empty string, as does an
    // empty filter.
    static const QRegularExpression extension(QStringLiteral("\\*\\.(\\w+)"));
    return extension.match(filter).captured(1);
}

}  // namespace

std::optional<QString> chooseFileToSave(QWidget* window, const QString& caption, const QStringList& filters,
                                        const QString& suggestedName) {
    keepFileDialogSettingsOffTheDisk();
    QFileDialog dialog(window, caption);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    dialog.setDefaultSuffix(firstExtensionOf(filters.value(0)));
    // The dialog gives the name in its box the extension of each filter chosen.
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName + QLatin1Char('.') + firstExtensionOf(filters.value(0)));
    // The first filter is already selected by now, so its suffix had to be set above; this follows
    // later choices only. The lambda's reference stays good because the connection ends with the
    // dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(firstExtensionOf(filter)); });
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().value(0)).absoluteFilePath();
}
