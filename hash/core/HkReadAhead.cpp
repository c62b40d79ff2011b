#include "hash/core/HkReadAhead.h"

#include "platform/Environment.h"
#include "platform/Exception.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {
using TClock = std::chrono::steady_clock;

// A thread with nothing to do spins at most this long before it sleeps:
// about what a sleep and a wake-up cost on a busy machine, and what a chunk
// from the system's cache takes to read. After a wait that outlasted it, the
// thread's next wait sleeps at once (a slow hash or a slow source), so that
// it does not burn a processor that may share its core with the hash.
constexpr std::chrono::nanoseconds kSpinTime = std::chrono::microseconds{50};
// A hash that feeds a chunk within this many times as long as a chunk takes
// to read is about as quick as the reads: each thread then reads one chunk
// at a time and spins for its turn, so that the chunk is fed from its own
// cache. A slower hash is left to feed the chunks from where they are,
// while the readers fill the ring.
constexpr int64_t kQuickFeedReads = 4;
// How long a reader spins for its chunk's turn at most: the chunks before
// it take that to feed, twice over for a hash the machine delays.
constexpr std::chrono::nanoseconds kMostTurnSpin = std::chrono::microseconds{500};
constexpr int32_t kPausesPerClockLook = 32;
// The hash waits for its next chunk in a quarter of a look's chunks:
// another thread reads (two that alternate keep a hash about as quick as
// one read only just busy, and any read that the system delays stalls it).
// The first pass through the ring, whose memory the readers fault in, is
// not looked at.
constexpr int32_t kChunksPerLook = 16;
constexpr int32_t kWaitsForAnotherWorker = kChunksPerLook / 4;

int32_t MostWorkers() { return std::clamp<int32_t>(UsableProcessorCount(), 1, TReadAhead::kMostWorkers); }

void PauseBriefly()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until ready() or `spinTime` has passed; true if ready.
template <class Ready>
bool SpinUntil(std::chrono::nanoseconds spinTime, Ready ready)
{
    if (ready())
        return true;
    const auto start = TClock::now();
    while (TClock::now() - start < spinTime)
        for (int32_t i = 0; i < kPausesPerClockLook; ++i) {
            PauseBriefly();
            if (ready())
                return true;
        }
    return false;
}
} // namespace

TReadAhead::TReadAhead(TStream& stream, int32_t chunk, int64_t limit, int32_t slots, const TOpener& openAnother)
    : stream_(stream), chunk_(chunk), limit_(limit), slotCount_(static_cast<uint64_t>(std::max(slots, 2))),
      entries_(new Entry[slotCount_]), batch_(std::max<uint64_t>(slotCount_ / 2, 1)), openAnother_(openAnother),
      mostWorkers_(MostWorkers()), start_(stream.GetPosition()), workers_(new Worker[kMostWorkers])
{
    PrepareWorker(workers_[0]);
    workers_[0].stream = &stream_;
    started_ = 1;
}

// Enough buffers for one thread to fill the ring alone; each is made by
// the thread that reads into it, at its first use, and freed by it.
void TReadAhead::PrepareWorker(Worker& worker) const
{
    worker.buffers.reset(new TBytes[slotCount_]);
    worker.held.reset(new uint64_t[slotCount_]());
}

TReadAhead::~TReadAhead() { Stop(); }

TReadAhead::TOpener TReadAhead::OpenerOf(TFileStream& file)
{
    return [&file] { return std::unique_ptr<TStream>(file.OpenAgain()); };
}

void TReadAhead::Run(const TConsume& consume)
{
    consume_ = consume;
    AddWorker();
    Work(workers_[0]);
    Stop();
    if (error_)
        std::rethrow_exception(error_);
    if (!fedAll_)
        ReadOnInCaller();
}

// On the caller's thread only, which alone changes the workers.
void TReadAhead::AddWorker()
{
    const int32_t index = started_;
    if (index >= mostWorkers_)
        return;
    Worker& worker = workers_[index];
    try {
        PrepareWorker(worker);
        worker.owned = openAnother_();
        worker.stream = worker.owned.get();
        // Counted before it runs, so that whoever wakes every thread wakes it too.
        started_ = index + 1;
        worker.thread = std::thread([this, &worker] { Work(worker); });
    } catch (...) {
        started_ = index;
        mostWorkers_ = index; // the threads there are read on their own
    }
}

