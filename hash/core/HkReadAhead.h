// Reads a file of our own chunk by chunk on several threads at once, each
// through a stream of its own over the same file, and feeds the chunks in
// their order; and the loop that decides whether to (ReadChunks).
//
// One thread's copy from the system's cache is about as slow as the fastest
// hashes take the bytes, so reading and hashing have to overlap. But a chunk
// is hashed fastest on the processor that read it: its bytes are still in
// that processor's cache, where any other would fetch every line of them
// from there (a hash four to five times slower than the reads lost 15% of
// its speed to that). So the threads take turns rather than roles: each
// reads the next chunk that nobody has, at its place from where the stream
// stood at the start, into arrays of its own, and feeds it itself once the
// chunk before is fed. Each thread holds one chunk at a time. Only one
// thread feeds at a time, in the order of the chunks.
//
// A thread whose turn is near spins for it. One whose turn is further off
// (a slow hash) sleeps, and is woken by the feed of the chunk before when
// that feed nears its end: the feed is split there (TFeedSplit), about
// three wake-ups' time before it ends, so that the next thread is up when
// its turn comes without spinning through a slow hash's whole feed. A
// chunk whose thread is not up at its turn is fed by the thread that fed
// the chunk before, from where it is, rather than waited for.
//
// The caller's thread is one of them and reads through the caller's stream;
// one more thread reads from the start, and more come (up to kMostWorkers,
// and no more than the processors the process may use) while the hash keeps
// waiting for its next chunk. On a source that keeps its own pace (a disk,
// a stick) each thread's read waits for the source, as the plain loop's
// would, and the chunk it brings is at once its turn, or that of the chunk
// just before it, whose feed is short.
//
// What is fed is what the plain loop of THash::TransformStream would feed:
// the chunks in order to the first that comes back short, or to the last
// one within `limit` bytes. A read that raises ends the reading; its
// exception is raised by Run after every chunk before it is fed, and nothing
// of it is fed. Where the feed raises, no more is fed and Run raises that.
// A chunk that came back short ends the reads at places; should the feed
// want more (a bounded read that met the end early), the caller's thread
// reads on from where that chunk ended, as the plain loop would. The
// position of the caller's stream is then left undefined: the caller owns
// the file and closes it. The threads end before Run returns.
//
// A thread that finds nothing to do spins only briefly, then sleeps until
// there is. Beside a hash slower than the reads, the thread whose turn is
// next spins through the feed before it where that takes at most 400
// microseconds, and through a lead's time at the end of a longer one.
#pragma once

#include "platform/DynArray.h"
#include "platform/FileStream.h"
#include "platform/Stream.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// How a chunk's feed is split: all but its last `tail` bytes are fed, then
// `nearEnd` is called, then the rest is fed (a tail of 0: all, then
// `nearEnd`). The digest does not depend on how the bytes are split.
struct TFeedSplit {
    int32_t tail;
    const std::function<void()>& nearEnd;
    // A feed in one piece, with no one to tell near its end.
    static const TFeedSplit& Whole();
};

class TReadAhead {
public:
    // Opens another stream over the same file with a position of its own, or raises.
    using TOpener = std::function<std::unique_ptr<TStream>()>;
    // Takes the next chunk's bytes and count (as TStream::Read returned it),
    // fed as `split` says; true when it wants no more. Called on any of the
    // threads, never on two at once.
    using TConsume = std::function<bool(const TBytes& bytes, int32_t count, const TFeedSplit& split)>;

    // Three threads keep up with the fastest hashes; a fourth copy beside
    // them only shares the memory's bandwidth.
    static constexpr int32_t kMostWorkers = 3;

    // Opens `file` again (TFileStream::OpenAgain) for each further reader.
    static TOpener OpenerOf(TFileStream& file);

    // limit -1: the chunks to the first short one. `slots` arrays of `chunk`
    // bytes (at least 2) hold the chunks read ahead. Where `openAnother`
    // raises, or the process may use few processors, fewer threads read.
    TReadAhead(TStream& stream, int32_t chunk, int64_t limit, int32_t slots, const TOpener& openAnother);
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // Feeds the chunks to `consume` until it wants no more; raises what a
    // read or `consume` raised. Once only.
    void Run(const TConsume& consume);

    // How many threads read, the caller's included (for tests).
    int32_t Readers() const { return started_.load(); }

private:
    using TClock = std::chrono::steady_clock;
    static constexpr uint64_t kNoLast = UINT64_MAX;
    static constexpr uint64_t kTaken = uint64_t{1} << 63; // in turn_: a thread feeds that chunk

