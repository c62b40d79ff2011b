#include "hash/core/HkReadAhead.h"

#include <algorithm>

TReadAhead::TReadAhead(TStream& stream, int32_t chunk, int64_t limit, int32_t slots)
    : stream_(stream), chunk_(chunk), limit_(limit), slots_(static_cast<size_t>(std::max(slots, 2))),
      batch_(std::max<size_t>(slots_.size() / 2, 1))
{
    reader_ = std::thread([this] { ReadAll(); });
}

TReadAhead::~TReadAhead() { Stop(); }

void TReadAhead::Stop()
{
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (reader_.joinable())
        reader_.join();
}

void TReadAhead::ReadAll()
{
    int64_t total = 0;
    bool last = false;
    while (!last) {
        size_t index;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // One slot stays with the caller while it hashes it. When all
            // are taken, wait until several are free, not for each one.
            if (FreeSlots() == 0) {
                readerWaits_ = true;
                changed_.wait(lock, [&] { return stopping_ || FreeSlots() >= batch_; });
                readerWaits_ = false;
            }
            if (stopping_)
                return;
            index = (next_ + filled_) % slots_.size();
        }
        // The slot is neither handed out nor filled: the caller does not touch it.
        Slot& slot = slots_[index];
        try {
            // Made here at first use, so that bringing the memory in overlaps the hashing too.
            if (slot.bytes.Empty())
                slot.bytes = TBytes(chunk_);
            slot.count = stream_.Read(slot.bytes.Data(), chunk_);
            slot.error = nullptr;
            last = limit_ < 0 ? slot.count != chunk_ : total + slot.count >= limit_ || slot.count == 0;
            total += slot.count;
        } catch (...) {
            slot.count = 0;
            slot.error = std::current_exception();
            last = true;
        }
        bool wake;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++filled_;
            finished_ = last;
            wake = callerWaits_ && (filled_ >= batch_ || finished_);
        }
        // Only a wake-up the caller waits for: each one costs a switch.
        if (wake)
            changed_.notify_all();
    }
}

const TBytes& TReadAhead::Next(int32_t& count)
{
    std::unique_lock<std::mutex> lock(mutex_);
    if (handedOut_) {
        handedOut_ = false;
        if (readerWaits_ && FreeSlots() >= batch_)
            changed_.notify_all();
    }
    // When the reader is behind, wait until several chunks are in, not for
    // each one: every wait costs a wake-up.
    if (filled_ == 0 && !finished_) {
        callerWaits_ = true;
        changed_.wait(lock, [&] { return filled_ >= batch_ || finished_; });
        callerWaits_ = false;
    }
    if (filled_ == 0) { // asked beyond the last read: nothing more to hand out
        count = 0;
        return slots_[next_].bytes;
    }
    Slot& slot = slots_[next_];
    next_ = (next_ + 1) % slots_.size();
    --filled_;
    handedOut_ = true;
    lock.unlock();
    if (slot.error)
        std::rethrow_exception(slot.error);
    count = slot.count;
    return slot.bytes;
}

void TReadAhead::GiveBack()
{
    Stop();
    int64_t unread = 0;
    for (size_t i = 0; i < filled_; ++i)
        unread += slots_[(next_ + i) % slots_.size()].count;
    if (unread == 0)
        return;
    try {
        stream_.Seek(-unread, TSeekOrigin::soCurrent);
    } catch (...) {
        // The caller is raising its own error; a stream that cannot seek back keeps its position.
    }
}
