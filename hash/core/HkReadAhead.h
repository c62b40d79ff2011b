// Reads a file chunk by chunk on other threads while the caller feeds the
// chunks read before to a hash, so that reading and hashing overlap; and
// the loop that decides whether to (ReadChunks).
//
// With one reader, the reads are exactly those of the plain loop of
// THash::TransformStream: the same sizes in the same order, ending at the
// same read (after the first short read, or once `limit` bytes are in or a
// read returns nothing). A read that raises ends the reading; its exception
// reaches the caller when the caller asks for that chunk, after every chunk
// before it, and nothing of it is handed out. The threads end before the
// object does.
//
// A file can have several readers, each through a stream of its own over
// the same file, since one thread's copy from the system's cache is slower
// than a fast hash takes the bytes. They read each chunk at its place from
// where the stream stood at the start, each taking on the next chunk that
// nobody has; a caller that keeps waiting for its chunks gets another
// reader. The caller still gets the chunks of the plain loop in its order;
// a chunk that comes back short is the last one read ahead, and should the
// caller ask for more (a bounded read that met the end early), the reads go
// on in the caller's thread from where that chunk ended, as the plain loop's
// would. The position of the caller's stream is then left undefined: the
// caller owns the file and closes it.
//
// Readers pay where reading is work, a copy from the system's cache that
// another processor can share. A source that a second reader does not make
// faster, while the caller keeps waiting for it (a disk or a stick that
// streams at its own pace, which the system reads ahead of the loop
// anyway), gets nothing from them but the cost of moving every chunk to the
// caller's processor and of waking it: the readers are then given up (as
// TReaderGauge tells), and once the chunks read ahead are handed out the
// caller reads on in its own thread, as the plain loop does.
//
// The arrays form a small ring that is reused, so that the bytes a reader
// copies in are still in the cache when the hash reads them. A side that
// waits spins only as long as the other side's step takes, where that is
// briefer than a sleep and a wake-up: a chunk from the system's cache takes
// microseconds. Past that it sleeps until woken, so that a caller waiting on
// a slow disk costs no processor time.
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
#include <optional>
#include <thread>
#include <vector>

// How the caller of a TReadAhead fares, looked at kChunksPerLook chunks at a
// time: whether another reader would help, and whether the second reader
// did. A caller that waited for half of a look's chunks gets another
// reader. The second is judged on the looks after the one in which it
// started (the new thread's start and the chunks the first reader had
// read ahead fall into that one): it helps where the caller stops waiting,
// or gets its chunks a quarter sooner, or where the two readers' reads take
// less than half as long again as one reader's did (each brings a chunk in
// at half the pace of its reads; a copy from the system's cache takes as
// long beside another, while a read from a source that keeps its own pace
// waits for the other reader's too). The caller's look alone cannot tell:
// a hash only a little faster than one reader gets its chunks no more than
// a little sooner from any number of them. Where two looks in a row show no
// help, the readers are to be given up; one look that a busy machine
// delayed gives them another.
//
// Kept apart from the threads and the clock, so that its rule can be
// followed chunk by chunk.
class TReaderGauge {
public:
    using TClock = std::chrono::steady_clock;
    enum class TVerdict { None, AddReader, GiveUp };

    static constexpr int32_t kChunksPerLook = 16;

    // One chunk handed out: when the caller asked for it, for how many
    // chunks it had to wait (0 for none; a caller that slept waited for a
    // batch), how long the chunk's read took, and how many readers read and
    // may read.
    TVerdict Count(TClock::time_point asked, int32_t waits, TClock::duration readTook, size_t readers,
                   size_t mostReaders);
    // Whether the second reader is on trial (its looks still count where no
    // reader may be added).
    bool Judging() const { return oneReader_.has_value(); }

private:
    struct TLook {
        TClock::duration took{};
        TClock::duration readTook{}; // the reads of its chunks, added up
    };
    static bool Helps(const TLook& withTwo, const TLook& withOne);

    int32_t looked_ = 0; // chunks the caller asked for since it last looked
    int32_t waits_ = 0; // how many of them it had to wait for
    TClock::time_point lookStarted_; // when the caller asked for the first of them
    TClock::duration readTook_{};
    std::optional<TLook> oneReader_; // while the second reader is judged: the look that brought it
    bool started_ = false; // the second reader's first look is behind
    int32_t looksInVain_ = 0; // its looks since that one that showed no help
};

class TReadAhead {
public:
    // Opens another stream over the same file with a position of its own, or raises.
    using TOpener = std::function<std::unique_ptr<TStream>()>;

    // Opens `file` again (TFileStream::OpenAgain) for each further reader.
    static TOpener OpenerOf(TFileStream& file);

