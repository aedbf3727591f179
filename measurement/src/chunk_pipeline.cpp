// SPDX-License-Identifier: GPL-3.0-or-later

#include "measurement/chunk_pipeline.h"

#include <algorithm>
#include <system_error>

#include "measurement/platform_cpu.h"

namespace measurement {

ChunkPlan chunkPlanFor(std::uint64_t bytes) {
    // Small enough that a chunk's bytes and readings stay in the cache.
    constexpr std::size_t chunkBytes = 512 * 1024;
    // A chunk or two convert in less time than threads take to start; the
    // caller converts too, so one of the cores it may use is left to it.
    const std::size_t cores = usableCores();
    if (bytes <= 2 * chunkBytes || cores < 2)
        return {chunkBytes, 0};
    return {chunkBytes, cores - 1};
}

ChunkPipeline::ChunkPipeline(const ByteSource& bytes, const ConversionTable& table, std::uint64_t start,
                             ChunkPlan plan, std::size_t marksEvery, const BatchSummariser* summariser)
    : bytes_(bytes),
      table_(table),
      start_(start),
      chunkBytes_(plan.chunkBytes),
      marksEvery_(marksEvery),
      summariser_(summariser),
      // Room for the chunk the caller holds and one ahead for each converter.
      slots_(plan.workers + 2) {
    workers_.reserve(plan.workers);
    for (std::size_t i = 0; i < plan.workers; ++i) {
        try {
            workers_.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // those started do the work; with none, the caller does
        }
    }
}

ChunkPipeline::~ChunkPipeline() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
}

const ConvertedChunk& ChunkPipeline::next() {
    std::unique_lock lock(mutex_);
    if (handedOut_ > 0) {
        Slot& released = slots_[(handedOut_ - 1) % slots_.size()];
        released.converted = false;
        released.ready = false;
        released_ = handedOut_;
        changed_.notify_all();  // a slot is free
    }
    const std::size_t index = handedOut_++;
    Slot& slot = slots_[index % slots_.size()];
    // Rather than wait, the caller converts chunks that no worker has begun,
    // this one or the next ones.
    while (!slot.ready) {
        if (mayTakeNext())
            convertNext(lock);
        else
            changed_.wait(lock);
    }
    return slot.chunk;
}

void ChunkPipeline::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || mayTakeNext(); });
        if (stopping_)
            return;
        convertNext(lock);
    }
}

bool ChunkPipeline::mayTakeNext() const { return taken_ < released_ + slots_.size() && taken_ <= lastChunk_; }

void ChunkPipeline::convertNext(std::unique_lock<std::mutex>& lock) {
    const std::size_t index = taken_++;
    lock.unlock();
    const ConvertedChunk& chunk = convert(index);
    lock.lock();
    slots_[index % slots_.size()].converted = true;
    if (chunk.end() != ChunkEnd::more)
        lastChunk_ = std::min(lastChunk_, index);
    // The readings before a chunk are known once every chunk before it is
    // converted.
    const std::size_t first = counted_;
    for (; counted_ < taken_ && slots_[counted_ % slots_.size()].converted; ++counted_) {
        Slot& slot = slots_[counted_ % slots_.size()];
        slot.readingsBefore = readingsBefore_;
        readingsBefore_ += slot.chunk.lowBytes().size();
    }
    const std::size_t end = counted_;
    lock.unlock();
    if (summariser_) {
        for (std::size_t i = first; i < end; ++i) {
            Slot& slot = slots_[i % slots_.size()];
            slot.chunk.summarise(*summariser_, slot.readingsBefore);
        }
    }
    lock.lock();
    for (std::size_t i = first; i < end; ++i)
        slots_[i % slots_.size()].ready = true;
    changed_.notify_all();
}

ConvertedChunk& ChunkPipeline::convert(std::size_t index) {
    ConvertedChunk& chunk = slots_[index % slots_.size()].chunk;
    chunk.convert(bytes_, table_, start_ + std::uint64_t{index} * chunkBytes_, chunkBytes_, index == 0,
                  marksEvery_);
    return chunk;
}

}  // namespace measurement