    // Where chunk `number` is, for the chunks from the last one fed on.
    struct Entry {
        const TBytes* bytes = nullptr;
        int32_t count = 0;
        std::exception_ptr error;
        std::atomic<uint64_t> holds{0}; // the number + 1 of the chunk it holds, 0 for none
        std::atomic<bool> reserved{false}; // its reader spins for its turn: leave it to the reader
    };
    // One thread that reads and feeds; the first is the caller's. Each reads
    // into arrays of its own, so that it writes to lines of its own cache.
    struct Worker {
        TStream* stream = nullptr;
        std::unique_ptr<TStream> owned;
        std::unique_ptr<TBytes[]> buffers; // made at first use
        std::unique_ptr<uint64_t[]> held; // the number + 1 of the chunk each buffer holds, 0 for none
        std::atomic<uint64_t> bufferAt{0}; // a buffer is free once this many chunks are fed
        std::atomic<uint64_t> awaits{0}; // the number + 1 of its chunk that waits, asleep, for its turn
        std::atomic<int64_t> wokenAt{0}; // when it was woken for its turn (steady clock, ns), 0 for not
        std::atomic<bool> sleeps{false};
        std::condition_variable woken;
        std::thread thread;
        bool spins = true; // its last wait for work was brief
    };

    void AddWorker();
    void Work(Worker& worker);
    bool WithinReads(uint64_t next) const;
    bool Claim(uint64_t& number);
    int32_t FreeBuffer(Worker& worker) const;
    void ReadChunk(Worker& worker, int32_t buffer, uint64_t number);
    void FeedOwnChunk(Worker& worker, uint64_t number);
    bool TurnIsNear(uint64_t number) const;
    bool FeedAtTurn();
    void FeedFrom(uint64_t number);
    int32_t TailOf(int32_t count) const;
    void NearEnd();
    void CountWait(uint64_t next);
    void Finish(bool fedAll);
    void WaitForWork(Worker& worker);
    bool HasWork(const Worker& worker) const;
    bool MayRead(const Worker& worker) const;
    static void NoteTime(std::atomic<int64_t>& average, TClock::duration took);
    TClock::duration Lead() const;
    uint64_t Depth() const;
    bool Ready(uint64_t number) const;
    void WakeSleepers();
    void WakeAll();
    void Wake(Worker& worker, bool forTurn = false);
    void Stop();
    void ReadOnInCaller();
    void PrepareWorker(Worker& worker) const;
    Entry& EntryOf(uint64_t number) { return entries_[number % slotCount_]; }
    const Entry& EntryOf(uint64_t number) const { return entries_[number % slotCount_]; }

    TStream& stream_;
    const int32_t chunk_;
    const int64_t limit_;
    const uint64_t slotCount_;
    std::unique_ptr<Entry[]> entries_;
    const TOpener openAnother_;
    std::atomic<int32_t> mostWorkers_;
    const int64_t start_;
    std::unique_ptr<Worker[]> workers_; // kMostWorkers of them; the first `started_` take part
    std::atomic<int32_t> started_{0};
    std::atomic<bool> wantWorker_{false}; // the hash keeps waiting: the caller's thread starts another
    TConsume consume_;
    const std::function<void()> nearEnd_; // NearEnd, for each chunk's TFeedSplit
    std::atomic<uint64_t> claimed_{0}; // the chunks a thread has taken on to read
    std::atomic<uint64_t> released_{0}; // the chunks fed: their slots are free
    std::atomic<uint64_t> turn_{0}; // the next chunk to feed, with kTaken while it is fed
    std::atomic<uint64_t> near_{0}; // the turn of the chunks up to this one is near: the one before is in its tail
    std::atomic<uint64_t> last_{kNoLast}; // the number of the last chunk read ahead, once known
    std::atomic<int64_t> feedNanoseconds_{0}; // how long a chunk's feeding takes of late
    std::atomic<int64_t> wakeNanoseconds_; // how long a thread woken for its turn takes to run of late
    std::atomic<bool> finished_{false};
    uint64_t feeding_ = 0; // the chunk being fed, for NearEnd (the feeding thread's alone)
    // Written by the thread that fed the last chunk, read after the threads end.
    std::exception_ptr error_;
    bool fedAll_ = false;
    int64_t fedBytes_ = 0;
    // The hash's waits, counted by the thread that feeds.
    int32_t looked_ = 0;
    int32_t waits_ = 0;
    std::mutex mutex_;
};

// What ReadChunks hands over: each read's bytes and how many of them count.
using TChunkFeed = std::function<void(const TBytes& bytes, int32_t count)>;

// The chunk loop of THash::TransformStream over `stream` from its position:
// `feed` gets each read's bytes and count, to the end (limit -1) until the
// first short read, whose bytes are still fed, else until `limit` bytes are
// in (at least one read, also for limit 0; of the last read only the bytes
// up to the limit count). A stream that ends before `limit` bytes, or to the
// end before `expected` bytes (its size taken at the start less the
// position; 0 checks nothing), raises EReadError with SFileChangedError
// before its last bytes are fed.
//
// Given `openAnother`, the stream is a file of our own, whose reads may run
// on other threads and return in bounded time: where this process may use
// more than one processor, its chunks are read on several threads, `slots`
// of them ahead, and `feed` is called on those threads (TReadAhead). Every
// other stream is read and fed on the caller's thread, as is a file on a
// single processor, where a second thread only takes turns with the hash.
void ReadChunks(TStream& stream, int32_t chunk, int64_t limit, int64_t expected, int32_t slots,
                const TReadAhead::TOpener& openAnother, const TChunkFeed& feed);
