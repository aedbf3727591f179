// SPDX-License-Identifier: GPL-3.0-or-later

// Files compared with the one being looked at: read whole by a Load's rules,
// each with its own header, numbered from sample 0; one that cannot be read,
// or a fifth, changes nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "failure_message.h"
#include "measurement/conversions.h"
#include "model/references.h"
#include "sample_text.h"
#include "temp_folder.h"

namespace model {

namespace {

// Checks what a successful or failed add does to the list, then the limit of four and removal. The
// cases build on each other through one shared list, so their order matters to the indices used at
// the end.
TEST(References, EachFileIsReadByItsOwnHeaderFromSampleZero) {
    const TempFolder folder;
    struct Case {
        const char* name;
        SampleText file;
        std::size_t readings;
        double lowest;
        double range;
        std::int32_t firstReading;
        std::int32_t lastReading;
        std::optional<std::string> failure;
    };
    // The readings of "longer" cycle through 0 to 255, so the last of the 70,000 is 69,999 % 256 =
    // 111. Rows with a failure leave their numbers unused, as the loop goes on before it reads
    // them.
    const Case cases[] = {
        {"shorter", SampleText().repeat(3, "128"), 3, 0, 5, 128, 128, std::nullopt},
        {"longer", SampleText().lines(70'000, [](std::size_t i) { return std::to_string(i % 256); }), 70'000,
         0, 5, 0, 69'999 % 256, std::nullopt},
        {"another header", SampleText("2", "1.5").repeat(10, "100"), 10, 2, 1.5, 100, 100, std::nullopt},
        {"a bad line", SampleText().add("1").add("x").add("3"), 0, 0, 5, 0, 0,
         std::string("'x' is not a valid integer value")},
        {"a header refused", SampleText("1e", "five"), 0, 0, 5, 0, 0,
         std::string("'five' is not a valid floating point value")},
    };
    References references;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = references.size();
        const std::string path = c.file.writeTo(folder, std::string(c.name) + ".txt");
        // A successful add must both return true and throw nothing, which failureMessage() turns
        // into nullopt, as in the table. A failing one throws before EXPECT_TRUE sees any result.
        EXPECT_EQ(failureMessage([&] { EXPECT_TRUE(references.add(path, c.name, '.')); }), c.failure);
        if (c.failure) {
            EXPECT_EQ(references.size(), before);
            continue;
        }
        ASSERT_EQ(references.size(), before + 1);
        const Reference& added = references[before];
        EXPECT_EQ(added.name, c.name);
        ASSERT_EQ(added.curves.volts().size(), c.readings);
        ASSERT_EQ(added.curves.degrees().size(), c.readings);
        EXPECT_EQ(added.curves.volts().x(0), 0);
        // X is the sample's number, so the last of 70,000 readings lies at exactly 69,999,
        // whatever was added before.
        EXPECT_EQ(added.curves.volts().x(c.readings - 1), double(c.readings - 1));
        EXPECT_EQ(added.curves.volts().y(0), measurement::voltage(c.firstReading, c.range, c.lowest));
        EXPECT_EQ(added.curves.volts().y(c.readings - 1),
                  measurement::voltage(c.lastReading, c.range, c.lowest));
        EXPECT_EQ(added.curves.degrees().y(0), measurement::degrees(added.curves.volts().y(0)));
        // A byte a reading for both curves, as a Load keeps them.
        EXPECT_TRUE(added.curves.seesReadings(PlotModel::Series::Series1));
        EXPECT_TRUE(added.curves.seesReadings(PlotModel::Series::Series2));
    }
    EXPECT_EQ(references.size(), 3u);
    // Three of the five cases were added, so this one takes the fourth and last place.
    references.add(cases[0].file.writeTo(folder, "fourth.txt"), "fourth", '.');
    EXPECT_EQ(
        failureMessage([&] { references.add(cases[0].file.writeTo(folder, "fifth.txt"), "fifth", '.'); }),
        "At most four files can be compared; remove one first");
    EXPECT_EQ(references.size(), 4u);
    // Removal closes the gap and keeps the order: without "longer" at 1, "another header" moves
    // from 2 to 1.
    references.remove(1);
    ASSERT_EQ(references.size(), 3u);
    EXPECT_EQ(references[1].name, "another header");
}

// A callback that answers false makes add() return false instead of throwing. The file has to be
// long enough for progress to be reported at least once, or the add would complete.
TEST(References, AReadStoppedOnTheWayAddsNothing) {
    const TempFolder folder;
    References references;
    const std::string path = SampleText().repeat(200'000, "7").writeTo(folder, "long.txt");
    EXPECT_FALSE(
        references.add(path, "long", '.', [](const measurement::PlotView::PlotProgress&) { return false; }));
    EXPECT_TRUE(references.empty());
}

}  // namespace

}  // namespace model
