// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window tests share: a shown window whose file dialog is answered
// either through the real dialog or directly, a folder for sample files, error
// reports recorded instead of shown, and acting on a modal window once it is up.

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "answered_form.h"
#include "chart/measurement_chart.h"
#include "error_report.h"
#include "model/curve.h"
#include "temp_folder.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

struct Report {
    QString caption;
    QString text;
};

// Runs an event loop, as a modal window does, until `done` holds or a few
// seconds have passed; returns `done`'s last answer.
inline bool spinUntil(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

// Runs `closing` from within the application's event loop; returns whether
// the loop then ended (within a few seconds), as it does with the last window.
inline bool endsTheProgram(QWidget* window, const std::function<void()>& closing) {
    bool timedOut = false;
    QTimer::singleShot(0, window, closing);
    // Gone with this call, so that it cannot fire into a later test.
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    timeout.start(5000);
    QApplication::exec();
    return !timedOut;
}

// Runs `action` on the modal window of type Modal as soon as one is up, from
// within its own event loop. The result tells afterwards whether it ran.
template <class Modal>
std::shared_ptr<bool> whenModal(std::function<void(Modal*)> action) {
    auto ran = std::make_shared<bool>(false);
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action, ran] {
        if (auto* modal = qobject_cast<Modal*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            *ran = true;
            action(modal);
        }
    });
    QTimer::singleShot(5000, poll, &QObject::deleteLater);
    poll->start(5);
    return ran;
}

class WindowTest : public testing::Test {
protected:
    WindowTest() {
        setErrorPresenter([this](const QString& caption, const QString& text) {
            EXPECT_FALSE(reportUp_) << "a second report while one is up";
            reportUp_ = true;
            reports.push_back({caption, text});
            onReport();
            reportUp_ = false;
        });
        form->show();
    }
    ~WindowTest() override { setErrorPresenter({}); }

    // The form's widget, action or other child of that object name.
    template <class Child = QWidget>
    Child* child(const char* name) const {
        auto* found = form->findChild<Child*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Writes a sample file into the test's folder; returns its path.
    std::string writeFile(const std::string& name, std::string_view bytes) const {
        return folder.write(name, bytes);
    }

    void click(const char* name) const { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }

    void clickTab(int index) const {
        auto* tabs = child<QTabBar>("qt_tabwidget_tabbar");
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    const model::Curve& points(const char* chart) const {
        return child<chart::MeasurementChart>(chart)->points(0);
    }
    int pointCount(const char* chart) const { return static_cast<int>(points(chart).size()); }

    // Presses "Load" with the file dialog answered directly with `path`.
    void load(const std::string& path) {
        form->answer = path;
        click("Button1");
        form->answer.reset();
    }

    // Presses "Load" and answers the real file dialog: types `path` into its
    // name box and presses its accept button.
    void loadThroughDialog(const std::string& path) {
        const auto answered = whenModal<QFileDialog>([path](QFileDialog* dialog) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            // Typed into the focused name box, as a user does: the dialog
            // follows the typing only there.
            QApplication::setActiveWindow(dialog);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setFocus();
            name->clear();
            QTest::keyClicks(name, QString::fromStdString(path));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog did not take " << path;
                dialog->reject();
            }
        });
        click("Button1");
        EXPECT_TRUE(*answered) << "the file dialog did not open";
    }

    // Called while a report is up, in place of the message box's own loop.
    std::function<void()> onReport = [] {};

    TempFolder folder;
    std::unique_ptr<AnsweredForm> form = std::make_unique<AnsweredForm>();
    std::vector<Report> reports;

private:
    bool reportUp_ = false;
};
