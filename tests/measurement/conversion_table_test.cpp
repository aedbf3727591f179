#include "measurement/conversion_table.h"

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <limits>
#include <optional>

#include "measurement/conversions.h"
#include "measurement/failure.h"

using namespace measurement;

namespace {

// The bits of a result, or nothing when it failed.
std::optional<std::uint64_t> outcome(const std::function<double()>& compute) {
    try {
        return std::bit_cast<std::uint64_t>(compute());
    } catch (const Failure&) {
        return std::nullopt;
    }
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
        for (std::int32_t reading = -300; reading < 600; ++reading) {
            SCOPED_TRACE(testing::Message() << header.range << " " << header.lowestPoint << " " << reading);
            const auto volts = [&] { return voltage(reading, header.range, header.lowestPoint); };
            ASSERT_EQ(outcome([&] { return table.voltageOf(reading); }), outcome(volts));
            const auto degreesOfVolts = outcome([&] { return degrees(volts()); });
            ASSERT_EQ(outcome([&] { return table.degreesOf(reading); }), degreesOfVolts);
            ASSERT_EQ(table.overflows(reading), !degreesOfVolts.has_value());
            if (degreesOfVolts) {
                const std::size_t lowByte = ConversionTable::lowByte(reading);
                ASSERT_EQ(std::bit_cast<std::uint64_t>(table.volts()[lowByte]), outcome(volts));
                ASSERT_EQ(std::bit_cast<std::uint64_t>(table.degrees()[lowByte]), degreesOfVolts);
            }
        }
    }
}
