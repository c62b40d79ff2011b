#include "hash/core/HkReadAhead.h"

#include "platform/Environment.h"
#include "platform/Exception.h"

#include <algorithm>
#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {
// A waiting side spins at most this long: about what a sleep and a wake-up
// cost on a busy machine, and what a chunk from the system's cache takes to
// read or to hash. The caller spins for as long as a chunk takes to read,
// where that is no longer than this: the chunk it waits for is then about to
// come. A slower source (a disk, a stick, a share) it waits for asleep at
// once, as a reader waits for a slow hash after a wait that outlasted the
// spin: a spin there would only burn the processor, or take it from the
// other side when the two share a core.
constexpr std::chrono::nanoseconds kSpinTime = std::chrono::microseconds{50};
constexpr int32_t kPausesPerClockLook = 32;
// One thread's copy from the system's cache is slower than the fastest
// hashes; three keep up with them. Each needs a processor of its own, as
// the caller does. A caller that keeps waiting for its chunks gets another
// reader; one that waits rarely (a slower hash) keeps one: more threads
// would only cost it wake-ups.
constexpr size_t kMostReaders = 3;
constexpr int32_t kWaitsForAnotherReader = TReaderGauge::kChunksPerLook / 2;
// A second reader that does not bring the caller's chunks in at least a
// quarter sooner (in 3/4 of the time) is no help.
constexpr int32_t kSpeedUpParts = 4;
// Looks in a row that show no help before the readers are given up.
constexpr int32_t kLooksInVain = 2;

size_t MostReaders()
{
    const int32_t processors = UsableProcessorCount();
    return processors <= 1 ? 1 : std::min<size_t>(kMostReaders, static_cast<size_t>(processors) - 1);
}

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
      slots_(new Slot[slotCount_]), batch_(std::max<uint64_t>(slotCount_ / 2, 1)), positional_(bool(openAnother)),
      openAnother_(openAnother), mostReaders_(positional_ ? MostReaders() : 1), readNanoseconds_(kSpinTime.count())
{
    if (positional_)
        start_ = stream.GetPosition();
    // Made by the thread that frees them: memory a reader takes comes from
    // its own heap, which the caller's free then gives back to the system
    // page by page, at the end of every file.
    for (uint64_t i = 0; i < slotCount_; ++i)
        slots_[i].bytes = TBytes(chunk_);
    auto first = std::make_unique<Reader>();
    first->stream = &stream;
    Start(std::move(first));
}

TReadAhead::~TReadAhead() { Stop(); }

TReadAhead::TOpener TReadAhead::OpenerOf(TFileStream& file)
{
    return [&file] { return std::unique_ptr<TStream>(file.OpenAgain()); };
}

void TReadAhead::Start(std::unique_ptr<Reader> reader)
{
    Reader& started = *reader;
    readers_.push_back(std::move(reader));
    try {
        started.thread = std::thread([this, &started] { ReadAll(started); });
    } catch (...) {
        readers_.pop_back();
        throw;
    }
}

void TReadAhead::AddReader()
{
    auto reader = std::make_unique<Reader>();
    try {
        reader->owned = openAnother_();
        reader->stream = reader->owned.get();
        Start(std::move(reader));
    } catch (...) {
        mostReaders_ = readers_.size(); // the readers there are read on their own
    }
}

bool TReaderGauge::Helps(const TLook& withTwo, const TLook& withOne)
{
    const bool sooner = withTwo.took * kSpeedUpParts < withOne.took * (kSpeedUpParts - 1);
    const bool readsSooner = withTwo.readTook * kSpeedUpParts < withOne.readTook * 2 * (kSpeedUpParts - 1);
    return sooner || readsSooner;
}