void TReadAhead::Work(Worker& worker)
{
    const bool caller = &worker == &workers_[0];
    while (!finished_) {
        if (caller && wantWorker_.exchange(false))
            AddWorker();
        if (FeedAtTurn())
            continue;
        const int32_t buffer = FreeBuffer(worker);
        uint64_t number;
        if (buffer >= 0 && Claim(number)) {
            ReadChunk(worker, buffer, number);
            FeedOwnChunk(number);
            continue;
        }
        WaitForWork(worker);
    }
    // Nothing is fed any more: the thread's arrays go back to its own heap.
    if (!caller)
        worker.buffers.reset();
}

// The first of the thread's buffers whose chunk is fed, which where the
// hash is quick is always the one it read into last; -1 for none, and then
// the thread notes how many chunks are to be fed before one is free.
int32_t TReadAhead::FreeBuffer(Worker& worker) const
{
    const uint64_t fed = released_;
    uint64_t oldest = UINT64_MAX;
    for (uint64_t i = 0; i < slotCount_; ++i) {
        if (worker.held[i] <= fed) {
            worker.bufferAt = 0;
            return static_cast<int32_t>(i);
        }
        oldest = std::min(oldest, worker.held[i]);
    }
    worker.bufferAt = oldest;
    return -1;
}

// Whether chunk `next` is to be read: not past the last one read ahead,
// nor wholly past a bounded read's end.
bool TReadAhead::WithinReads(uint64_t next) const
{
    return next <= last_ && (limit_ < 0 || next == 0 || static_cast<int64_t>(next) * chunk_ < limit_);
}

// Takes on the next chunk to read, where its slot is free and it is within the reads.
bool TReadAhead::Claim(uint64_t& number)
{
    uint64_t next = claimed_;
    for (;;) {
        if (!WithinReads(next) || next >= released_ + Depth())
            return false;
        if (claimed_.compare_exchange_weak(next, next + 1)) {
            number = next;
            return true;
        }
    }
}

// The entry's earlier chunk is fed and this one is not yet in: no other
// thread touches the entry or the buffer.
void TReadAhead::ReadChunk(Worker& worker, int32_t buffer, uint64_t number)
{
    TBytes& bytes = worker.buffers[buffer];
    if (bytes.Length() == 0)
        bytes = TBytes(chunk_);
    worker.held[buffer] = number + 1;
    Entry& entry = EntryOf(number);
    entry.bytes = &bytes;
    bool last;
    try {
        worker.stream->Seek(start_ + static_cast<int64_t>(number) * chunk_, TSeekOrigin::soBeginning);
        const auto started = TClock::now();
        entry.count = worker.stream->Read(bytes.Data(), chunk_);
        NoteTime(readNanoseconds_, TClock::now() - started);
        entry.error = nullptr;
        last = entry.count != chunk_ || (limit_ >= 0 && static_cast<int64_t>(number + 1) * chunk_ >= limit_);
    } catch (...) {
        entry.count = 0;
        entry.error = std::current_exception();
        last = true;
    }
    // Before the chunk is in: whoever sees it sees that it is the last.
    if (last) {
        uint64_t known = last_;
        while (number < known && !last_.compare_exchange_weak(known, number)) {
        }
    }
    entry.holds = number + 1;
}

// The chunk just read is fed here, from this processor's cache, if its turn
// has come or comes within a brief spin; else whoever feeds the chunk
// before it feeds it next. The chunk is marked while its reader spins, and
// both sides look at the other's mark after their own store (each
// sequentially consistent), so that one of them takes the chunk.
void TReadAhead::FeedOwnChunk(uint64_t number)
{
    const auto turnCame = [&] { return (turn_.load() & ~kTaken) >= number || finished_; };
    if (QuickFeed() && !turnCame()) {
        const uint64_t ahead = number - std::min(number, turn_.load() & ~kTaken);
        const std::chrono::nanoseconds spin{2 * static_cast<int64_t>(ahead) * feedNanoseconds_.load()};
        Entry& entry = EntryOf(number);
        entry.reserved = true;
        SpinUntil(std::clamp(spin, kSpinTime, kMostTurnSpin), turnCame);
        entry.reserved = false;
    }
    uint64_t expected = number;
    if (turn_.compare_exchange_strong(expected, number | kTaken))
        FeedFrom(number);
}