    // limit -1: read until a read returns fewer than `chunk` bytes. `slots`
    // arrays of `chunk` bytes (at least 2) hold the chunks read ahead.
    // `openAnother`, if given, makes the streams of further readers (and the
    // reads go to places); where it raises, or the process may use few
    // processors, fewer readers read.
    TReadAhead(TStream& stream, int32_t chunk, int64_t limit, int32_t slots, const TOpener& openAnother = {});
    ~TReadAhead();
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // The next read's bytes: the array holding them (valid until the next
    // call) and their number, as TStream::Read would have returned it.
    // Raises what that read raised.
    const TBytes& Next(int32_t& count);

    // For a caller that stops before the reads end (its hash raised): ends
    // the reading, and with one reader moves the stream back over what was
    // read ahead and never handed out, so that its position is that of the
    // plain loop.
    void GiveBack();

    // How many threads read by now (for tests).
    int32_t Readers() const { return static_cast<int32_t>(readers_.size()); }
    // Whether the caller reads on in its own thread by now (for tests).
    bool ReadsInCaller() const { return readsInCaller_; }

private:
    static constexpr uint64_t kNoLast = UINT64_MAX;

    struct Slot {
        TBytes bytes;
        int32_t count = 0;
        std::exception_ptr error;
        std::chrono::steady_clock::duration readTook{}; // how long the read of the chunk it holds took
        std::atomic<uint64_t> holds{0}; // the number + 1 of the chunk it holds, 0 for none
    };
    // One side that may sleep: the caller, or a reader.
    struct Sleeper {
        std::atomic<bool> sleeps{false};
        std::condition_variable woken;
    };
    struct Reader {
        TStream* stream = nullptr;
        std::unique_ptr<TStream> owned;
        std::atomic<uint64_t> wakeAt{0}; // a sleeping reader goes on once this many chunks are released
        Sleeper sleeper;
        std::thread thread;
    };

    void Start(std::unique_ptr<Reader> reader);
    void AddReader();
    bool CountWaits(uint64_t number, int32_t chunks); // true: the readers are to be given up
    void ReadOnInCaller();
    const TBytes& ReadInCaller(int32_t& count);
    const TBytes& HandOut(uint64_t number, int32_t& count);
    void ReadAll(Reader& reader);
    bool ReadChunk(Reader& reader, uint64_t number, int64_t& total); // true: it is the last chunk
    void MarkLast(uint64_t number);
    void Stop();
    bool ReaderMayGo(uint64_t number, uint64_t free) const; // `free` slots from `number` are free, or stop
    bool CallerMayGo(uint64_t filled) const; // `filled` chunks from the next are in, or the last is
    void WakeReaders();
    struct Waited {
        std::chrono::steady_clock::duration took{};
        bool slept = false;
    };
    template <class Ready>
    Waited Wait(Sleeper& sleeper, std::chrono::nanoseconds spinTime, uint64_t batch, Ready ready);
    std::chrono::nanoseconds CallerSpinTime() const;
    void NoteReadTime(std::chrono::steady_clock::duration took);
    void Wake(Sleeper& sleeper);
    Slot& SlotAt(uint64_t number) { return slots_[number % slotCount_]; }
    const Slot& SlotAt(uint64_t number) const { return slots_[number % slotCount_]; }

    TStream& stream_;
    const int32_t chunk_;
    const int64_t limit_;
    const uint64_t slotCount_;
    std::unique_ptr<Slot[]> slots_;
    const uint64_t batch_; // how many slots a sleeping reader waits for
    std::atomic<uint64_t> callerBatch_{1}; // how many chunks the sleeping caller waits for
    // Given a way to open the file again, the readers read each chunk at
    // its place from the stream's position at the start.
    const bool positional_;
    const TOpener openAnother_;
    size_t mostReaders_;
    int64_t start_ = 0;
    std::vector<std::unique_ptr<Reader>> readers_; // the caller's, as is what follows
    TReaderGauge gauge_;
    std::atomic<uint64_t> claimed_{0}; // the chunks a reader has taken on
    // The reader of chunk `number` fills its slot once the caller has
    // released the chunk `number - slots` that the slot held before; the
    // caller holds the chunks from `released_` to `handedOut_`.
    std::atomic<uint64_t> handedOut_{0}; // chunks handed to the caller
    std::atomic<uint64_t> released_{0}; // chunks the caller is done with
    std::atomic<uint64_t> last_{kNoLast}; // the number of the last chunk read ahead, once known
    std::atomic<int64_t> readNanoseconds_; // how long a read takes of late, averaged over the readers
    int64_t handedBytes_ = 0; // the bytes handed out, for reads in the caller's thread
    bool readsInCaller_ = false; // the readers are gone and the caller reads on
    bool seekedForCaller_ = false; // the caller's stream stands where the chunks handed out end
    const TBytes none_;
    std::atomic<bool> stopping_{false};
    Sleeper caller_;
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
// more than one processor, its chunks are read ahead in `slots` arrays
// (TReadAhead). Every other stream is read on the caller's thread, as is a
// file on a single processor, where a second thread only takes turns with
// the hash.
void ReadChunks(TStream& stream, int32_t chunk, int64_t limit, int64_t expected, int32_t slots,
                const TReadAhead::TOpener& openAnother, const TChunkFeed& feed);
