// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <span>

namespace model {

// A natural number of up to `bits` bits, for exact sums and products of
// doubles: any double is an integer times 2^-1074 below 2^1024, so sums of
// 2^64 such integers take about 2,160 bits and their squares twice that.
// Every operation costs time in proportion to the limbs in use, not to the
// capacity. A result beyond the capacity is a caller's fault.
class WideNatural {
public:
    static constexpr int bits = 72 * 64;

    WideNatural() = default;
    explicit WideNatural(std::uint64_t value);

    bool isZero() const { return size_ == 0; }
    // The number of bits up to the highest one; 0 for 0.
    int bitLength() const;
    // The lowest 64 bits.
    std::uint64_t low64() const { return size_ == 0 ? 0 : limbs_[0]; }
    // The lowest 128 bits.
    unsigned __int128 low128() const;

    // Adds the number whose limbs (least significant first) are `limbs`,
    // times 2^shift.
    void addShifted(std::span<const std::uint64_t> limbs, int shift);
    // Takes `other` away; other <= *this.
    void subtract(const WideNatural& other);
    void multiplyBy(std::uint64_t factor);
    void shiftLeft(int count);
    // Shifts right, telling whether any of the bits dropped was a one.
    bool shiftRight(int count);
    // Divides by `divisor` > 0, giving the remainder.
    std::uint64_t divideBy(std::uint64_t divisor);

    static WideNatural product(const WideNatural& a, const WideNatural& b);

    friend std::strong_ordering operator<=>(const WideNatural& a, const WideNatural& b);
    friend bool operator==(const WideNatural& a, const WideNatural& b) { return (a <=> b) == 0; }

private:
    static constexpr std::size_t capacity = bits / 64;

    // The top limbs that are 0 no longer count.
    void trim();

    std::array<std::uint64_t, capacity> limbs_{};  // least significant first
    std::size_t size_ = 0;                         // the limbs in use, the top one not 0
};

}  // namespace model
