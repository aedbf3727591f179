// SPDX-License-Identifier: GPL-3.0-or-later

// A file given to the window rather than chosen in the file dialog: dropped
// on it, or named on the command line.
#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

#include <memory>

#include "window_test.h"

namespace {

class WindowGivenFile : public WindowTest {
protected:
    std::string sampleFile() const { return writeFile("device.txt", "2\n3\n0\n255\n"); }

    // Drags `data` over the window to `at` (in the window's pixels) as the
    // system does, through the window's own routing to the widget there;
    // drops it when the window accepts, and leaves otherwise. Returns
    // whether it was accepted.
    bool dragAndDrop(QMimeData* data, QPoint at) {
        QWindow* window = form->windowHandle();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(window, &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, {});
        move.setAccepted(enter.isAccepted());
        QApplication::sendEvent(window, &move);
        if (move.isAccepted()) {
            QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
            QApplication::sendEvent(window, &drop);
            QApplication::processEvents();  // the Load follows the drop
        } else {
            QDragLeaveEvent leave;
            QApplication::sendEvent(window, &leave);
        }
        return move.isAccepted();
    }

    QPoint centreOf(const char* name) const {
        QWidget* widget = child(name);
        return widget->mapTo(form.get(), widget->rect().center());
    }

    static std::unique_ptr<QMimeData> urls(const QList<QUrl>& list) {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(list);
        return data;
    }

    static QUrl local(const std::string& path) { return QUrl::fromLocalFile(QString::fromStdString(path)); }
};

TEST_F(WindowGivenFile, OneDroppedFileIsLoadedAsChosenWithTheBoxAsItStands) {
    // File managers offer the name as text too.
    const auto data = urls({local(sampleFile())});
    data->setText(data->urls()[0].toString());
    // Over the "Lowest point" box too: the window takes it, not the box.
    ASSERT_TRUE(dragAndDrop(data.get(), centreOf("Edit1")));
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "2");
    EXPECT_EQ(child<QLineEdit>("Edit2")->text(), "3");
    EXPECT_EQ(pointCount("Chart1"), 0) << "\"don't simulate\" is not checked: the file waits";
    EXPECT_TRUE(child("TabSheet2")->isEnabled());

    click("CheckBox1");
    ASSERT_TRUE(dragAndDrop(data.get(), centreOf("Button1")));
    EXPECT_EQ(pointCount("Chart1"), 2);
    EXPECT_EQ(pointCount("Chart2"), 2);
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowGivenFile, DroppedFileThatFailsIsReportedAsALoadsFailure) {
    const auto data = urls({local(folder.file("missing.txt"))});
    ASSERT_TRUE(dragAndDrop(data.get(), {300, 200}));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "File not found.");
}

TEST_F(WindowGivenFile, SeveralFilesOrNoFileAreRefusedAndChangeNothing) {
    const std::string file = sampleFile();
    auto text = std::make_unique<QMimeData>();
    text->setText(QString::fromStdString(file));
    const std::unique_ptr<QMimeData> refused[] = {
        urls({local(file), local(file)}),
        urls({QUrl("https://example.org/device.txt")}),
        std::move(text),
    };
    click("CheckBox1");
    for (const auto& data : refused) {
        EXPECT_FALSE(dragAndDrop(data.get(), centreOf("Edit1")));
        EXPECT_FALSE(dragAndDrop(data.get(), {300, 200}));
        // Even a drop that came all the same.
        QDropEvent drop(QPointF(300, 200), Qt::CopyAction, data.get(), Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &drop);
        QApplication::processEvents();
        EXPECT_FALSE(drop.isAccepted());
    }
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "");
    EXPECT_FALSE(child("TabSheet2")->isEnabled());
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowGivenFile, FileOnTheCommandLineIsLoadedWithDontSimulateChecked) {
    form->openOnStart(QString::fromStdString(sampleFile()));
    EXPECT_TRUE(child<QCheckBox>("CheckBox1")->isChecked());
    // As the operator's toggle does: playback can no longer start.
    EXPECT_FALSE(child("Button2")->isEnabled());
    EXPECT_EQ(child<QLineEdit>("Edit1")->text(), "2");
    EXPECT_EQ(pointCount("Chart1"), 2);
    EXPECT_EQ(pointCount("Chart2"), 2);
    EXPECT_TRUE(child("TabSheet2")->isEnabled());
    EXPECT_TRUE(reports.empty());
}

TEST_F(WindowGivenFile, FailingFileOnTheCommandLineIsReportedAndTheWindowStays) {
    form->openOnStart(QString::fromStdString(writeFile("bad.txt", "2\n3\n7\nx\n")));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text, "'x' is not a valid integer value.");
    EXPECT_EQ(pointCount("Chart1"), 1);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(WindowGivenFile, FollowedFileThatCannotBeLoadedIsReportedAndNotFollowed) {
    struct Case {
        const char* name;
        std::string path;
        QString report;
        bool followed;
    };
    const Case cases[] = {
        {"missing", folder.file("later.txt"), "File not found.", false},
        {"bad header", writeFile("header.txt", "2\nx\n"), "'x' is not a valid floating point value.", false},
        {"loaded", sampleFile(), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        form->openOnStart(QString::fromStdString(c.path), true);
        ASSERT_EQ(reports.size(), c.report.isEmpty() ? 0u : 1u);
        if (!c.report.isEmpty()) {
            EXPECT_EQ(reports[0].text, c.report);
        }
        EXPECT_EQ(child<QAction>("Follow file")->isChecked(), c.followed);
    }
}

}  // namespace