// A running average, so that one read or feed that the system delayed
// does not change how the threads wait. The readers' updates may overwrite
// each other: any recent value will do.
void TReadAhead::NoteTime(std::atomic<int64_t>& average, TClock::duration took)
{
    const int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
    average.store((3 * average.load(std::memory_order_relaxed) + nanoseconds) / 4, std::memory_order_relaxed);
}

// Feeds the chunk whose turn it is, where it is in and its reader does not
// spin for it.
bool TReadAhead::FeedAtTurn()
{
    uint64_t number = turn_;
    if (!Ready(number) || !turn_.compare_exchange_strong(number, number | kTaken))
        return false;
    FeedFrom(number);
    return true;
}

// Whether chunk `number`, the turn as it was read, is in and nobody takes it.
bool TReadAhead::Ready(uint64_t number) const
{
    if ((number & kTaken) != 0 || number > last_)
        return false;
    const Entry& entry = EntryOf(number);
    return entry.holds == number + 1 && !entry.reserved;
}

// Holding the turn of chunk `number`, feeds it, and the chunks after it
// that are in and not spun for.
void TReadAhead::FeedFrom(uint64_t number)
{
    for (;;) {
        Entry& entry = EntryOf(number);
        const auto started = TClock::now();
        bool done;
        try {
            if (entry.error)
                std::rethrow_exception(entry.error);
            done = consume_(*entry.bytes, entry.count);
            fedBytes_ += entry.count;
        } catch (...) {
            error_ = std::current_exception();
            Finish(true);
            return;
        }
        NoteTime(feedNanoseconds_, TClock::now() - started);
        if (done || number >= last_) {
            Finish(done);
            return;
        }
        released_ = number + 1;
        CountWait(number + 1);
        turn_ = number + 1;
        WakeAsleepOnTheRing();
        ++number;
        uint64_t expected = number;
        if (!Ready(number) || !turn_.compare_exchange_strong(expected, number | kTaken))
            return;
    }
}

// Whether the hash, done with a chunk, finds the next one in; where it keeps
// waiting, the caller's thread starts another reader.
void TReadAhead::CountWait(uint64_t next)
{
    if (next < slotCount_ || started_ >= mostWorkers_)
        return;
    if (EntryOf(next).holds != next + 1)
        ++waits_;
    if (++looked_ < kChunksPerLook)
        return;
    if (waits_ >= kWaitsForAnotherWorker) {
        wantWorker_ = true;
        Wake(workers_[0]);
    }
    looked_ = 0;
    waits_ = 0;
}

// No more is fed: `fedAll` unless a bounded read met a short chunk, after
// which the caller's thread reads on.
void TReadAhead::Finish(bool fedAll)
{
    fedAll_ = fedAll;
    finished_ = true;
    WakeAll();
}

bool TReadAhead::QuickFeed() const
{
    return feedNanoseconds_.load(std::memory_order_relaxed) <=
           kQuickFeedReads * readNanoseconds_.load(std::memory_order_relaxed);
}

// How many chunks may be in the ring unfed: where the hash is quick, one
// for each thread that reads; else the ring.
uint64_t TReadAhead::Depth() const
{
    return QuickFeed() ? std::min<uint64_t>(slotCount_, static_cast<uint64_t>(started_.load())) : slotCount_;
}

// Work there is: the end, a chunk to feed, another thread to start, or a
// chunk to read.
bool TReadAhead::HasWork(const Worker& worker, bool asleep) const
{
    if (finished_ || Ready(turn_))
        return true;
    if (&worker == &workers_[0] && wantWorker_)
        return true;
    return MayRead(worker, asleep);
}

// A free slot to read into (a batch of them for a thread that sleeps, so
// that the feeding thread wakes it once for several), and a buffer.
bool TReadAhead::MayRead(const Worker& worker, bool asleep) const
{
    const uint64_t next = claimed_;
    if (!WithinReads(next))
        return false;
    // Where the hash is quick, each thread waits for the one slot it reads into next.
    const uint64_t depth = Depth();
    const uint64_t freeSlots = asleep && depth == slotCount_ ? batch_ : 1;
    return next + freeSlots <= released_ + depth && worker.bufferAt <= released_;
}

