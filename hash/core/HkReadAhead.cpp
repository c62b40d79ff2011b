#include "hash/core/HkReadAhead.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {
// A waiting side first spins: a chunk takes a few microseconds to read or to
// hash. The caller then yields the processor but stays ready to run, for up
// to a few scheduler ticks: on a busy machine a thread that sleeps is woken
// that much later, while the reader fills the whole ring meanwhile. The
// reader waits only when it is ahead, with the ring full: it sleeps after
// the spin, since a reader that kept yielding would take the processor
// (or its sibling thread) from the hash it waits for.
constexpr std::chrono::microseconds kSpinTime{50};
constexpr std::chrono::milliseconds kCallerYieldTime{10};
constexpr std::chrono::microseconds kReaderYieldTime{0};
constexpr int32_t kPausesPerClockLook = 32;
// Two readers copy from the system's cache about as fast as the fastest
// hashes take the bytes; they and the caller need a processor each.
constexpr int32_t kMostReaders = 2;
constexpr uint32_t kProcessorsForMoreReaders = 3;

void PauseBriefly()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}
} // namespace

TReadAhead::TReadAhead(TStream& stream, int32_t chunk, int64_t limit, int32_t slots, const TOpener& openAnother)
    : stream_(stream), chunk_(chunk), limit_(limit), slotCount_(static_cast<uint64_t>(std::max(slots, 2))),
      slots_(new Slot[slotCount_]), batch_(std::max<uint64_t>(slotCount_ / 2, 1))
{
    readers_.push_back(std::make_unique<Reader>());
    readers_[0]->stream = &stream;
    if (openAnother)
        OpenReaders(openAnother);
    if (readers_.size() > 1)
        start_ = stream.GetPosition();
    try {
        for (size_t r = 0; r < readers_.size(); ++r) {
            Reader& reader = *readers_[r];
            reader.thread = std::thread([this, &reader, r] { ReadAll(reader, r); });
        }
    } catch (...) {
        Stop();
        throw;
    }
}

TReadAhead::~TReadAhead() { Stop(); }

TReadAhead::TOpener TReadAhead::OpenerOf(TFileStream& file)
{
    return [&file] { return std::unique_ptr<TStream>(file.OpenAgain()); };
}

void TReadAhead::OpenReaders(const TOpener& openAnother)
{
    if (std::thread::hardware_concurrency() < kProcessorsForMoreReaders)
        return;
    while (readers_.size() < kMostReaders) {
        auto reader = std::make_unique<Reader>();
        try {
            reader->owned = openAnother();
        } catch (...) {
            return; // the readers there are read on their own
        }
        reader->stream = reader->owned.get();
        readers_.push_back(std::move(reader));
    }
}

void TReadAhead::Stop()
{
    stopping_ = true;
    for (auto& reader : readers_)
        Wake(reader->sleeps);
    for (auto& reader : readers_)
        if (reader->thread.joinable())
            reader->thread.join();
}

// Waits until ready(1): a slot free or a chunk in (or the end). A side that
// goes to sleep waits for ready(batch_) instead, so that the other side wakes
// it once for several slots. The flag is set before the last look and the
// other side reads it after its change (both sequentially consistent), so one
// of them sees the other: no wake-up is lost.
template <class Ready>
void TReadAhead::Wait(std::atomic<bool>& sleeps, std::chrono::microseconds yieldTime, Ready ready)
{
    if (ready(1))
        return;
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        for (int32_t i = 0; i < kPausesPerClockLook; ++i) {
            PauseBriefly();
            if (ready(1))
                return;
        }
        const auto waited = std::chrono::steady_clock::now() - start;
        if (waited >= kSpinTime + yieldTime)
            break;
        if (waited >= kSpinTime)
            std::this_thread::yield();
    }
    std::unique_lock<std::mutex> lock(mutex_);
    sleeps = true;
    changed_.wait(lock, [&] { return ready(batch_); });
    sleeps = false;
}

void TReadAhead::Wake(const std::atomic<bool>& sleeps)
{
    if (!sleeps)
        return;
    // Taking the lock orders this wake-up after the sleeper's last look.
    {
        const std::lock_guard<std::mutex> lock(mutex_);
    }
    changed_.notify_all();
}

void TReadAhead::WakeReaders()
{
    for (auto& reader : readers_)
        if (reader->sleeps && released_ >= reader->wakeAt) {
            Wake(reader->sleeps);
            return; // one notification wakes them all
        }
}

bool TReadAhead::ReaderMayGo(uint64_t number, uint64_t free) const
{
    return stopping_ || number > last_ || number + free <= released_ + slotCount_;
}

