// Reads a stream chunk by chunk on a second thread while the caller feeds
// the chunks read before to a hash, so that reading and hashing overlap.
//
// The reads are exactly those of the plain loop of THash::TransformStream:
// the same sizes in the same order, ending at the same read (after the first
// short read, or once `limit` bytes are in or a read returns nothing). A read
// that raises ends the reading; its exception reaches the caller when the
// caller asks for that chunk, after every chunk before it, and nothing of it
// is handed out. The thread ends before the object does.
//
// The arrays form a small ring that is reused, so that the bytes the reader
// copies in are still in the cache when the hash reads them. Each side first
// spins briefly on the other's counter and only then sleeps: a chunk takes a
// few microseconds, about what a sleep and a wake-up cost.
#pragma once

#include "platform/DynArray.h"
#include "platform/Stream.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

class TReadAhead {
public:
    // limit -1: read until a read returns fewer than `chunk` bytes. `slots`
    // arrays of `chunk` bytes (at least 2) hold the chunks read ahead.
    TReadAhead(TStream& stream, int32_t chunk, int64_t limit, int32_t slots);
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // The next read's bytes: the array holding them (valid until the next
    // call) and their number, as TStream::Read would have returned it.
    // Raises what that read raised.
    const TBytes& Next(int32_t& count);

    // For a caller that stops before the reads end (its hash raised): ends
    // the reading and moves the stream back over what was read ahead and
    // never handed out, so that its position is that of the plain loop.
    void GiveBack();

private:
    struct Slot {
        TBytes bytes;
        int32_t count = 0;
        std::exception_ptr error;
    };

    void ReadAll();
    void Stop();
    bool ReaderMayGo(uint64_t free) const; // at least `free` slots are free, or stop
    bool CallerMayGo(uint64_t filled) const; // at least `filled` slots are in, or the last is
    template <class Ready>
    void Wait(std::atomic<bool>& waits, std::chrono::microseconds yieldTime, Ready ready);
    void Wake(const std::atomic<bool>& waits);
    Slot& SlotAt(uint64_t number) { return slots_[number % slots_.size()]; }

    TStream& stream_;
    const int32_t chunk_;
    const int64_t limit_;
    std::vector<Slot> slots_;
    const uint64_t batch_; // how many slots a sleeping side waits for
    // Counted from the start, each written by one side only. The reader
    // fills slot `read_` once fewer than all slots lie between `released_`
    // and it; the caller holds the slots from `released_` to `handedOut_`.
    std::atomic<uint64_t> read_{0}; // slots filled by the reader
    std::atomic<uint64_t> handedOut_{0}; // slots handed to the caller
    std::atomic<uint64_t> released_{0}; // slots the caller is done with
    std::atomic<bool> finished_{false}; // the reader made its last read
    std::atomic<bool> stopping_{false};
    std::atomic<bool> readerSleeps_{false};
    std::atomic<bool> callerSleeps_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread reader_;
};