// Spins briefly for work, then sleeps until there is. A sleeper is woken
// only for the end, another thread to start or a chunk to read: a chunk
// whose turn comes is fed by the thread that brings it in or by the one that
// fed the chunk before, both awake. The flag is set before the last look
// and the other side reads it after its change (both sequentially
// consistent), so one of them sees the other: no wake-up is lost.
void TReadAhead::WaitForWork(Worker& worker)
{
    const auto start = TClock::now();
    if ((worker.spins || QuickFeed()) && SpinUntil(kSpinTime, [&] { return HasWork(worker, false); }))
        return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        worker.sleeps = true;
        worker.woken.wait(lock, [&] { return HasWork(worker, true); });
        worker.sleeps = false;
    }
    worker.spins = TClock::now() - start < kSpinTime;
}

void TReadAhead::Wake(Worker& worker)
{
    if (!worker.sleeps)
        return;
    // Taking the lock orders this wake-up after the sleeper's last look.
    {
        const std::lock_guard<std::mutex> lock(mutex_);
    }
    worker.woken.notify_one();
}

void TReadAhead::WakeAsleepOnTheRing()
{
    const int32_t started = started_;
    for (int32_t i = 0; i < started; ++i)
        if (workers_[i].sleeps && MayRead(workers_[i], true))
            Wake(workers_[i]);
}

void TReadAhead::WakeAll()
{
    const int32_t started = started_;
    for (int32_t i = 0; i < started; ++i)
        Wake(workers_[i]);
}

void TReadAhead::Stop()
{
    finished_ = true;
    WakeAll();
    for (int32_t i = 1; i < kMostWorkers; ++i)
        if (workers_[i].thread.joinable())
            workers_[i].thread.join();
}

// The threads are gone: any of the caller's buffers is free.
void TReadAhead::ReadOnInCaller()
{
    stream_.Seek(start_ + fedBytes_, TSeekOrigin::soBeginning);
    TBytes& bytes = workers_[0].buffers[0];
    if (bytes.Length() == 0)
        bytes = TBytes(chunk_);
    while (!consume_(bytes, stream_.Read(bytes.Data(), chunk_))) {
    }
}

namespace {
// The plain loop's decisions, one read at a time: what of a read counts,
// and whether it is the last.
class TChunkLoop {
public:
    TChunkLoop(int32_t chunk, int64_t limit, int64_t expected, const TChunkFeed& feed)
        : chunk_(chunk), limit_(limit), expected_(expected), feed_(feed)
    {
    }
    // Feeds the read of `n` bytes; true when it is the last.
    bool Take(const TBytes& bytes, int32_t n)
    {
        if (limit_ >= 0 && total_ + n >= limit_) {
            feed_(bytes, static_cast<int32_t>(limit_ - total_));
            return true;
        }
        // To the end the first short read is the last; bounded, the stream
        // ended before the limit.
        const bool last = limit_ < 0 ? n != chunk_ : n == 0;
        if (last && (limit_ >= 0 || total_ + n < expected_))
            throw EReadError(SFileChangedError);
        feed_(bytes, n);
        total_ += n;
        return last;
    }

private:
    const int32_t chunk_;
    const int64_t limit_;
    const int64_t expected_;
    const TChunkFeed& feed_;
    int64_t total_ = 0;
};
} // namespace

void ReadChunks(TStream& stream, int32_t chunk, int64_t limit, int64_t expected, int32_t slots,
                const TReadAhead::TOpener& openAnother, const TChunkFeed& feed)
{
    TChunkLoop loop(chunk, limit, expected, feed);
    if (!openAnother || slots < 2 || UsableProcessorCount() <= 1) {
        TBytes buffer(chunk);
        while (!loop.Take(buffer, stream.Read(buffer.Data(), chunk))) {
        }
        return;
    }
    TReadAhead reader(stream, chunk, limit, slots, openAnother);
    reader.Run([&loop](const TBytes& bytes, int32_t n) { return loop.Take(bytes, n); });
}