bool TReadAhead::CallerMayGo(uint64_t filled) const
{
    const uint64_t next = handedOut_;
    for (uint64_t number = next; number < next + filled; ++number) {
        if (number > last_)
            return true;
        if (SlotAt(number).holds != number + 1)
            return false;
    }
    return true;
}

void TReadAhead::MarkLast(uint64_t number)
{
    uint64_t last = last_;
    while (number < last && !last_.compare_exchange_weak(last, number)) {
    }
}

void TReadAhead::ReadAll(Reader& reader, uint64_t first)
{
    int64_t total = 0;
    for (uint64_t number = first;; number += readers_.size()) {
        // Several readers know the last chunk of a bounded read before it is read.
        if (readers_.size() > 1 && limit_ >= 0 && number > 0 && static_cast<int64_t>(number) * chunk_ >= limit_)
            return;
        reader.wakeAt = number + batch_ > slotCount_ ? number + batch_ - slotCount_ : 0;
        Wait(reader.sleeps, kReaderYieldTime, [this, number](uint64_t free) { return ReaderMayGo(number, free); });
        if (stopping_ || number > last_)
            return;
        if (ReadChunk(reader, number, total))
            return;
    }
}

// The slot's earlier chunk is released and this one not handed out: the
// caller does not touch the slot.
bool TReadAhead::ReadChunk(Reader& reader, uint64_t number, int64_t& total)
{
    Slot& slot = SlotAt(number);
    bool last;
    try {
        // Made here at first use, so that bringing the memory in overlaps the hashing too.
        if (slot.bytes.Empty())
            slot.bytes = TBytes(chunk_);
        if (readers_.size() > 1)
            reader.stream->Seek(start_ + static_cast<int64_t>(number) * chunk_, TSeekOrigin::soBeginning);
        slot.count = reader.stream->Read(slot.bytes.Data(), chunk_);
        slot.error = nullptr;
        if (readers_.size() == 1)
            last = limit_ < 0 ? slot.count != chunk_ : total + slot.count >= limit_ || slot.count == 0;
        else
            last = slot.count != chunk_ || (limit_ >= 0 && static_cast<int64_t>(number + 1) * chunk_ >= limit_);
        total += slot.count;
    } catch (...) {
        slot.count = 0;
        slot.error = std::current_exception();
        last = true;
    }
    // Before the chunk is in: whoever sees it sees that it is the last.
    if (last)
        MarkLast(number);
    slot.holds = number + 1;
    if (callerSleeps_ && CallerMayGo(batch_))
        Wake(callerSleeps_);
    return last;
}

const TBytes& TReadAhead::Next(int32_t& count)
{
    // The chunk handed out last time goes back to the readers.
    const uint64_t number = handedOut_.load(std::memory_order_relaxed);
    if (released_.load(std::memory_order_relaxed) != number) {
        released_ = number;
        WakeReaders();
    }
    if (!readsInCaller_) {
        Wait(callerSleeps_, kCallerYieldTime, [this](uint64_t filled) { return CallerMayGo(filled); });
        if (number <= last_) {
            Slot& slot = SlotAt(number);
            handedOut_ = number + 1;
            if (slot.error)
                std::rethrow_exception(slot.error);
            count = slot.count;
            handedBytes_ += count;
            return slot.bytes;
        }
        // Asked beyond the last chunk read ahead. One reader made the plain
        // loop's reads to its end: nothing more to hand out.
        if (readers_.size() == 1) {
            count = 0;
            return none_;
        }
        // Several readers stopped at a short chunk, where the plain loop
        // would read on from where it ended.
        Stop();
        readsInCaller_ = true;
        stream_.Seek(start_ + handedBytes_, TSeekOrigin::soBeginning);
    }
    // The readers are gone: any slot is the caller's.
    Slot& slot = SlotAt(0);
    if (slot.bytes.Empty())
        slot.bytes = TBytes(chunk_);
    count = stream_.Read(slot.bytes.Data(), chunk_);
    handedBytes_ += count;
    return slot.bytes;
}

void TReadAhead::GiveBack()
{
    Stop();
    if (readers_.size() > 1 || readsInCaller_)
        return; // the caller's stream has no position of the plain loop to go back to
    int64_t unread = 0;
    for (uint64_t number = handedOut_; number <= last_ && SlotAt(number).holds == number + 1; ++number)
        unread += SlotAt(number).count;
    if (unread == 0)
        return;
    try {
        stream_.Seek(-unread, TSeekOrigin::soCurrent);
    } catch (...) {
        // The caller is raising its own error; a stream that cannot seek back keeps its position.
    }
}
