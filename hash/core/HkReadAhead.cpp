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

void PauseBriefly()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}
} // namespace

TReadAhead::TReadAhead(TStream& stream, int32_t chunk, int64_t limit, int32_t slots)
    : stream_(stream), chunk_(chunk), limit_(limit), slots_(static_cast<size_t>(std::max(slots, 2))),
      batch_(std::max<uint64_t>(slots_.size() / 2, 1))
{
    reader_ = std::thread([this] { ReadAll(); });
}

TReadAhead::~TReadAhead() { Stop(); }

void TReadAhead::Stop()
{
    stopping_ = true;
    Wake(readerSleeps_);
    if (reader_.joinable())
        reader_.join();
}

// Waits until ready(1): one slot free or filled (or the end). A side that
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

bool TReadAhead::ReaderMayGo(uint64_t free) const { return stopping_ || slots_.size() - (read_ - released_) >= free; }

bool TReadAhead::CallerMayGo(uint64_t filled) const { return finished_ || read_ - handedOut_ >= filled; }

void TReadAhead::ReadAll()
{
    int64_t total = 0;
    bool last = false;
    while (!last) {
        Wait(readerSleeps_, kReaderYieldTime, [this](uint64_t free) { return ReaderMayGo(free); });
        if (stopping_)
            return;
        // The slot is neither held by the caller nor filled: the caller does not touch it.
        const uint64_t number = read_.load(std::memory_order_relaxed);
        Slot& slot = SlotAt(number);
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
        read_ = number + 1;
        if (last)
            finished_ = true; // after read_: whoever sees it sees the last slot too
        if (CallerMayGo(batch_))
            Wake(callerSleeps_);
    }
}

const TBytes& TReadAhead::Next(int32_t& count)
{
    // The slot handed out last time is the reader's again.
    const uint64_t number = handedOut_.load(std::memory_order_relaxed);
    if (released_.load(std::memory_order_relaxed) != number) {
        released_ = number;
        if (ReaderMayGo(batch_))
            Wake(readerSleeps_);
    }
    Wait(callerSleeps_, kCallerYieldTime, [this](uint64_t filled) { return CallerMayGo(filled); });
    // Woken with nothing new: finished_ was seen, so read_ is final.
    if (read_ == number) { // asked beyond the last read: nothing more to hand out
        count = 0;
        return SlotAt(number).bytes;
    }
    Slot& slot = SlotAt(number);
    handedOut_ = number + 1;
    if (slot.error)
        std::rethrow_exception(slot.error);
    count = slot.count;
    return slot.bytes;
}

void TReadAhead::GiveBack()
{
    Stop();
    int64_t unread = 0;
    for (uint64_t number = handedOut_; number < read_; ++number)
        unread += SlotAt(number).count;
    if (unread == 0)
        return;
    try {
        stream_.Seek(-unread, TSeekOrigin::soCurrent);
    } catch (...) {
        // The caller is raising its own error; a stream that cannot seek back keeps its position.
    }
}
