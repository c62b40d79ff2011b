// Reads a stream chunk by chunk on a second thread while the caller feeds
// the chunks read before to a hash, so that reading and hashing overlap.
//
// The reads are exactly those of the plain loop of THash::TransformStream:
// the same sizes in the same order, ending at the same read (after the first
// short read, or once `limit` bytes are in or a read returns nothing). A read
// that raises ends the reading; its exception reaches the caller when the
// caller asks for that chunk, after every chunk before it, and nothing of it
// is handed out. The thread ends before the object does.
#pragma once

#include "platform/DynArray.h"
#include "platform/Stream.h"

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
    size_t FreeSlots() const { return slots_.size() - filled_ - (handedOut_ ? 1 : 0); }

    TStream& stream_;
    const int32_t chunk_;
    const int64_t limit_;
    std::vector<Slot> slots_;
    const size_t batch_; // how many slots a waiting side waits for
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t filled_ = 0; // slots read and not yet handed out
    size_t next_ = 0;   // the slot Next hands out next
    bool handedOut_ = false; // the caller holds the slot before next_
    bool finished_ = false;  // the reader made its last read
    bool stopping_ = false;
    bool readerWaits_ = false; // for free slots
    bool callerWaits_ = false; // for filled slots
    std::thread reader_;
};
