// Whatever a device or a colleague left on disk, "Load" answers with a message
// and the window carries on.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "mainwindow/chart/measurement_chart.h"
#include "mainwindow/chart/point_store.h"
#include "mainwindow/error_report.h"
#include "mainwindow/tform1.h"

namespace {

// The window with the file dialog answered at once: a folder or a device
// cannot be picked through the dialog, but can be typed or arrive otherwise.
class AnsweredForm : public TForm1 {
public:
    std::optional<std::string> chooseFile() override { return answer; }
    std::string answer;
};

class WindowBadFiles : public testing::Test {
protected:
    WindowBadFiles() {
        setErrorPresenter([this](const QString&, const QString& text) { reports.push_back(text); });
        form.show();
        form.findChild<QCheckBox*>(QStringLiteral("CheckBox1"))->click();
    }
    ~WindowBadFiles() override { setErrorPresenter({}); }

    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string path = folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    void load(const std::string& path) {
        form.answer = path;
        form.findChild<QPushButton*>(QStringLiteral("Button1"))->click();
    }

    std::size_t voltagePoints() const {
        return form.findChild<chart::MeasurementChart*>(QStringLiteral("Chart1"))->points(0).size();
    }

    QTemporaryDir folder;
    AnsweredForm form;
    std::vector<QString> reports;
};

TEST_F(WindowBadFiles, EachIsReportedAndTheWindowLoadsAGoodFileAfterwards) {
    const std::string fifo = folder.filePath(QStringLiteral("fifo.txt")).toStdString();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        QString report;
    };
    const Case cases[] = {
        {folder.path().toStdString(), "File access denied."},
        {fifo, "File access denied."},
        {"/dev/zero", "File access denied."},
        {folder.filePath(QStringLiteral("missing.txt")).toStdString(), "File not found."},
        {write("plain.txt", "") + "/inside.txt", "Invalid filename."},
        {folder.filePath(QStringLiteral("no/such/folder.txt")).toStdString(), "Invalid filename."},
        // The whole line is quoted, NUL bytes shown, though the rule stops at them.
        {write("binary.txt", std::string("\x7f"
                                         "ELF\x02\0\0\n5\n",
                                         10)),
         QString::fromUtf8("'\x7f"
                           "ELF\x02\u2400\u2400' is not a valid floating point value.")},
        {write("empty.txt", ""), "'' is not a valid floating point value."},
        {write("text.txt", "Lowest point: 0 V\n"),
         "'Lowest point: 0 V' is not a valid floating point value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        reports.clear();
        load(c.path);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], c.report);
    }

    // The number rules stop at a NUL byte.
    reports.clear();
    const std::size_t before = voltagePoints();
    load(write("nul.txt", std::string("1\0"
                                      "x\n5\n2\0"
                                      "y\n",
                                      10)));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(voltagePoints(), before + 1);
    EXPECT_EQ(form.findChild<chart::MeasurementChart*>(QStringLiteral("Chart1"))->valueMinimum(), 1.0);

    load(write("good.txt", "0\n5\n1\n2\n3\n"));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(voltagePoints(), before + 4);
    EXPECT_TRUE(form.findChild<QWidget*>(QStringLiteral("TabSheet2"))->isEnabled());
}

}  // namespace
