// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "measurement/converted_chunk.h"

namespace measurement {

// How the rest of a file is converted: in chunks of chunkBytes (not 0), by
// `workers` threads and by the caller, which converts chunks itself while it
// waits for one (with 0 workers, every chunk).
struct ChunkPlan {
    std::size_t chunkBytes;
    std::size_t workers;
};

// The plan for this machine, for a file with `bytes` left to read.
ChunkPlan chunkPlanFor(std::uint64_t bytes);

// Converts a file's lines from a given offset on, chunk after chunk, on
// worker threads that run a few chunks ahead of the caller, and hands the
// chunks out in file order, their batches summarised by `summariser`
// (ConvertedChunk::summarise) when one is given. A worker that cannot be
// started is done without. The bytes, the table and the summariser must
// outlive the pipeline.
class ChunkPipeline {
public:
    ChunkPipeline(const ByteSource& bytes, const ConversionTable& table, std::uint64_t start, ChunkPlan plan,
                  std::size_t marksEvery, const BatchSummariser* summariser);
    // Stops the workers, dropping what they converted ahead.
    ~ChunkPipeline();

    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    // The next chunk in file order, once converted; valid until the next
    // call. After a chunk that does not end with ChunkEnd::more, there is
    // nothing more to ask for.
    const ConvertedChunk& next();

private:
    struct Slot {
        ConvertedChunk chunk;
        bool converted = false;
        std::size_t readingsBefore = 0;  // of the chunks before, once they are converted
        bool ready = false;              // converted and summarised
    };

    void work();
    // With the lock held: whether the next chunk may be taken now.
    bool mayTakeNext() const;
    // With the lock held: takes the next chunk and converts it, then
    // summarises those whose readings before that makes known; the lock is
    // released meanwhile.
    void convertNext(std::unique_lock<std::mutex>& lock);
    // Converts chunk `index` into its slot.
    ConvertedChunk& convert(std::size_t index);

    const ByteSource& bytes_;
    const ConversionTable& table_;
    const std::uint64_t start_;
    const std::size_t chunkBytes_;
    const std::size_t marksEvery_;
    const BatchSummariser* const summariser_;
    std::vector<Slot> slots_;  // chunk i in slot i % size

    std::mutex mutex_;
    // A plain condition and a flag rather than stop tokens: MinGW-w64's
    // stop_callback can miss the wake-up, leaving a worker waiting for ever.
    std::condition_variable changed_;
    bool stopping_ = false;
    std::size_t taken_ = 0;              // chunks begun, by workers or the caller
    std::size_t handedOut_ = 0;          // chunks handed to the caller
    std::size_t released_ = 0;           // chunks whose slots are free again
    std::size_t lastChunk_ = SIZE_MAX;   // after which there is nothing to convert
    std::size_t counted_ = 0;            // chunks whose readings before are known
    std::size_t readingsBefore_ = 0;     // those of chunk counted_
    std::vector<std::jthread> workers_;  // last: joined first, once told to stop
};

}  // namespace measurement
