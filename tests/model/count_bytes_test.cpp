// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/readings_summary.h"

using namespace model;

namespace {

ByteCounts countedOneByOne(const std::vector<std::uint8_t>& bytes) {
    ByteCounts counts{};
    for (std::uint8_t byte : bytes)
        ++counts[byte];
    return counts;
}

}  // namespace

// Whatever way a run is counted (bytes close together a value at a time, the
// others by tallies), it gives each byte's count, added to those before.
TEST(CountBytes, AddsHowOftenEachByteOccurs) {
    struct Case {
        const char* what;
        std::size_t size;
        int spread;  // how far the bytes of a few hundred may lie apart
    };
    const Case cases[] = {
        {"one point", 1, 0},
        {"fewer than are worth tallies", 1023, 255},
        {"one byte throughout", 4096, 0},
        {"a slow signal", 65'536, 6},
        {"bytes just close enough", 10'000, 31},
        {"bytes just too far apart", 10'000, 32},
        {"a mix, with a piece left over", 65'536 + 200, 100},
        {"noise", 20'000, 255},
    };
    std::mt19937 random(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes(c.size);
        int level = static_cast<int>(random() % 256);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // Now and then the signal jumps, wrapping past 255 (a close
            // piece across 255 and 0 is a wide one).
            if (i % 700 == 0)
                level = static_cast<int>(random() % 256);
            const int spread = c.spread == 100 ? (i / 1000 % 2 == 0 ? 3 : 255) : c.spread;
            bytes[i] = static_cast<std::uint8_t>(level + static_cast<int>(random() % (spread + 1)));
        }
        ByteCounts counts{};
        counts[7] = 1'000'000;
        countBytes(bytes, counts);
        ByteCounts expected = countedOneByOne(bytes);
        expected[7] += 1'000'000;
        EXPECT_EQ(counts, expected);
    }
}
