// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/wide_natural.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace model {

namespace {

using Wide = unsigned __int128;

}  // namespace

// Zero has no limbs at all: the top limb in use must never be 0.
WideNatural::WideNatural(std::uint64_t value) {
    limbs_[0] = value;
    size_ = value == 0 ? 0 : 1;
}

// Limbs below the top count in full: 2^64 is the limbs 0, 1 and gives 64 + 1 = 65.
int WideNatural::bitLength() const {
    return size_ == 0 ? 0 : int(size_ - 1) * 64 + int(std::bit_width(limbs_[size_ - 1]));
}

// Drops what lies above 128 bits. It reads both limbs whatever size_ is, so limbs past size_ have
// to be 0.
unsigned __int128 WideNatural::low128() const { return Wide(limbs_[1]) << 64 | limbs_[0]; }

// Restores the nonzero top limb that bitLength() and the comparison rely on.
void WideNatural::trim() {
    while (size_ > 0 && limbs_[size_ - 1] == 0)
        --size_;
}

// Adds limbs times 2^shift. A shift of 68 gives offset 1 and within 4: limb 0 goes into limb 1,
// its top four bits into limb 2.
void WideNatural::addShifted(std::span<const std::uint64_t> limbs, int shift) {
    const std::size_t offset = std::size_t(shift / 64);
    const int within = shift % 64;
    std::uint64_t carry = 0;
    std::size_t at = offset;
    // One limb more than `limbs` for what the shift pushes out of the top.
    for (std::size_t i = 0; i <= limbs.size(); ++i, ++at) {
        const std::uint64_t high = i < limbs.size() ? limbs[i] << within : 0;
        // Without the test of within, a shift by whole limbs would shift by 64, which is
        // undefined.
        const std::uint64_t low = i > 0 && within > 0 ? limbs[i - 1] >> (64 - within) : 0;
        // The extra limb may lie past the array, provided that nothing is left to put there.
        if (at == capacity) {
            assert((high | low) == 0 && carry == 0);
            break;
        }
        const Wide sum = Wide(limbs_[at]) + (high | low) + carry;
        limbs_[at] = std::uint64_t(sum);
        carry = std::uint64_t(sum >> 64);
    }
    // The carry runs on only through limbs of all ones, which wrap to 0.
    for (; carry != 0; ++at) {
        assert(at < capacity);
        carry = ++limbs_[at] == 0 ? 1 : 0;
    }
    size_ = std::max(size_, at);
    trim();
}

// The other number must not be the greater one: a borrow left at the end is dropped.
void WideNatural::subtract(const WideNatural& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        const std::uint64_t taken = i < other.size_ ? other.limbs_[i] : 0;
        if (taken == 0 && borrow == 0 && i >= other.size_)
            break;
        // A negative difference wraps and sets the high half: 0 - 1 leaves 2^64 - 1 here and
        // borrows 1.
        const Wide difference = Wide(limbs_[i]) - taken - borrow;
        limbs_[i] = std::uint64_t(difference);
        borrow = std::uint64_t(difference >> 64) != 0 ? 1 : 0;
    }
    trim();
}

void WideNatural::multiplyBy(std::uint64_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        // At most (2^64 - 1) * 2^64, so the sum cannot overflow 128 bits.
        const Wide product = Wide(limbs_[i]) * factor + carry;
        limbs_[i] = std::uint64_t(product);
        carry = std::uint64_t(product >> 64);
    }
    if (carry != 0) {
        assert(size_ < capacity);
        limbs_[size_++] = carry;
    }
    // Matters for the factor 0, which leaves only zero limbs.
    trim();
}

