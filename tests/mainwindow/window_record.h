// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Recording a device, played by a pseudo-terminal, through the window: the
// file followed as it is written, "Stop recording", the device going away
// and coming back, its status on the chart and in "Recording…", closing the
// window, and the dialog through real events.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "device/recorder.h"
#include "pseudo_terminal.h"
#include "record_dialog.h"
#include "returning_device.h"
#include "status_line.h"
#include "window_test.h"

using device::RecordingRequest;
using Format = RecordingRequest::Format;

inline std::string contentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

inline std::vector<std::pair<double, double>> pointsOf(const model::Curve& store) {
    std::vector<std::pair<double, double>> points;
    for (std::size_t i = 0; i < store.size(); ++i)
        points.emplace_back(store.x(i), store.y(i));
    return points;
}

class WindowRecord : public WindowTest {
protected:
    WindowRecord() { QApplication::setActiveWindow(form.get()); }

    RecordingRequest request(Format format = Format::Text,
                             std::optional<RecordingRequest::Header> header = std::nullopt) const {
        return {QString::fromStdString(device.port()), 115200, QString::fromStdString(file), format, header};
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const {
        QApplication::setActiveWindow(form.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Both charts hold what a Load of the file plots.
    void expectChartsEqualALoadOfTheFile() {
        AnsweredForm loaded;
        loaded.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
        loaded.answer = file;
        loaded.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        for (const char* name : {"Chart1", "Chart2"})
            EXPECT_EQ(pointsOf(points(name)),
                      pointsOf(loaded.findChild<chart::MeasurementChart*>(QLatin1String(name))->points(0)))
                << name;
    }

    // A request that waits for `returning` when it goes.
    RecordingRequest returningRequest(const ReturningDevice& returning, Format format = Format::Text,
                                      std::optional<RecordingRequest::Header> header = std::nullopt) const {
        RecordingRequest asked = request(format, header);
        asked.port = QString::fromStdString(returning.port());
        asked.reconnect = true;
        return asked;
    }
    // The status line Chart1 shows; empty for none.
    QString statusOnTheChart() const {
        auto* chart = child<chart::MeasurementChart>("Chart1");
        chart->redrawNow();
        for (QCPLayerable* layerable : chart->layer(QStringLiteral("overlay"))->children())
            if (auto* line = dynamic_cast<const chart::StatusLine*>(layerable))
                return line->boxRect().isEmpty() ? QString() : line->text();
        return {};
    }
    bool statusSays(const QString& words) const {
        return spinUntil([&] { return statusOnTheChart().contains(words); });
    }

    PseudoTerminal device;
    std::string file = folder.file("recorded.txt");
};
