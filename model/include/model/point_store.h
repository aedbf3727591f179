// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>

#include "measurement/low_bytes.h"
#include "model/code_column.h"
#include "model/curve.h"
#include "model/double_column.h"
#include "model/tabulated_codes.h"
#include "model/x_column.h"

namespace model {

using measurement::LowBytes;
using measurement::LowByteTable;

// The points of a curve that keeps its own: an X column and a Y column. While
// the points hold at most 256 distinct Y values (a sample file with one
// header gives no more) each Y is kept as a byte coding one of them; beyond
// that, as a double. A batch of a header's values keeps the header's table
// as its codes (the low bytes themselves); values that come one by one get
// codes as they arrive. It reads as a Curve of its points, valid as long as
// the store is not changed.
//
// An append that throws (std::bad_alloc) leaves the store with the points it
// had, though perhaps kept as doubles or with X where they were not before.
class PointStore : public Curve {
public:
    PointStore();
    PointStore(PointStore&& other) noexcept;
    PointStore& operator=(PointStore&& other) noexcept;

    // A store of its own of the codes `ys` at X running on from `xs`'s first:
    // a copy of both, the one way a curve that reads another's codes goes its
    // own way. `ys` must be of Order::codes. Throws std::bad_alloc.
    static PointStore copyOf(const XColumn& xs, const TabulatedCodes& ys);

    // Goes after all points of equal X. Constant time at the end; elsewhere
    // linear in the points that move up.
    void append(double x, double y);
    // ys[i] at X = firstX + i, the same as append() one by one. Linear in ys at
    // the end; elsewhere linear in ys and the points that move up.
    void appendRun(double firstX, std::span<const double> ys);
    // yOfLowByte[lowBytes[i]] at X = firstX + i, the same as appendRun();
    // where X runs on from the last point, one byte a point is written.
    void appendTabulatedRun(double firstX, const LowByteTable& yOfLowByte, LowBytes lowBytes);
    // Removes every point and releases the storage.
    void clear() { *this = PointStore(); }
    // Removes the points whose X is x or more, releasing the storage they
    // alone used. Throws nothing.
    void clearFrom(double x) noexcept { keepFirst(lowerBound(x)); }

private:
    // Removes the points from index `count` on, as clearFrom does.
    void keepFirst(std::size_t count) noexcept;
    // Y kept as codes of at most 256 values.
    struct CodedY {
        CodedY() : codes(CodeColumn::Order::values) {}

        CodeColumn codes;
        std::array<double, 256> values{};
        std::size_t valueCount = 0;
        bool valuesAreTable = false;  // taken whole from a header's table
        Rank rank = Rank::none;       // of the values, with Order::codes

        TabulatedCodes read() const { return {&codes, std::span(values).first(valueCount), rank}; }
    };

    // Points the Curve at the columns as they are now, and, while one lives,
    // again however the change it guards ends.
    void repoint() noexcept;
    class Repointed;
    void pushBack(double x, double y);
    // The code of y, added if new; -1 when 256 others are taken.
    int codeOf(double y);
    // Whether code i stands for yOfLowByte[i] for every i; an empty store
    // takes the table's values as its codes.
    bool adoptTableAsCodes(const LowByteTable& yOfLowByte);
    // The code of each low byte `lowBytes` hold, or false when they do not fit.
    bool codesFor(const LowByteTable& yOfLowByte, LowBytes lowBytes, std::array<std::uint8_t, 256>& codes);
    // Appends Y holding `codes`; X must follow.
    void appendCodes(std::span<const std::uint8_t> codes);
    // From codes to doubles, for good.
    void decodeAll();
    // Room for `count` more points as doubles, X kept each; the caller sets them.
    void growDoubles(std::size_t count);

    XColumn xs_;
    std::variant<CodedY, DoubleColumn> ys_;
};

}  // namespace model
