// SPDX-License-Identifier: GPL-3.0-or-later

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "export/csv_export.h"
#include "failure_message.h"
#include "model/point_store.h"
#include "temp_folder.h"

namespace {

using Points = std::vector<std::pair<double, double>>;

// Points go in exactly in the order listed, duplicates included, so a case such as {5, 1}, {5, 2}
// decides which of two equal samples comes first.
model::PointStore storeOf(const Points& points) {
    model::PointStore store;
    for (const auto& [x, y] : points)
        store.append(x, y);
    return store;
}

// An unopenable file reads as "(missing)", which keeps it apart from an empty one. No text mode is
// asked for, so line ends are compared byte for byte.
std::string contentOf(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(missing)";
}

// Curves, the range written of them, and the lines expected after the header.
struct Case {
    const char* what;
    Points volts;
    Points degrees;
    // Left empty, every sample is written; otherwise both ends belong to the range.
    std::optional<model::Limits> range;
    // Held without the header, because the tests sharing this type expect different header lines.
    std::string lines;
};

TEST(CsvExport, VoltsAndDegreesJoinedBySampleNumber) {
    // A value without a partner at its sample leaves an empty field but keeps its comma. In "equal
    // samples paired in order" the first 5 of the volts takes the only 5 of the degrees (5,1,10),
    // the second finds none left (5,2,) and 6 pairs again. Numbers must read back as the same
    // double, hence the long fractions and the kept sign of -0.
    const Case cases[] = {
        {"nothing", {}, {}, {}, ""},
        {"side by side", {{0, 2.5}, {1, 0.1}}, {{0, -22.5}, {1, -262}}, {}, "0,2.5,-22.5\n1,0.1,-262\n"},
        {"a voltage whose degrees overflowed", {{1, 1e307}, {2, 3}}, {{2, 27}}, {}, "1,1e+307,\n2,3,27\n"},
        {"degrees alone", {{2, 3}}, {{1, 5}, {2, 27}}, {}, "1,,5\n2,3,27\n"},
        {"equal samples paired in order",
         {{5, 1}, {5, 2}, {6, 3}},
         {{5, 10}, {6, 30}},
         {},
         "5,1,10\n5,2,\n6,3,30\n"},
        {"exact doubles",
         {{0, -0.0}, {1, 1e-300}, {2, 2.5098039215686274}},
         {{0, 0.0}, {1, -273}, {2, -22.01960784313726}},
         {},
         "0,-0,0\n1,1e-300,-273\n2,2.5098039215686274,-22.01960784313726\n"},
        {"samples that are not whole", {{-1, 1}, {0.5, 2}, {1e20, 3}}, {}, {}, "-1,1,\n0.5,2,\n1e+20,3,\n"},
        {"large whole samples", {{99999999, 1}, {100000000, 2}}, {}, {}, "99999999,1,\n100000000,2,\n"},
        {"within a range, ends included",
         {{1, 1}, {2, 2}, {3, 3}, {4, 4}},
         {{1, 10}, {2, 20}, {3, 30}, {4, 40}},
         model::Limits{2, 3},
         "2,2,20\n3,3,30\n"},
        {"a range between samples", {{1, 1}, {2, 2}}, {{1, 10}, {2, 20}}, model::Limits{1.2, 1.8}, ""},
    };
    const TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases write to the same path, so lines left over from a longer earlier file would
        // fail the comparison too.
        const std::string path = folder.file("out.csv");
        writeCsv(QString::fromStdString(path), storeOf(c.volts), storeOf(c.degrees), c.range);
        EXPECT_EQ(contentOf(path), "sample,volts,degrees\n" + c.lines);
    }
}

TEST(CsvExport, KnownRateAddsSecondsAfterTheSample) {
    const TempFolder folder;
    const std::string path = folder.file("timed.csv");
    // Seconds are the sample divided by the rate: 2 / 8 = 0.25 and 3 / 8 = 0.375. They count from
    // sample 0, not from the first line written, so the range that drops sample 1 doesn't shift
    // them.
    writeCsv(QString::fromStdString(path), storeOf({{1, 2.5}, {2, 3}, {3, 1}}), storeOf({{2, 27}, {3, 10}}),
             model::Limits{2, 3}, {}, 8.0);
    EXPECT_EQ(contentOf(path), "sample,seconds,volts,degrees\n2,0.25,3,27\n3,0.375,1,10\n");
}