void WideNatural::shiftLeft(int count) {
    if (size_ == 0 || count == 0)
        return;
    const std::size_t offset = std::size_t(count / 64);
    const int within = count % 64;
    assert(bitLength() + count <= bits);
    const std::size_t size = size_ + offset + 1;
    // From the top down, as each limb is made from limbs at or below it, which must still be
    // unshifted.
    for (std::size_t to = std::min(size, capacity); to-- > offset;) {
        const std::size_t from = to - offset;
        const std::uint64_t high = from < size_ ? limbs_[from] << within : 0;
        const std::uint64_t low =
            from > 0 && from <= size_ && within > 0 ? limbs_[from - 1] >> (64 - within) : 0;
        limbs_[to] = high | low;
    }
    std::fill(limbs_.begin(), limbs_.begin() + std::ptrdiff_t(offset), 0);
    size_ = std::min(size, capacity);
    trim();
}

// Tells whether a 1 bit fell off the bottom: 5 shifted by 1 leaves 2 and returns true, 4 returns
// false.
bool WideNatural::shiftRight(int count) {
    const std::size_t offset = std::size_t(count / 64);
    const int within = count % 64;
    if (offset >= size_) {
        const bool lost = size_ > 0;
        *this = WideNatural();
        return lost;
    }
    // Looked at before the loop below overwrites these limbs.
    bool lost = within > 0 && (limbs_[offset] << (64 - within)) != 0;
    for (std::size_t i = 0; i < offset; ++i)
        lost = lost || limbs_[i] != 0;
    for (std::size_t to = 0; to + offset < size_; ++to) {
        const std::size_t from = to + offset;
        const std::uint64_t low = limbs_[from] >> within;
        const std::uint64_t high = within > 0 && from + 1 < size_ ? limbs_[from + 1] << (64 - within) : 0;
        limbs_[to] = low | high;
    }
    // Clears the limbs vacated at the top, which would otherwise keep old bits past size_.
    std::fill(limbs_.begin() + std::ptrdiff_t(size_ - offset), limbs_.begin() + std::ptrdiff_t(size_), 0);
    size_ -= offset;
    trim();
    return lost;
}

// Leaves the quotient in place and returns the remainder. The divisor must not be 0. As the
// remainder stays below it, each quotient digit fits one limb.
std::uint64_t WideNatural::divideBy(std::uint64_t divisor) {
    Wide remainder = 0;
    for (std::size_t i = size_; i-- > 0;) {
        const Wide dividend = remainder << 64 | limbs_[i];
        limbs_[i] = std::uint64_t(dividend / divisor);
        remainder = dividend % divisor;
    }
    trim();
    return std::uint64_t(remainder);
}

WideNatural WideNatural::product(const WideNatural& a, const WideNatural& b) {
    WideNatural result;
    if (a.size_ == 0 || b.size_ == 0)
        return result;
    assert(a.bitLength() + b.bitLength() <= bits);
    for (std::size_t i = 0; i < a.size_; ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < b.size_; ++j) {
            // At most (2^64 - 1)^2 + 2 * (2^64 - 1) = 2^128 - 1, which just fits.
            const Wide sum = Wide(a.limbs_[i]) * b.limbs_[j] + result.limbs_[i + j] + carry;
            result.limbs_[i + j] = std::uint64_t(sum);
            carry = std::uint64_t(sum >> 64);
        }
        // No earlier row has reached this limb, so the carry is stored, not added.
        if (i + b.size_ < capacity)
            result.limbs_[i + b.size_] = carry;
        else
            assert(carry == 0);
    }
    result.size_ = std::min(a.size_ + b.size_, capacity);
    result.trim();
    return result;
}

// Without zero limbs at the top, the number with more limbs is the greater.
std::strong_ordering operator<=>(const WideNatural& a, const WideNatural& b) {
    if (a.size_ != b.size_)
        return a.size_ <=> b.size_;
    for (std::size_t i = a.size_; i-- > 0;)
        if (a.limbs_[i] != b.limbs_[i])
            return a.limbs_[i] <=> b.limbs_[i];
    return std::strong_ordering::equal;
}

}  // namespace model