TReaderGauge::TVerdict TReaderGauge::Count(TClock::time_point asked, int32_t waits, TClock::duration readTook,
                                           size_t readers, size_t mostReaders)
{
    if (looked_ == 0) {
        lookStarted_ = asked;
        readTook_ = {};
    }
    waits_ += waits;
    readTook_ += readTook;
    if (++looked_ < kChunksPerLook)
        return TVerdict::None;
    const TLook look{asked - lookStarted_, readTook_};
    const bool waited = waits_ >= kWaitsForAnotherReader;
    looked_ = 0;
    waits_ = 0;
    if (oneReader_ && readers < 2)
        oneReader_.reset(); // the second reader never came
    if (oneReader_) {
        if (!started_) {
            started_ = true;
            return TVerdict::None;
        }
        if (waited && !Helps(look, *oneReader_))
            return ++looksInVain_ < kLooksInVain ? TVerdict::None : TVerdict::GiveUp;
        oneReader_.reset();
    }
    if (!waited || readers >= mostReaders)
        return TVerdict::None;
    if (readers == 1) {
        oneReader_ = look;
        started_ = false;
        looksInVain_ = 0;
    }
    return TVerdict::AddReader;
}

// The caller's waits go to the gauge, with the read time of chunk
// `number`, which is in unless the reads ended before it.
bool TReadAhead::CountWaits(uint64_t number, int32_t chunks)
{
    const std::chrono::steady_clock::duration readTook =
        number <= last_ ? SlotAt(number).readTook : std::chrono::steady_clock::duration{};
    switch (gauge_.Count(std::chrono::steady_clock::now(), chunks, readTook, readers_.size(), mostReaders_)) {
    case TReaderGauge::TVerdict::AddReader:
        AddReader();
        return false;
    case TReaderGauge::TVerdict::GiveUp:
        return true;
    case TReaderGauge::TVerdict::None:
        break;
    }
    return false;
}

// Ends the readers; what they read before they stopped is still handed out.
void TReadAhead::ReadOnInCaller()
{
    Stop();
    readsInCaller_ = true;
}

// Hands out chunk `number`, which is in its slot, or raises what its read raised.
const TBytes& TReadAhead::HandOut(uint64_t number, int32_t& count)
{
    Slot& slot = SlotAt(number);
    handedOut_ = number + 1;
    if (slot.error)
        std::rethrow_exception(slot.error);
    count = slot.count;
    handedBytes_ += count;
    return slot.bytes;
}

// The chunks in the ring that follow the last one handed out go first, in
// order; then the caller reads from where they end, as the plain loop would.
const TBytes& TReadAhead::ReadInCaller(int32_t& count)
{
    if (!seekedForCaller_) {
        const uint64_t number = handedOut_.load(std::memory_order_relaxed);
        if (number <= last_ && SlotAt(number).holds == number + 1)
            return HandOut(number, count);
        seekedForCaller_ = true;
        // Reading at places, the caller's stream stands anywhere; reading on
        // from it, it stands where the reader's last read ended.
        if (positional_)
            stream_.Seek(start_ + handedBytes_, TSeekOrigin::soBeginning);
    }
    // The readers are gone: any slot is the caller's.
    Slot& slot = SlotAt(0);
    count = stream_.Read(slot.bytes.Data(), chunk_);
    handedBytes_ += count;
    return slot.bytes;
}

void TReadAhead::Stop()
{
    stopping_ = true;
    for (auto& reader : readers_)
        Wake(reader->sleeper);
    for (auto& reader : readers_)
        if (reader->thread.joinable())
            reader->thread.join();
}