// Each reference adds two columns named after it; its samples from 0 go
// beside the curves', a line of their own where the curves have none, and a
// sample it lacks leaves its fields empty.
TEST(CsvExport, ReferencesAddColumnsOfTheirOwnBySampleNumber) {
    const TempFolder folder;
    model::References references;
    // The first two lines are the voltages of the scale's ends and the rest are readings from
    // sample 0 on. Here 255 on a scale of 0 to 5 is 5 V, and 5 * 100 - 273 gives the 227 degrees
    // expected below.
    references.add(folder.write("short.txt", "0\n5\n255\n"), "short.txt", '.');
    // Four readings of 0 give the scale's lower end, 2 V or -73 degrees, at samples 0 to 3. The
    // comma in the name is there to make the column titles need quoting.
    references.add(folder.write("long, other.txt", "2\n1.5\n0\n0\n0\n0\n"), "long, other.txt", '.');
    // The lines run to sample 3 because the longer reference does, although the curves end at 2.
    // In the range from 0.5 to 2 the shorter reference has no sample at all, yet its two columns
    // stay, with empty fields.
    const Case cases[] = {
        {"curves of samples 1 and 2",
         {{1, 2.5}, {2, 3}},
         {{1, -22}, {2, 27}},
         {},
         "0,,,5,227,2,-73\n1,2.5,-22,,,2,-73\n2,3,27,,,2,-73\n3,,,,,2,-73\n"},
        {"within a range",
         {{1, 2.5}, {2, 3}},
         {{1, -22}, {2, 27}},
         model::Limits{0.5, 2},
         "1,2.5,-22,,,2,-73\n2,3,27,,,2,-73\n"},
        {"no curves", {}, {}, {}, "0,,,5,227,2,-73\n1,,,,,2,-73\n2,,,,,2,-73\n3,,,,,2,-73\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.file("out.csv");
        // No progress callback and no rate are given, so there is no seconds column between the
        // sample and the volts.
        writeCsv(QString::fromStdString(path), storeOf(c.volts), storeOf(c.degrees), c.range, {},
                 std::nullopt, &references);
        // A title holding a comma is quoted as a whole, prefix included; the others stay bare.
        EXPECT_EQ(contentOf(path),
                  "sample,volts,degrees,volts:short.txt,degrees:short.txt,\"volts:long, other.txt\","
                  "\"degrees:long, other.txt\"\n" +
                      c.lines);
    }
}

TEST(CsvExport, LinesBeyondOneBlockAreAllWritten) {
    model::PointStore volts;
    model::PointStore degrees;
    const std::size_t count = 300'000;  // several blocks of lines
    for (std::size_t i = 0; i < count; ++i) {
        volts.append(double(i), 2.5098039215686274);
        // Degrees that differ on each line make the last line checkable: 299999 / 3 is written as
        // 99999.66666666667.
        degrees.append(double(i), double(i) / 3);
    }
    const TempFolder folder;
    writeCsv(QString::fromStdString(folder.file("out.csv")), volts, degrees);
    const std::string csv = contentOf(folder.file("out.csv"));
    // One line end for each sample and one for the header.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), static_cast<long>(count + 1));
    // The leading line end makes this match a whole line rather than the tail of a longer number.
    EXPECT_TRUE(csv.ends_with("\n299999,2.5098039215686274,99999.66666666667\n"));
}

TEST(CsvExport, ProgressRisesWithTheLinesAndCancellingLeavesThePathAsItWas) {
    model::PointStore volts;
    model::PointStore degrees;
    for (std::size_t i = 0; i < 200'000; ++i) {
        volts.append(double(i), 1);
        degrees.append(double(i), 2);
    }
    const TempFolder folder;
    // The path holds a file beforehand, so a cancelled export can be seen to leave the old content
    // untouched.
    const std::string path = folder.write("out.csv", "kept\n");
    // The callback refuses on its first or on its third call, so cancelling is tried both at once
    // and after some lines have been accepted.
    for (const std::size_t answers : {1, 3}) {
        SCOPED_TRACE(answers);
        std::vector<double> shares;
        // The range ends far beyond the last sample; the lines are those of samples 50,000 to
        // 199,999. Shares must be reckoned from these 150,000 and not from the 200,000 stored.
        const bool written = writeCsv(QString::fromStdString(path), volts, degrees,
                                      model::Limits{50'000, 1e9}, [&](double share) {
                                          shares.push_back(share);
                                          // The share is counted before comparing: with 3 answers
                                          // the calls return true, true, false.
                                          return shares.size() < answers;
                                      });
        EXPECT_FALSE(written);
        // Once refused, the export must not ask again.
        EXPECT_EQ(shares.size(), answers);
        EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
        // The first question comes after some lines, so the share is above 0; a cancelled export
        // never gets to 1.
        EXPECT_GT(shares.front(), 0);
        EXPECT_LT(shares.back(), 1);
        EXPECT_EQ(contentOf(path), "kept\n");
    }
    std::vector<double> shares;
    EXPECT_TRUE(
        writeCsv(QString::fromStdString(path), volts, degrees, model::Limits{50'000, 1e9}, [&](double share) {
            shares.push_back(share);
            return true;
        }));
    // 150,000 lines, asked before every 32,768th: the share of those before it.
    EXPECT_EQ(shares,
              (std::vector<double>{32767 / 150000.0, 65535 / 150000.0, 98303 / 150000.0, 131071 / 150000.0}));
    EXPECT_TRUE(contentOf(path).ends_with("\n199999,1,2\n"));
}

TEST(CsvExport, FileThatCannotBeWrittenFailsWithTheSystemsReasonAndLeavesNothing) {
    const TempFolder folder;
    // The folder "none" is never made, so opening the output has to fail.
    const std::string path = folder.file("none/out.csv");
    // Empty curves suffice, since the failure comes from the path and not from the data.
    EXPECT_EQ(failureMessage([&] { writeCsv(QString::fromStdString(path), model::Curve(), model::Curve()); }),
              "Cannot write '" + path + "': No such file or directory");
    EXPECT_EQ(contentOf(path), "(missing)");
}

}  // namespace
