// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/conversion_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <optional>

#include "failure_message.h"
#include "measurement/conversions.h"

using namespace measurement;

namespace {

// The bits of a result, or nothing when it failed.
std::optional<std::uint64_t> outcome(const std::function<double()>& compute) {
    // Stays 0 if compute() fails, but is then not returned.
    double value = 0;
    if (failureMessage([&] { value = compute(); }))
        return std::nullopt;
    // Bits are stricter than ==, which takes 0.0 and -0.0 as equal.
    return std::bit_cast<std::uint64_t>(value);
}

}  // namespace

TEST(ConversionTable, EveryReadingMatchesTheFormulaBitForBit) {
    const double huge = std::numeric_limits<double>::max();
    struct Header {
        double range, lowestPoint;
    };
    const Header headers[] = {{5, 0},           {1.5, 2},    {0, 1.25},    {-5, 3},   {0.1, -0.7},
                              {1e-310, 1e-300}, {3.3, 1e15}, {huge, huge}, {huge, 0}, {7.123456789, -273.15}};
    for (const Header& header : headers) {
        const ConversionTable table(header.range, header.lowestPoint);
        // The 900 readings pass through all 256 low bytes more than three times, negative readings
        // included.
        for (std::int32_t reading = -300; reading < 600; ++reading) {
            SCOPED_TRACE(testing::Message() << header.range << " " << header.lowestPoint << " " << reading);
            const auto volts = outcome([&] { return voltage(reading, header.range, header.lowestPoint); });
            // Degrees are computed only from volts that exist, so a failure in either step leaves
            // this empty.
            const auto degreesOfVolts =
                volts ? outcome([&] { return degrees(std::bit_cast<double>(*volts)); }) : std::nullopt;
            ASSERT_EQ(table.overflows(reading), !degreesOfVolts.has_value());
            // Readings with the same low byte share an entry: 300 uses 44 and -1 uses 255.
            const std::size_t lowByte = ConversionTable::lowByte(reading);
            // Checked apart from degrees, as volts can be finite where degrees overflow, for
            // instance with the largest double as range, a lowest point of 0 and reading 255.
            if (volts) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(table.volts()[lowByte]), volts);
            }
            if (degreesOfVolts) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(table.degrees()[lowByte]), degreesOfVolts);
            }
        }
    }
}
