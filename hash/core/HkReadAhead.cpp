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
// How long before its turn a sleeping thread is woken: this many times as
// long as a wake-up takes of late, within the bounds below. A wake-up later
// than that leaves the chunk to the thread that fed the one before.
constexpr int64_t kLeadWakeUps = 3;
constexpr std::chrono::nanoseconds kLeastLead = kSpinTime;
constexpr std::chrono::nanoseconds kMostLead = std::chrono::microseconds{500};
// What a wake-up is taken to cost until one is measured.
constexpr std::chrono::nanoseconds kFirstWakeUp = std::chrono::microseconds{50};
// A thread that expects its turn within this time spins for it, as long
// as twice what it expects (for a feed that the machine delays), within
// kMostTurnSpin. One whose turn is further off sleeps: waking it costs the
// feeding thread a call into the system in the middle of its feed (10 to
// 20 microseconds seen on a virtual machine), a few per cent of a hash that
// spends 400 microseconds on a chunk.
constexpr std::chrono::nanoseconds kMostSpunWait = std::chrono::microseconds{400};
constexpr std::chrono::nanoseconds kMostTurnSpin = std::chrono::milliseconds{1};
constexpr int32_t kPausesPerClockLook = 32;
// The hash waits for its next chunk in a quarter of a look's chunks:
// another thread reads (two that alternate keep a hash about as quick as
// one read only just busy, and any read that the system delays stalls it).
// The first pass through the ring, whose memory the readers fault in, is
// not looked at.
constexpr int32_t kChunksPerLook = 16;
constexpr int32_t kWaitsForAnotherWorker = kChunksPerLook / 4;

int64_t NanosecondsOf(TClock::duration duration)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
}

int64_t NanosecondsNow() { return NanosecondsOf(TClock::now().time_since_epoch()); }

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

const TFeedSplit& TFeedSplit::Whole()
{
    static const std::function<void()> nothing = [] {};
    static const TFeedSplit whole{0, nothing};
    return whole;
}

TReadAhead::TReadAhead(TStream& stream, int32_t chunk, int64_t limit, int32_t slots, const TOpener& openAnother)
    : stream_(stream), chunk_(chunk), limit_(limit), slotCount_(static_cast<uint64_t>(std::max(slots, 2))),
      entries_(new Entry[slotCount_]), openAnother_(openAnother), mostWorkers_(MostWorkers()),
      start_(stream.GetPosition()), workers_(new Worker[kMostWorkers]), nearEnd_([this] { NearEnd(); }),
      wakeNanoseconds_(NanosecondsOf(kFirstWakeUp))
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
        const uint64_t awaited = worker.awaits;
        if (awaited != 0) {
            if (TurnIsNear(awaited - 1)) {
                FeedOwnChunk(worker, awaited - 1);
                continue;
            }
        } else {
            const int32_t buffer = FreeBuffer(worker);
            uint64_t number;
            if (buffer >= 0 && Claim(number)) {
                ReadChunk(worker, buffer, number);
                FeedOwnChunk(worker, number);
                continue;
            }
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
        entry.count = worker.stream->Read(bytes.Data(), chunk_);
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

// The thread's own chunk, just read or awaited, is fed here, from this
// processor's cache, if its turn has come or comes within a brief spin;
// else whoever feeds the chunk before it feeds it next. Where its turn is
// further off than kMostSpunWait, the thread waits for it asleep
// (`awaits`), and is woken as the chunk before nears its end. The chunk is
// marked while its reader spins, and both sides look at the other's mark
// after their own store (each sequentially consistent), so that one of them
// takes the chunk.
void TReadAhead::FeedOwnChunk(Worker& worker, uint64_t number)
{
    const auto turnCame = [&] { return (turn_.load() & ~kTaken) >= number || finished_; };
    worker.awaits = 0;
    if (!turnCame()) {
        const uint64_t ahead = number - std::min(number, turn_.load() & ~kTaken);
        const std::chrono::nanoseconds wait{static_cast<int64_t>(ahead) * feedNanoseconds_.load()};
        const bool near = TurnIsNear(number);
        if (!near && wait > kMostSpunWait) {
            worker.awaits = number + 1;
            return;
        }
        Entry& entry = EntryOf(number);
        entry.reserved = true;
        SpinUntil(std::clamp(2 * (near ? Lead() : wait), kSpinTime, kMostTurnSpin), turnCame);
        entry.reserved = false;
    }
    uint64_t expected = number;
    if (turn_.compare_exchange_strong(expected, number | kTaken))
        FeedFrom(number);
}

// Whether chunk `number`'s turn has come, or the chunk before is in the
// tail of its feed.
bool TReadAhead::TurnIsNear(uint64_t number) const
{
    return near_ >= number || (turn_ & ~kTaken) >= number || finished_;
}

// A running average, so that one read or feed that the system delayed
// does not change how the threads wait. The readers' updates may overwrite
// each other: any recent value will do.
void TReadAhead::NoteTime(std::atomic<int64_t>& average, TClock::duration took)
{
    const int64_t nanoseconds = NanosecondsOf(took);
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
        feeding_ = number;
        const auto started = TClock::now();
        bool done;
        try {
            if (entry.error)
                std::rethrow_exception(entry.error);
            done = consume_(*entry.bytes, entry.count, TFeedSplit{TailOf(entry.count), nearEnd_});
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
        WakeSleepers();
        ++number;
        uint64_t expected = number;
        if (!Ready(number) || !turn_.compare_exchange_strong(expected, number | kTaken))
            return;
    }
}

// The bytes of a chunk of `count` that take the hash about a lead's time:
// all of them where the whole feed is shorter.
int32_t TReadAhead::TailOf(int32_t count) const
{
    const int64_t feed = feedNanoseconds_.load(std::memory_order_relaxed);
    const int64_t lead = NanosecondsOf(Lead());
    return feed <= lead ? count : static_cast<int32_t>(int64_t{count} * lead / feed);
}

// Within the feed of chunk feeding_, a lead before its end: the thread
// that holds the next chunk may wake now.
void TReadAhead::NearEnd()
{
    near_ = feeding_ + 1;
    WakeSleepers();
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

// How long before its turn a sleeping thread is woken.
TClock::duration TReadAhead::Lead() const
{
    const std::chrono::nanoseconds wakeUp{wakeNanoseconds_.load(std::memory_order_relaxed)};
    return std::clamp(kLeadWakeUps * wakeUp, kLeastLead, kMostLead);
}

// How many chunks may be in the ring unfed: one for each thread that reads.
uint64_t TReadAhead::Depth() const { return std::min<uint64_t>(slotCount_, static_cast<uint64_t>(started_.load())); }

// Work there is: the end, a chunk to feed, another thread to start, the
// turn of the thread's chunk near, or a chunk to read.
bool TReadAhead::HasWork(const Worker& worker) const
{
    if (finished_ || Ready(turn_))
        return true;
    if (&worker == &workers_[0] && wantWorker_)
        return true;
    const uint64_t awaited = worker.awaits;
    return awaited != 0 ? TurnIsNear(awaited - 1) : MayRead(worker);
}

// A free slot to read into, and a buffer.
bool TReadAhead::MayRead(const Worker& worker) const
{
    const uint64_t next = claimed_;
    return WithinReads(next) && next < released_ + Depth() && worker.bufferAt <= released_;
}

// Spins briefly for work, then sleeps until there is. A sleeper is woken
// for the end, another thread to start, its chunk's turn near or a chunk to
// read: a chunk whose turn comes and whose thread sleeps is fed by the
// thread that fed the chunk before, awake. The flag is set before the last
// look and the other side reads it after its change (both sequentially
// consistent), so one of them sees the other: no wake-up is lost.
void TReadAhead::WaitForWork(Worker& worker)
{
    const auto start = TClock::now();
    const bool quickFeed = feedNanoseconds_.load(std::memory_order_relaxed) <= NanosecondsOf(Lead());
    if ((worker.spins || quickFeed) && SpinUntil(kSpinTime, [&] { return HasWork(worker); }))
        return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        worker.sleeps = true;
        worker.woken.wait(lock, [&] { return HasWork(worker); });
        worker.sleeps = false;
    }
    const int64_t wokenAt = worker.wokenAt.exchange(0);
    if (wokenAt != 0 && !finished_)
        NoteTime(wakeNanoseconds_, std::chrono::nanoseconds{NanosecondsNow() - wokenAt});
    worker.spins = TClock::now() - start < kSpinTime;
}

// `forTurn`: its chunk's turn is near, and the wake-up is timed.
void TReadAhead::Wake(Worker& worker, bool forTurn)
{
    if (!worker.sleeps)
        return;
    // Taking the lock orders this wake-up after the sleeper's last look;
    // while it sleeps, the time is that of this wake-up.
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (forTurn && worker.sleeps)
            worker.wokenAt = NanosecondsNow();
    }
    worker.woken.notify_one();
}

