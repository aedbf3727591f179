// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/plot_model.h"

#include <cstring>

#include "model/readings_summary.h"

namespace model {

// Serves two curves from one shared column of byte readings for as long as each can be read from
// it through its own table. A curve that can no longer follow gets a point store in `own_`; an
// empty entry there means that it still sees the shared readings. Appending first splits off such
// curves, then adds the new points to the shared column and the stores in use. settle() comes last
// and sets `curves_` to the storage that now holds each curve.
PlotModel::PlotModel() { settle(); }

void PlotModel::settle() noexcept {
    // Once both curves have stores nobody reads the shared columns, so they are emptied. Clearing
    // `tablesTaken_` also keeps later calls from doing this again.
    if (own_[0] && own_[1] && tablesTaken_) {
        readings_ = CodeColumn(CodeColumn::Order::codes);
        readingsX_ = XColumn();
        tablesTaken_ = false;
    }
    // A PointStore is itself a Curve, so the cast copies just that view of it; the other case
    // builds a view of the shared readings through the curve's table.
    for (std::size_t curve = 0; curve < curveCount; ++curve)
        curves_[curve] = own_[curve]
                             ? static_cast<const Curve&>(*own_[curve])
                             : Curve(readingsX_, TabulatedCodes{&readings_, tables_[curve], ranks_[curve]});
}

// The new store starts with a copy of what the curve has shown so far; before tables are taken
// there is nothing to copy. The shared readings stay as they are for the other curve.
void PlotModel::goOwnWay(std::size_t curve) {
    own_[curve] = tablesTaken_ ? PointStore::copyOf(readingsX_,
                                                    TabulatedCodes{&readings_, tables_[curve], ranks_[curve]})
                               : PointStore();
}

void PlotModel::takeTables(const LowByteTable& volts, const LowByteTable& degrees) {
    tables_ = {volts, degrees};
    tablesTaken_ = true;
    for (std::size_t curve = 0; curve < curveCount; ++curve) {
        ranks_[curve] = rankOf(tables_[curve]);
        // Codes whose values neither rise nor fall with them would need
        // summaries of their own.
        if (ranks_[curve] == Rank::none)
            own_[curve].emplace();
    }
}

// Gives the lowest byte that shows the wanted value in every marked curve. A marked curve without
// a value matches no byte; an unmarked one sets no condition.
std::optional<std::uint8_t> PlotModel::byteFor(const std::array<std::optional<double>, curveCount>& values,
                                               const std::array<bool, curveCount>& curves) const {
    for (int byte = 0; byte < 256; ++byte) {
        bool shows = true;
        for (std::size_t curve = 0; curve < curveCount && shows; ++curve)
            shows = !curves[curve] || (values[curve] && sameBits(tables_[curve][byte], *values[curve]));
        if (shows)
            return static_cast<std::uint8_t>(byte);
    }
    return std::nullopt;
}

void PlotModel::append(double x, double volts, std::optional<double> degrees) {
    const std::array<std::optional<double>, curveCount> values{volts, degrees};
    // Which curves go on seeing the readings, with the byte they show.
    std::array<bool, curveCount> seeing{!own_[0], !own_[1]};
    std::optional<std::uint8_t> byte;
    if (tablesTaken_ && readingsX_.runsOn(x)) {
        byte = byteFor(values, seeing);
        // Where the two want different bytes, the voltage keeps the readings.
        for (std::size_t keep = 0; !byte && seeing[0] && seeing[1] && keep < curveCount; ++keep) {
            std::array<bool, curveCount> alone{};
            alone[keep] = true;
            if ((byte = byteFor(values, alone)))
                seeing = alone;
        }
    }
    // With no byte to store, the shared column cannot take this reading, so neither curve may go
    // on with it.
    if (!byte)
        seeing = {};
    try {
        // Splitting comes before the shared append: a copy made after it would already hold the
        // new reading, and the store would then get it twice.
        for (std::size_t curve = 0; curve < curveCount; ++curve)
            if (!seeing[curve] && !own_[curve])
                goOwnWay(curve);
        if (byte) {
            readings_.append(std::span(&*byte, 1), nullptr);
            readingsX_.appendRunning(x, 1);
        }
        // A curve without a value gains no point, though it may just have been given a store.
        for (std::size_t curve = 0; curve < curveCount; ++curve)
            if (!seeing[curve] && values[curve])
                own_[curve]->append(x, *values[curve]);
    } catch (...) {
        clearFrom(x);
        throw;
    }
    settle();
}

void PlotModel::appendReadings(double firstX, const LowByteTable& volts, const LowByteTable& degrees,
                               LowBytes lowBytes, const measurement::BatchSummary* summary) {
    if (lowBytes.empty())
        return;
    const std::array<const LowByteTable*, curveCount> tables{&volts, &degrees};
    try {
        // Tables are taken only while both curves are without stores; later batches are compared
        // with these.
        if (!tablesTaken_ && !own_[0] && !own_[1])
            takeTables(volts, degrees);
        bool anySeeing = false;
        for (std::size_t curve = 0; curve < curveCount; ++curve) {
            if (own_[curve])
                continue;
            // Another header's values, or X that do not run on, are the curve's own.
            if (!readingsX_.runsOn(firstX) ||
                std::memcmp(tables_[curve].data(), tables[curve]->data(), sizeof(LowByteTable)) != 0)
                goOwnWay(curve);
            else
                anySeeing = true;
        }
        if (anySeeing) {
            // The cast gives null for a missing summary and for one of another type.
            readings_.append(lowBytes, nullptr, dynamic_cast<const ReadingsSummary*>(summary));
            readingsX_.appendRunning(firstX, lowBytes.size());
        }
        // Includes curves split off just above, whose copies end before this batch; the others
        // have it through the shared column.
        for (std::size_t curve = 0; curve < curveCount; ++curve)
            if (own_[curve])
                own_[curve]->appendTabulatedRun(firstX, *tables[curve], lowBytes);
    } catch (...) {
        clearFrom(firstX);
        throw;
    }
    settle();
}

void PlotModel::clear() {
    readings_ = CodeColumn(CodeColumn::Order::codes);
    readingsX_ = XColumn();
    tablesTaken_ = false;
    own_ = {};
    settle();
}

void PlotModel::clearFrom(double x) noexcept {
    // The first index at or after x, so a point right at x goes too. Both shared columns are cut
    // there and stay equally long.
    const std::size_t kept = readingsX_.lowerBound(x);
    readings_.truncate(kept);
    readingsX_.truncate(kept);
    for (std::optional<PointStore>& store : own_)
        if (store)
            store->clearFrom(x);
    settle();
}

std::unique_ptr<measurement::BatchSummariser> PlotModel::summariser() const {
    // With both curves in their own stores, the batch would not enter the shared column, the one
    // place that takes a summary.
    if (own_[0] && own_[1])
        return nullptr;
    return std::make_unique<ReadingsSummariser>(readings_.size());
}

}  // namespace model