// Waits until ready(1): a slot free or a chunk in (or the end), spinning
// for up to `spinTime`, then asleep. A side that goes to sleep waits for
// ready(batch) instead, so that the other side wakes it once for several
// slots. The flag is set before the last look and the other side reads it
// after its change (both sequentially consistent), so one of them sees the
// other: no wake-up is lost.
template <class Ready>
TReadAhead::Waited TReadAhead::Wait(Sleeper& sleeper, std::chrono::nanoseconds spinTime, uint64_t batch, Ready ready)
{
    if (ready(1))
        return {};
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < spinTime) {
        for (int32_t i = 0; i < kPausesPerClockLook; ++i) {
            PauseBriefly();
            if (ready(1))
                return {std::chrono::steady_clock::now() - start, false};
        }
    }
    std::unique_lock<std::mutex> lock(mutex_);
    sleeper.sleeps = true;
    sleeper.woken.wait(lock, [&] { return ready(batch); });
    sleeper.sleeps = false;
    return {std::chrono::steady_clock::now() - start, true};
}

std::chrono::nanoseconds TReadAhead::CallerSpinTime() const
{
    const std::chrono::nanoseconds reading{readNanoseconds_.load(std::memory_order_relaxed)};
    return reading <= kSpinTime ? reading : std::chrono::nanoseconds{0};
}

void TReadAhead::Wake(Sleeper& sleeper)
{
    if (!sleeper.sleeps)
        return;
    // Taking the lock orders this wake-up after the sleeper's last look.
    {
        const std::lock_guard<std::mutex> lock(mutex_);
    }
    sleeper.woken.notify_one();
}

void TReadAhead::WakeReaders()
{
    for (auto& reader : readers_)
        if (reader->sleeper.sleeps && released_ >= reader->wakeAt)
            Wake(reader->sleeper);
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

void TReadAhead::ReadAll(Reader& reader)
{
    int64_t total = 0;
    auto spinTime = kSpinTime;
    for (;;) {
        const uint64_t number = claimed_++;
        // Reading at places, a bounded read's last chunk is known before it is read.
        if (positional_ && limit_ >= 0 && number > 0 && static_cast<int64_t>(number) * chunk_ >= limit_)
            return;
        reader.wakeAt = number + batch_ > slotCount_ ? number + batch_ - slotCount_ : 0;
        const auto waited =
            Wait(reader.sleeper, spinTime, batch_, [this, number](uint64_t free) { return ReaderMayGo(number, free); });
        // A reader far ahead of a slow hash would spin in vain at every wait,
        // on a processor that may share its core with the hash's: once a wait
        // outlasts the spin, the next one sleeps at once, and the other way round.
        spinTime = waited.took < kSpinTime ? kSpinTime : std::chrono::nanoseconds{0};
        if (stopping_ || number > last_)
            return;
        if (ReadChunk(reader, number, total))
            return;
    }
}

// A running average, so that one read that the system delayed does not put
// the caller to sleep for the fast ones. The readers' updates may overwrite
// each other: any recent value will do.
void TReadAhead::NoteReadTime(std::chrono::steady_clock::duration took)
{
    const int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(took).count();
    const int64_t average = readNanoseconds_.load(std::memory_order_relaxed);
    readNanoseconds_.store((3 * average + nanoseconds) / 4, std::memory_order_relaxed);
}

// The slot's earlier chunk is released and this one not handed out: the
// caller does not touch the slot.
bool TReadAhead::ReadChunk(Reader& reader, uint64_t number, int64_t& total)
{
    Slot& slot = SlotAt(number);
    bool last;
    try {
        const auto started = std::chrono::steady_clock::now();
        if (positional_)
            reader.stream->Seek(start_ + static_cast<int64_t>(number) * chunk_, TSeekOrigin::soBeginning);
        slot.count = reader.stream->Read(slot.bytes.Data(), chunk_);
        slot.readTook = std::chrono::steady_clock::now() - started;
        NoteReadTime(slot.readTook);
        slot.error = nullptr;
        if (positional_)
            last = slot.count != chunk_ || (limit_ >= 0 && static_cast<int64_t>(number + 1) * chunk_ >= limit_);
        else
            last = limit_ < 0 ? slot.count != chunk_ : total + slot.count >= limit_ || slot.count == 0;
        total += slot.count;
    } catch (...) {
        slot.count = 0;
        slot.readTook = {};
        slot.error = std::current_exception();
        last = true;
    }
    // Before the chunk is in: whoever sees it sees that it is the last.
    if (last)
        MarkLast(number);
    slot.holds = number + 1;
    if (caller_.sleeps && CallerMayGo(callerBatch_))
        Wake(caller_);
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
        // Only a wait while every reader reads shows that reading is too
        // slow: not a reader that sleeps, which was ahead and is late waking
        // up, nor the first pass through the ring, whose memory the readers
        // bring in. A caller that slept waited for a batch of chunks.
        const bool readersRead = std::none_of(readers_.begin(), readers_.end(),
                                              [](const auto& reader) { return reader->sleeper.sleeps.load(); });
        // A caller that sleeps at once waits on a slow source: it lets the
        // readers fill what of the ring it can wait for before it wakes,
        // since it hashes that before the next chunk comes, and so wakes
        // less often. (A reader asleep on a full ring waits for batch_ free
        // slots: waiting for more than the rest, the caller would wait for
        // chunks that no reader reads until it wakes.)
        const std::chrono::nanoseconds spinTime = CallerSpinTime();
        callerBatch_ = spinTime.count() == 0 ? slotCount_ - batch_ : batch_;
        const Waited waited =
            Wait(caller_, spinTime, callerBatch_, [this](uint64_t filled) { return CallerMayGo(filled); });
        bool giveUp = false;
        if ((readers_.size() < mostReaders_ || gauge_.Judging()) && number >= slotCount_) {
            const bool slow = readersRead && waited.took.count() > 0;
            giveUp = CountWaits(number, !slow ? 0 : waited.slept ? static_cast<int32_t>(callerBatch_.load()) : 1);
        }
        if (giveUp) {
            ReadOnInCaller();
        } else if (number <= last_) {
            return HandOut(number, count);
        } else if (!positional_) {
            // Asked beyond the last chunk read ahead. Reading on from the
            // stream's position, the reader made the plain loop's reads to
            // its end: nothing more to hand out.
            count = 0;
            return none_;
        } else {
            // Reading at places stops at a short chunk, where the plain loop
            // would read on from where it ended.
            ReadOnInCaller();
        }
    }
    return ReadInCaller(count);
}

