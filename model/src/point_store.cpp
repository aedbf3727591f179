// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/point_store.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace model {

// Stores one curve's points in X order, with Y as one-byte codes into a table of up to 256 values
// while that suffices, and as doubles from then on. The Curve base is a view of `xs_` and `ys_`
// and must be renewed when they change; this guard does so in its destructor, on return and on a
// throw alike. Points at or past the end are appended, by whole batches where the bytes allow it;
// a run that starts earlier turns the codes into doubles and is merged in.
class PointStore::Repointed {
public:
    explicit Repointed(PointStore& store) : store_(store) {}
    ~Repointed() { store_.repoint(); }
    Repointed(const Repointed&) = delete;
    Repointed& operator=(const Repointed&) = delete;

private:
    PointStore& store_;
};

PointStore::PointStore() { repoint(); }

// The base is not taken from `other`, whose view is of its own columns. Both sides are repointed,
// as the move changes what each of them holds.
PointStore::PointStore(PointStore&& other) noexcept : xs_(std::move(other.xs_)), ys_(std::move(other.ys_)) {
    repoint();
    other.repoint();
}

PointStore& PointStore::operator=(PointStore&& other) noexcept {
    xs_ = std::move(other.xs_);
    ys_ = std::move(other.ys_);
    repoint();
    other.repoint();
    return *this;
}

// Needed after each switch of `ys_` between codes and doubles, as the view is built for one of the
// two.
void PointStore::repoint() noexcept {
    if (const auto* coded = std::get_if<CodedY>(&ys_))
        static_cast<Curve&>(*this) = Curve(xs_, coded->read());
    else
        static_cast<Curve&>(*this) = Curve(xs_, std::get<DoubleColumn>(ys_));
}

PointStore PointStore::copyOf(const XColumn& xs, const TabulatedCodes& ys) {
    PointStore store;
    CodedY coded;
    coded.codes = ys.codes->copy();
    std::copy(ys.values.begin(), ys.values.end(), coded.values.begin());
    coded.valueCount = ys.values.size();
    coded.valuesAreTable = true;
    coded.rank = ys.rank;
    store.ys_ = std::move(coded);
    // Only the first X and the count are carried over, so `xs` must be a single run, as the shared
    // X of PlotModel are.
    if (xs.size() > 0)
        store.xs_.appendRunning(xs.x(0), xs.size());
    store.repoint();
    return store;
}

void PointStore::append(double x, double y) {
    // A point with the X of the last one goes behind it; only a smaller X needs the merge.
    if (empty() || x >= this->x(size() - 1)) {
        const Repointed repointed(*this);
        pushBack(x, y);
        return;
    }
    appendRun(x, std::span<const double>(&y, 1));
}

void PointStore::appendRun(double firstX, std::span<const double> ys) {
    if (ys.empty())
        return;
    const Repointed repointed(*this);
    if (empty() || firstX >= x(size() - 1)) {
        const std::size_t before = size();
        try {
            for (std::size_t i = 0; i < ys.size(); ++i)
                pushBack(firstX + double(i), ys[i]);
        } catch (...) {
            // Points go in one by one, so a throw midway leaves some of them stored; cutting back
            // to the old size makes the run all or nothing.
            keepFirst(before);
            throw;
        }
        return;
    }
    // Merged in place from the back: a stored point moves up by the number of
    // new points that go before it, and equal X keeps the stored point first.
    decodeAll();
    xs_.keepEach();
    // Read before the columns grow, while `to` is read after: one counts the old points, the other
    // starts at the new end.
    std::size_t stored = size();
    growDoubles(ys.size());
    DoubleColumn& doubles = std::get<DoubleColumn>(ys_);
    std::size_t to = size();
    // With 1, 2, 5 stored and a run of 3, 4, the 5 moves to index 4, then 4 and 3 go to indices 3
    // and 2. `to` is always `stored` plus `fresh`, so no stored point is overwritten before it has
    // moved. The loop ends with the run, since what is left below is in place.
    for (std::size_t fresh = ys.size(); fresh > 0;) {
        const double freshX = firstX + double(fresh - 1);
        --to;
        if (stored > 0 && xs_.x(stored - 1) > freshX) {
            --stored;
            xs_.set(to, xs_.x(stored));
            doubles.set(to, doubles.y(stored));
        } else {
            --fresh;
            xs_.set(to, freshX);
            doubles.set(to, ys[fresh]);
        }
    }
    doubles.summariseFrom(to);  // below `to` nothing moved
}

void PointStore::appendTabulatedRun(double firstX, const LowByteTable& yOfLowByte, LowBytes lowBytes) {
    if (lowBytes.empty())
        return;
    const bool continuesInBytes = std::holds_alternative<CodedY>(ys_) && xs_.runsOn(firstX);
    const bool byteIsCode = continuesInBytes && adoptTableAsCodes(yOfLowByte);
    std::array<std::uint8_t, 256> codes;
    // The order of the tests matters: codesFor() may add values to the table, so it runs only when
    // the batch continues the codes and its bytes cannot serve as they are. When codes do not
    // suffice, the values go through appendRun() as doubles.
    if (!continuesInBytes || (!byteIsCode && !codesFor(yOfLowByte, lowBytes, codes))) {
        std::vector<double> ys(lowBytes.size());
        std::ranges::transform(lowBytes, ys.begin(),
                               [&yOfLowByte](std::uint8_t lowByte) { return yOfLowByte[lowByte]; });
        appendRun(firstX, ys);
        return;
    }
    const Repointed repointed(*this);
    // Whole files arrive this way, their low bytes the codes.
    if (byteIsCode) {
        appendCodes(lowBytes);
    } else {
        std::vector<std::uint8_t> coded(lowBytes.size());
        std::ranges::transform(lowBytes, coded.begin(),
                               [&codes](std::uint8_t lowByte) { return codes[lowByte]; });
        appendCodes(coded);
    }
    // X follow the codes, so a throw while storing codes leaves X untouched.
    xs_.appendRunning(firstX, lowBytes.size());
}