// Wakes the threads asleep whose chunk's turn is near, or that may read.
void TReadAhead::WakeSleepers()
{
    const int32_t started = started_;
    for (int32_t i = 0; i < started; ++i) {
        Worker& worker = workers_[i];
        if (!worker.sleeps)
            continue;
        const uint64_t awaited = worker.awaits;
        if (awaited != 0 ? TurnIsNear(awaited - 1) : MayRead(worker))
            Wake(worker, awaited != 0);
    }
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
    while (!consume_(bytes, stream_.Read(bytes.Data(), chunk_), TFeedSplit::Whole())) {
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
    // Feeds the read of `n` bytes as `split` says; true when it is the last.
    bool Take(const TBytes& bytes, int32_t n, const TFeedSplit& split)
    {
        if (limit_ >= 0 && total_ + n >= limit_) {
            Feed(bytes, static_cast<int32_t>(limit_ - total_), split);
            return true;
        }
        // To the end the first short read is the last; bounded, the stream
        // ended before the limit.
        const bool last = limit_ < 0 ? n != chunk_ : n == 0;
        if (last && (limit_ >= 0 || total_ + n < expected_))
            throw EReadError(SFileChangedError);
        Feed(bytes, n, split);
        total_ += n;
        return last;
    }

private:
    // The head, then nearEnd, then the tail (all of it where the tail is the whole).
    void Feed(const TBytes& bytes, int32_t count, const TFeedSplit& split) const
    {
        const int32_t head = count - std::min(count, split.tail);
        if (head > 0)
            feed_(bytes, head);
        split.nearEnd();
        if (head == 0)
            feed_(bytes, count);
        else if (head < count)
            feed_(TBytes::View(bytes.Data() + head, count - head), count - head);
    }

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
        while (!loop.Take(buffer, stream.Read(buffer.Data(), chunk), TFeedSplit::Whole())) {
        }
        return;
    }
    TReadAhead reader(stream, chunk, limit, slots, openAnother);
    reader.Run([&loop](const TBytes& bytes, int32_t n, const TFeedSplit& split) { return loop.Take(bytes, n, split); });
}
