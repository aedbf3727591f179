// SPDX-License-Identifier: GPL-3.0-or-later

#include <QMessageBox>

#include "window_test.h"

namespace {

// Checks how an error message becomes the report that the user sees. Separate tests cover the text
// and the caption derived from the executable's path, and the last one opens the real message box
// to find both applied together.
TEST(ErrorReport, AddsAFullStopUnlessTheMessageEndsAtOrBelowIt) {
    struct Case {
        std::string_view message;
        QString text;
    };
    // The stop is expected when the last character's code is above 46, that of the stop itself, so
    // a final blank, 32, gets none. An empty message stays empty.
    const Case cases[] = {
        {"File not found", "File not found."},
        {"'' is not a valid integer value", "'' is not a valid integer value."},
        {"", ""},
        {"ends with a stop.", "ends with a stop."},
        {"ends with a blank ", "ends with a blank "},
        {"ends with a dash-", "ends with a dash-"},     // 45
        {"ends with a slash/", "ends with a slash/."},  // 47
        {"'\xE9' is not a valid integer value", "'\u00E9' is not a valid integer value."},
        {"high byte \xE9", "high byte \u00E9."},  // 233, not a negative char
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorReportText(c.message), c.text) << c.message;
}

TEST(ErrorReport, CaptionIsTheExecutableNameLowerCasedAfterItsFirstCharacter) {
    struct Case {
        const char* path;
        const char* title;
    };
    // The directory goes first, so the dot in x.y does not count. The name is then cut at its
    // first dot: PROG.v2.run gives PROG, and then Prog.
    const Case cases[] = {
        {"/usr/bin/membaca", "membaca"},
        {"/opt/MemBaca.Bin", "Membaca"},
        {"/home/x.y/PROG.v2.run", "Prog"},
        {"relative/MAIN", "Main"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(applicationTitleOf(c.path), c.title) << c.path;
    EXPECT_EQ(applicationTitle(), "mainwindow_tests");  // this executable
}

TEST(ErrorReport, MessageBoxIsModalCriticalWithOneOkButton) {
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    Qt::WindowModality modality = Qt::NonModal;
    // The properties are copied out before the click, because Ok closes the box.
    const auto seen = whenModal<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        buttons = box->standardButtons();
        modality = box->windowModality();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    showErrorReport("File not found");
    ASSERT_TRUE(*seen);
    EXPECT_EQ(caption, "mainwindow_tests");
    EXPECT_EQ(text, "File not found.");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok);
    EXPECT_EQ(modality, Qt::ApplicationModal);
}

}  // namespace
