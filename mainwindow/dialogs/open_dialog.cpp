// SPDX-License-Identifier: GPL-3.0-or-later

#include "open_dialog.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>

// Qt's file dialog reads its history, sidebar and last folder when it is
// created and writes them when it is destroyed, with no option to stop it. A
// folder of the program's resources that does not exist holds no settings,
// and no folder or file can be made there.
void keepFileDialogSettingsOffTheDisk() {
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral(":/no-settings"));
}

OpenDialog::OpenDialog(QWidget* window, const QString& name) {
    keepFileDialogSettingsOffTheDisk();
    dialog_ = new QFileDialog(window);
    dialog_->setObjectName(name);
    dialog_->setAcceptMode(QFileDialog::AcceptOpen);
    dialog_->setFileMode(QFileDialog::AnyFile);
    dialog_->setNameFilter(QStringLiteral("text (*.txt)"));
}

std::optional<QString> OpenDialog::choose() {
    // Qt's own name box; a native dialog has none.
    auto* nameBox = dialog_->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (lastChoice_) {
        dialog_->selectFile(*lastChoice_);  // its folder; the box gets the bare name
        if (nameBox)
            nameBox->setText(*lastChoice_);
    }
    const bool chosen = dialog_->exec() == QDialog::Accepted;
    // Return pressed while the box offered completions leaves them up.
    if (nameBox && nameBox->completer())
        nameBox->completer()->popup()->hide();
    if (!chosen)
        return std::nullopt;
    lastChoice_ = QFileInfo(dialog_->selectedFiles().value(0)).absoluteFilePath();
    return lastChoice_;
}
