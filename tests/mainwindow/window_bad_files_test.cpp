// SPDX-License-Identifier: GPL-3.0-or-later

// Whatever a device or a colleague left on disk, "Load" answers with a message
// and the window carries on.
#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

#include "window_test.h"

namespace {

class WindowBadFiles : public WindowTest {
protected:
    // With "don't simulate" ticked, a load plots its readings at once, so the tests can count
    // points straight after load().
    WindowBadFiles() { click("CheckBox1"); }

    std::size_t voltagePoints() const { return points("Chart1").size(); }
};

TEST_F(WindowBadFiles, EachIsReportedAndTheWindowLoadsAGoodFileAfterwards) {
    const std::string fifo = folder.file("fifo.txt");
    // Opening a FIFO for reading normally blocks until something writes to it. Nothing does here,
    // so the load has to refuse it instead of waiting.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        QString report;
    };
    // A missing name in an existing folder is "not found", while a path through a plain file or a
    // missing folder is "invalid". "\x7f" stands apart from "ELF" because the hex escape would
    // otherwise take in the E.
    const Case cases[] = {
        {folder.path().string(), "File access denied."},
        {fifo, "File access denied."},
        {"/dev/zero", "File access denied."},
        {folder.file("missing.txt"), "File not found."},
        {writeFile("plain.txt", "") + "/inside.txt", "Invalid filename."},
        {folder.file("no/such/folder.txt"), "Invalid filename."},
        // The whole line is quoted, NUL bytes shown, though the rule stops at them.
        {writeFile("binary.txt", std::string("\x7f"
                                             "ELF\x02\0\0\n5\n",
                                             10)),
         QString::fromUtf8("'\x7f"
                           "ELF\x02\u2400\u2400' is not a valid floating point value.")},
        {writeFile("empty.txt", ""), "'' is not a valid floating point value."},
        {writeFile("text.txt", "Lowest point: 0 V\n"),
         "'Lowest point: 0 V' is not a valid floating point value."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Emptied for the next case, so a size of 1 means exactly one message for this load.
        reports.clear();
        load(c.path);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].text, c.report);
    }

    // The number rules stop at a NUL byte.
    reports.clear();
    const std::size_t before = voltagePoints();
    // Read up to the NULs, the lines are 1, 5 and 2: the lowest point, the range and one reading.
    // Hence one more point and a value minimum of 1.
    load(writeFile("nul.txt", std::string("1\0"
                                          "x\n5\n2\0"
                                          "y\n",
                                          10)));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(voltagePoints(), before + 1);
    EXPECT_EQ(child<chart::MeasurementChart>("Chart1")->valueMinimum(), 1.0);

    load(writeFile("good.txt", "0\n5\n1\n2\n3\n"));
    EXPECT_TRUE(reports.empty());
    // Points stay from load to load: one from nul.txt and three from good.txt, whose first two
    // lines are settings, make four.
    EXPECT_EQ(voltagePoints(), before + 4);
    EXPECT_TRUE(child("TabSheet2")->isEnabled());
}

}  // namespace