void PointStore::pushBack(double x, double y) {
    if (!xs_.runsOn(x))
        xs_.keepEach();
    // May add y to the table. -1 means that there is no code for it, and the whole column then
    // becomes doubles before y is stored.
    const int code = std::holds_alternative<CodedY>(ys_) ? codeOf(y) : -1;
    if (code < 0)
        decodeAll();
    const std::size_t before = size();
    // Room for a separate X is taken before Y is stored, so that a failure there can be undone by
    // cutting X back to `before`. A run needs no such room and is extended only after Y is in.
    if (!xs_.running())
        xs_.grow(1);
    try {
        if (std::holds_alternative<CodedY>(ys_)) {
            const auto byte = static_cast<std::uint8_t>(code);
            appendCodes(std::span(&byte, 1));
        } else {
            DoubleColumn& doubles = std::get<DoubleColumn>(ys_);
            doubles.grow(1);
            doubles.setLast(y);
        }
    } catch (...) {
        xs_.truncate(before);
        throw;
    }
    if (xs_.running())
        xs_.appendRunning(x, 1);
    else
        xs_.set(before, x);
}

void PointStore::appendCodes(std::span<const std::uint8_t> codes) {
    CodedY& coded = std::get<CodedY>(ys_);
    // A new column keeps its extremes in the codes' order where they are a
    // table's that rises or falls with them.
    if (coded.codes.size() == 0) {
        // Decided while the column is empty, since the column made here keeps its order for all
        // codes that follow.
        coded.rank =
            coded.valuesAreTable ? rankOf(std::span(coded.values).first(coded.valueCount)) : Rank::none;
        coded.codes =
            CodeColumn(coded.rank == Rank::none ? CodeColumn::Order::values : CodeColumn::Order::codes);
    }
    coded.codes.append(codes, coded.values.data());
}

// Values are matched by sameBits() and new ones get the next free code, so codes follow first
// appearance. 256 different values fit; the next one gives -1.
int PointStore::codeOf(double y) {
    CodedY& coded = std::get<CodedY>(ys_);
    for (std::size_t code = 0; code < coded.valueCount; ++code)
        if (sameBits(coded.values[code], y))
            return static_cast<int>(code);
    if (coded.valueCount == coded.values.size())
        return -1;
    coded.values[coded.valueCount] = y;
    return static_cast<int>(coded.valueCount++);
}

bool PointStore::adoptTableAsCodes(const LowByteTable& yOfLowByte) {
    CodedY& coded = std::get<CodedY>(ys_);
    // A file's batches share one table: its values become the codes once.
    if (coded.valueCount == 0) {
        coded.values = yOfLowByte;
        coded.valueCount = yOfLowByte.size();
        coded.valuesAreTable = true;
    }
    return coded.valuesAreTable &&
           std::memcmp(coded.values.data(), yOfLowByte.data(), sizeof(LowByteTable)) == 0;
}

bool PointStore::codesFor(const LowByteTable& yOfLowByte, LowBytes lowBytes,
                          std::array<std::uint8_t, 256>& codes) {
    // Only bytes that occur claim a code, so that unused table entries do not fill the table.
    // Their places in `codes` stay unset, which is harmless as the caller looks up only bytes from
    // the same batch.
    std::array<bool, 256> used{};
    for (std::uint8_t lowByte : lowBytes)
        used[lowByte] = true;
    for (std::size_t lowByte = 0; lowByte < used.size(); ++lowByte) {
        if (!used[lowByte])
            continue;
        const int code = codeOf(yOfLowByte[lowByte]);
        if (code < 0)
            return false;
        codes[lowByte] = static_cast<std::uint8_t>(code);
    }
    return true;
}

void PointStore::decodeAll() {
    if (!std::holds_alternative<CodedY>(ys_))
        return;
    // The codes go only once every double, and room for the summaries, is
    // in place.
    DoubleColumn doubles;
    doubles.grow(size());
    // y(i) still reads through the old codes, so `ys_` may be replaced only after this loop.
    for (std::size_t i = 0; i < size(); ++i)
        doubles.set(i, y(i));
    doubles.summariseFrom(0);
    ys_ = std::move(doubles);
    repoint();
}

void PointStore::growDoubles(std::size_t count) {
    DoubleColumn& doubles = std::get<DoubleColumn>(ys_);
    // X and Y must stay equally long: if X cannot grow, the doubles give back what they gained.
    doubles.grow(count);
    try {
        xs_.grow(count);
    } catch (...) {
        doubles.truncate(size());
        throw;
    }
}

void PointStore::keepFirst(std::size_t count) noexcept {
    if (count == 0) {
        clear();
        return;
    }
    const Repointed repointed(*this);
    xs_.truncate(count);
    if (auto* coded = std::get_if<CodedY>(&ys_))
        coded->codes.truncate(count);
    else
        std::get<DoubleColumn>(ys_).truncate(count);
}

}  // namespace model
