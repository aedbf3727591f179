// SPDX-License-Identifier: GPL-3.0-or-later

// A Qt plugin that the real membaca loads when started with
//   QT_PLUGIN_PATH=<the folder above generic/> QT_QPA_GENERIC_PLUGINS=membacadriver:FILE
// It drives the program from inside as a user would: presses "Load", writes
// FILE into the file dialog's name box, presses "Open", and closes the window,
// so that the program ends the usual way. It prints the folder and the history
// the dialog came up with ("Dialog in=... history=...") and what the boxes show
// after the Load ("Edit1=... Edit2=...").
//
// With QT_QPA_GENERIC_PLUGINS=membacawatcher it only watches the window a
// command line has started: once its pages are usable, or an error report
// has come up (it presses OK), it prints what the window shows ("Report=...
// CheckBox1=... Edit1=... Edit2=... TabSheet2=... Follow=...") and closes the window.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

QWidget* form() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("Form1"))
            return window;
    return nullptr;
}

void answerTheDialogWith(const QString& file) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, file] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        poll->deleteLater();
        std::printf("Dialog in=%s history=%s\n", qPrintable(dialog->directory().absolutePath()),
                    qPrintable(dialog->history().join(QLatin1Char(','))));
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(file);
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->click();
    });
    poll->start(10);
}

void drive(const QString& file) {
    QWidget* window = form();
    if (!window) {
        std::fputs("membacadriver: no window named Form1\n", stderr);
        QApplication::exit(3);
        return;
    }
    answerTheDialogWith(file);
    window->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    std::printf("Edit1=%s Edit2=%s\n",
                qPrintable(window->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text()),
                qPrintable(window->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text()));
    std::fflush(stdout);
    window->close();
}

void watch() {
    auto* poll = new QTimer(qApp);
    auto report = std::make_shared<QString>();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, report] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            *report = box->text();
            box->accept();
            return;
        }
        QWidget* window = form();
        QWidget* voltage = window ? window->findChild<QWidget*>(QStringLiteral("TabSheet2")) : nullptr;
        if (!voltage || (report->isEmpty() && !voltage->isEnabled()))
            return;
        poll->deleteLater();
        std::printf("Report=%s CheckBox1=%d Edit1=%s Edit2=%s TabSheet2=%d Follow=%d\n", qPrintable(*report),
                    window->findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->isChecked(),
                    qPrintable(window->findChild<QLineEdit*>(QStringLiteral("Edit1"))->text()),
                    qPrintable(window->findChild<QLineEdit*>(QStringLiteral("Edit2"))->text()),
                    voltage->isEnabled(),
                    window->findChild<QAction*>(QStringLiteral("Follow file"))->isChecked());
        std::fflush(stdout);
        window->close();
    });
    poll->start(10);
}

}  // namespace

class ProgramDriver : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "program_driver.json")

public:
    // Called while the application starts; the drive begins with its event loop.
    QObject* create(const QString& key, const QString& file) override {
        const bool drives = key == QLatin1String("membacadriver");
        if (!drives && key != QLatin1String("membacawatcher"))
            return nullptr;
        auto* driver = new QObject;
        QTimer::singleShot(0, driver, [drives, file] { drives ? drive(file) : watch(); });
        return driver;
    }
};

#include "program_driver.moc"