void TReadAhead::GiveBack()
{
    Stop();
    if (positional_)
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

namespace {
// The loop over `read`, which makes the next read as TStream::Read does.
template <class Read>
void FeedEachRead(int32_t chunk, int64_t limit, int64_t expected, const TChunkFeed& feed, Read read)
{
    int64_t total = 0;
    for (;;) {
        int32_t n;
        const TBytes& bytes = read(n);
        if (limit >= 0 && total + n >= limit) {
            feed(bytes, static_cast<int32_t>(limit - total));
            return;
        }
        // To the end the first short read is the last; bounded, the stream
        // ended before the limit.
        const bool last = limit < 0 ? n != chunk : n == 0;
        if (last && (limit >= 0 || total + n < expected))
            throw EReadError(SFileChangedError);
        feed(bytes, n);
        total += n;
        if (last)
            return;
    }
}
} // namespace

void ReadChunks(TStream& stream, int32_t chunk, int64_t limit, int64_t expected, int32_t slots,
                const TReadAhead::TOpener& openAnother, const TChunkFeed& feed)
{
    if (!openAnother || slots < 2 || UsableProcessorCount() <= 1) {
        TBytes buffer(chunk);
        FeedEachRead(chunk, limit, expected, feed, [&](int32_t& n) -> const TBytes& {
            n = stream.Read(buffer.Data(), chunk);
            return buffer;
        });
        return;
    }
    TReadAhead reader(stream, chunk, limit, slots, openAnother);
    try {
        FeedEachRead(chunk, limit, expected, feed, [&](int32_t& n) -> const TBytes& { return reader.Next(n); });
    } catch (...) {
        reader.GiveBack();
        throw;
    }
}
