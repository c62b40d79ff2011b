// Reading ahead with one reader and with several: the caller gets the chunks,
// the counts and the errors of the plain loop either way.
#include "hash/core/HkReadAhead.h"
#include "platform/Environment.h"
#include "platform/Exception.h"
#include "support/ExpectRaises.h"
#include "support/Processors.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kChunk = 4096;

// A file's bytes that several streams read, each with its own position; it
// records every read and can fail, or come back short once, at an offset.
struct TFileImage {
    explicit TFileImage(int32_t length) : bytes(TestBytes(length, 3)), size(length) {}
    TBytes bytes;
    // The file's size; it holds the first `size` bytes. The first read at or
    // beyond `resizeAt` first makes the size `resizeTo` (the file shrinks, or
    // grows as far as `bytes` goes).
    std::atomic<int64_t> size;
    int64_t resizeAt = -1;
    int64_t resizeTo = 0;
    int64_t failAt = -1;
    int64_t shortAt = -1;
    int32_t shortCount = 0;
    int32_t readMicroseconds = 50;
    // When set, the file streams in at one chunk per this many microseconds
    // from its making, as a slow disk does: a read returns once its bytes are in.
    int32_t paceMicroseconds = 0;
    const std::chrono::steady_clock::time_point made = std::chrono::steady_clock::now();
    // When set, a chunk is read only once the caller has asked for it, so
    // that the caller always waits while the readers read.
    std::atomic<int64_t>* asked = nullptr;
    int32_t streams = 0;
    std::mutex mutex;
    std::vector<int64_t> readOffsets;
};

class TImageStream final : public TStream {
public:
    explicit TImageStream(TFileImage& image) : image_(image)
    {
        const std::lock_guard<std::mutex> lock(image_.mutex);
        ++image_.streams;
    }
    int32_t Read(void* buffer, int32_t count) override
    {
        // With `asked`, a chunk waits until the caller has asked for it, for
        // at most two milliseconds (a caller that sleeps until several chunks
        // are in asks for none meanwhile). Then the read takes its time,
        // slower than the caller takes the chunks, as a disk is: the caller
        // waits and gets more readers. Spins, since Windows sleeps whole
        // milliseconds or not at all.
        const auto gateEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        if (image_.asked)
            while (*image_.asked <= position_ / kChunk && std::chrono::steady_clock::now() < gateEnd) {
            }
        if (image_.paceMicroseconds > 0)
            std::this_thread::sleep_until(image_.made + std::chrono::microseconds(image_.paceMicroseconds) *
                                                            ((position_ + count) / kChunk));
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(image_.readMicroseconds);
        while (std::chrono::steady_clock::now() < until) {
        }
        const std::lock_guard<std::mutex> lock(image_.mutex);
        image_.readOffsets.push_back(position_);
        if (position_ == image_.failAt)
            throw EReadError("Stream read error");
        if (image_.resizeAt >= 0 && position_ >= image_.resizeAt) {
            image_.size = image_.resizeTo;
            image_.resizeAt = -1;
        }
        int64_t n = std::clamp<int64_t>(image_.size - position_, 0, count);
        if (position_ == image_.shortAt) {
            n = image_.shortCount;
            image_.shortAt = -1;
        }
        std::copy_n(image_.bytes.Data() + position_, n, static_cast<uint8_t*>(buffer));
        position_ += n;
        return static_cast<int32_t>(n);
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        position_ = origin == TSeekOrigin::soBeginning ? offset
                    : origin == TSeekOrigin::soCurrent ? position_ + offset
                                                       : image_.size + offset;
        return position_;
    }
    int64_t GetSize() override { return image_.size; }
    void SetSize(int64_t) override {}

private:
    TFileImage& image_;
    int64_t position_ = 0;
};

struct TOutcome {
    std::vector<int32_t> counts;
    std::vector<uint8_t> bytes;
    std::string error;
    bool operator==(const TOutcome&) const = default;
};

// The caller's loop of THash::TransformStream over the chunks handed out:
// of the last chunk of a bounded read only the bytes up to the bound count.
TOutcome Drain(TReadAhead& reader, int64_t limit, std::atomic<int64_t>* asked = nullptr)
{
    TOutcome outcome;
    try {
        int64_t total = 0;
        for (;;) {
            if (asked)
                ++*asked;
            int32_t n;
            const TBytes& chunk = reader.Next(n);
            outcome.counts.push_back(n);
            const int64_t fed = limit < 0 ? n : std::min<int64_t>(n, limit - total);
            outcome.bytes.insert(outcome.bytes.end(), chunk.Data(), chunk.Data() + fed);
            total += n;
            if (limit < 0 ? n != kChunk : total >= limit || n == 0)
                break;
        }
    } catch (const EReadError& e) {
        outcome.error = e.Message();
    }
    return outcome;
}

struct TCase {
    const char* name;
    int32_t size;
    int64_t start;
    int64_t limit;
    int64_t failAt; // offset of the failing read, -1 for none
    int64_t shortAt; // offset of the read that comes back short once
    int32_t shortCount;
};

// Long enough that a caller that waits gets more readers: the first pass
// through the ring and a look at the next sixteen chunks come first.
const TCase kCases[] = {
    {"to the end", 80 * kChunk + 1234, 0, -1, -1, -1, 0},
    {"to an end on a chunk edge", 64 * kChunk, 0, -1, -1, -1, 0},
    {"bounded from an offset", 80 * kChunk, 7, 60 * kChunk + 5, -1, -1, 0},
    {"bounded, nothing", 80 * kChunk, 0, 0, -1, -1, 0},
    {"a read that fails", 80 * kChunk, 0, -1, 65 * kChunk, -1, 0},
    {"a short read, to the end", 80 * kChunk, 0, -1, -1, 50 * kChunk, 100},
    {"a short read, bounded", 80 * kChunk, 3, 70 * kChunk, -1, 50 * kChunk + 3, 100},
};

TOutcome ReadAll(const TCase& c, bool severalReaders, TFileImage* seen = nullptr)
{
    TFileImage image(c.size);
    image.failAt = c.failAt;
    image.shortAt = c.shortAt;
    image.shortCount = c.shortCount;
    TImageStream stream(image);
    stream.Seek(c.start, TSeekOrigin::soBeginning);
    TReadAhead::TOpener opener;
    if (severalReaders)
        opener = [&image] { return std::make_unique<TImageStream>(image); };
    TReadAhead reader(stream, kChunk, c.limit, 9, opener);
    TOutcome outcome = Drain(reader, c.limit);
    if (seen) {
        const std::lock_guard<std::mutex> lock(image.mutex);
        seen->readOffsets = image.readOffsets;
        seen->streams = image.streams;
    }
    return outcome;
}

TEST(ReadAheadTest, SeveralReadersHandOutWhatOneReaderDoes)
{
    for (const TCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const TOutcome one = ReadAll(c, false);
        const TOutcome several = ReadAll(c, true);
        EXPECT_EQ(several, one);
        // What one reader hands out is the plain loop's (the framework's tests show its reads).
        const TBytes data = TestBytes(c.size, 3);
        const int64_t end = c.limit < 0 ? c.size : c.start + c.limit;
        if (c.failAt < 0 && c.shortAt < 0) {
            EXPECT_EQ(one.bytes, std::vector<uint8_t>(data.Data() + c.start, data.Data() + end));
        }
        if (c.failAt >= 0) {
            EXPECT_EQ(one.error, "Stream read error");
        }
    }
    // How many readers come is up to the pace (see the test below).
}

// A caller that takes its chunks far faster than they are read gets more
// readers, up to one fewer than the processors (three at most). How many come
// depends on the pace, and a machine overloaded with other work can keep the
// caller from waiting: the run is tried up to three times.
TEST(ReadAheadTest, ACallerThatWaitsGetsMoreReaders)
{
    const int32_t processors = UsableProcessorCount();
    int32_t mostReaders = 0;
    for (int32_t attempt = 0; attempt < 3 && mostReaders < std::min(processors, 2); ++attempt) {
        TFileImage image(200 * kChunk);
        image.readMicroseconds = 100;
        std::atomic<int64_t> asked{0};
        image.asked = &asked;
        TImageStream stream(image);
        TReadAhead reader(stream, kChunk, -1, 9, [&image] { return std::make_unique<TImageStream>(image); });
        EXPECT_EQ(reader.Readers(), 1);
        const TOutcome outcome = Drain(reader, -1, &asked);
        EXPECT_EQ(outcome.bytes.size(), 200u * kChunk);
        EXPECT_LE(reader.Readers(), std::clamp(processors - 1, 1, 3));
        mostReaders = std::max(mostReaders, reader.Readers());
    }
    if (processors >= 3) {
        EXPECT_GT(mostReaders, 1);
    }
}

// Several readers read each chunk once at its place, and nothing past a
// bounded read's end.
TEST(ReadAheadTest, SeveralReadersReadEachChunkAtItsPlace)
{
    const TCase c = kCases[2];
    TFileImage seen(0);
    ReadAll(c, true, &seen);
    std::vector<int64_t> offsets = seen.readOffsets;
    std::sort(offsets.begin(), offsets.end());
    std::vector<int64_t> expected;
    for (int64_t i = 0; i * kChunk < c.limit; ++i)
        expected.push_back(c.start + i * kChunk);
    EXPECT_EQ(offsets, expected);
}

TEST(ReadAheadTest, AnOpenerThatFailsLeavesOneReader)
{
    TFileImage image(20 * kChunk + 9);
    TImageStream stream(image);
    TReadAhead reader(stream, kChunk, -1, 9,
                      []() -> std::unique_ptr<TStream> { throw EFOpenError("Cannot open file \"x\". denied"); });
    EXPECT_EQ(reader.Readers(), 1);
    const TOutcome outcome = Drain(reader, -1);
    EXPECT_EQ(outcome.bytes, std::vector<uint8_t>(image.bytes.Data(), image.bytes.Data() + image.bytes.Length()));
}

// A caller that stops early (its hash raised) ends every reader.
TEST(ReadAheadTest, ACallerThatStopsEarlyEndsTheReaders)
{
    TFileImage image(200 * kChunk);
    TImageStream stream(image);
    {
        TReadAhead reader(stream, kChunk, -1, 9, [&image] { return std::make_unique<TImageStream>(image); });
        int32_t n;
        reader.Next(n);
        reader.GiveBack();
    }
    const std::lock_guard<std::mutex> lock(image.mutex);
    EXPECT_LT(image.readOffsets.size(), 200u);
}

// On a source slower than the hash the caller sleeps until several chunks
// are in, and readers that get ahead of it sleep until slots are free:
// neither may wait for what only the other, asleep, would bring.
TEST(ReadAheadTest, ACallerAsleepOnASlowSourceAndReadersAsleepOnAFullRingWakeEachOther)
{
    for (const bool severalReaders : {false, true}) {
        SCOPED_TRACE(severalReaders ? "several readers" : "one reader");
        TFileImage image(300 * kChunk + 3);
        image.readMicroseconds = 0;
        image.paceMicroseconds = 200;
        TImageStream stream(image);
        TReadAhead::TOpener opener;
        if (severalReaders)
            opener = [&image] { return std::make_unique<TImageStream>(image); };
        TReadAhead reader(stream, kChunk, -1, 9, opener);
        const TOutcome outcome = Drain(reader, -1);
        EXPECT_EQ(outcome.bytes.size(), static_cast<size_t>(image.bytes.Length()));
    }
}

// A source that streams at its own pace, shared by every stream over it, is
// no faster with a second reader: the readers are given up, and the caller
// hands out what they read and reads on in its own thread, with the chunks,
// counts and errors of the plain loop. The pace is the device's, slow enough
// (2 ms a chunk) that a busy machine's late wake-ups do not make the second
// reader look faster; should they all the same, the run is tried up to three
// times.
TEST(ReadAheadTest, ReadersThatDoNotSpeedUpTheSourceAreGivenUp)
{
    if (UsableProcessorCount() < 3)
        GTEST_SKIP() << "a second reader needs three usable processors";
    bool givenUp = false;
    for (int32_t attempt = 0; attempt < 3 && !givenUp; ++attempt) {
        for (const TCase& c : kCases) {
            SCOPED_TRACE(c.name);
            TFileImage image(c.size);
            image.readMicroseconds = 0;
            image.paceMicroseconds = 2000;
            image.failAt = c.failAt;
            image.shortAt = c.shortAt;
            image.shortCount = c.shortCount;
            TImageStream stream(image);
            stream.Seek(c.start, TSeekOrigin::soBeginning);
            TReadAhead reader(stream, kChunk, c.limit, 9, [&image] { return std::make_unique<TImageStream>(image); });
            const TOutcome outcome = Drain(reader, c.limit);
            EXPECT_EQ(outcome, ReadAll(c, false));
            if (c.limit < 0 && c.failAt < 0 && c.shortAt < 0)
                givenUp = givenUp || reader.ReadsInCaller();
        }
    }
    EXPECT_TRUE(givenUp);
}

// --- when readers come and go ---

// How the caller fares in a look: it asks for a chunk every `everyMicros`,
// each read takes `readMicros`, and it waits for `waits` chunks of each
// (0 or 1).
struct TLookPace {
    int32_t everyMicros = 0;
    int32_t readMicros = 0;
    int32_t waits = 0;
};

struct TGaugeCase {
    const char* name;
    TLookPace one; // with one reader
    TLookPace several; // with two readers or three
    TLookPace started; // the look in which the second reader starts (none: as `several`)
    TLookPace next; // the look after that (none: as `several`)
    bool givenUp;
    int32_t readers; // how many read in the end
};

// A chunk from the system's cache takes about 10 microseconds to read, as
// long beside another reader; a chunk of a disk that streams at its own
// pace takes twice as long with two readers, which wait for each other's.
const TGaugeCase kGaugeCases[] = {
    // The caller's looks are bounded by the hash: no more than a tenth sooner.
    {"a copy from the cache beside a hash a little faster than one reader", {10, 10, 1}, {9, 11, 1}, {}, {}, false, 3},
    {"a copy from the cache, the second reader slow to start", {10, 10, 1}, {5, 10, 1}, {30, 10, 1}, {}, false, 3},
    {"a copy from the cache, a look that the machine delayed", {10, 10, 1}, {5, 10, 1}, {}, {40, 40, 1}, false, 3},
    {"a disk at its own pace", {650, 650, 1}, {650, 1300, 1}, {}, {}, true, 2},
    // While the second reader starts, the chunks handed out are still the first one's.
    {"a disk at its own pace, the second reader slow to start",
     {650, 650, 1},
     {650, 1300, 1},
     {650, 650, 1},
     {},
     true,
     2},
    {"a caller that stops waiting beside two readers", {10, 10, 1}, {8, 10, 0}, {}, {}, false, 2},
    {"a hash slower than one reader", {20, 10, 0}, {20, 10, 0}, {}, {}, false, 1},
};

// The gauge's rule followed look by look on a clock of the test's own: the
// readers that a source of the cache keeps are the most it may have, and
// only a source that keeps its own pace loses them.
TEST(ReadAheadTest, ReadersAreGivenUpOnlyWhereTheyDoNotMakeTheSourceFaster)
{
    constexpr size_t kMost = 3;
    constexpr int32_t kLooks = 10;
    for (const TGaugeCase& c : kGaugeCases) {
        SCOPED_TRACE(c.name);
        TReaderGauge gauge;
        auto now = TReaderGauge::TClock::time_point{};
        size_t readers = 1;
        int32_t looksWithSeveral = 0;
        bool givenUp = false;
        for (int32_t look = 0; look < kLooks && !givenUp; ++look) {
            TLookPace pace = readers == 1 ? c.one : c.several;
            if (looksWithSeveral == 0 && readers > 1 && c.started.everyMicros > 0)
                pace = c.started;
            if (looksWithSeveral == 1 && c.next.everyMicros > 0)
                pace = c.next;
            if (readers > 1)
                ++looksWithSeveral;
            for (int32_t chunk = 0; chunk < TReaderGauge::kChunksPerLook && !givenUp; ++chunk) {
                now += std::chrono::microseconds(pace.everyMicros);
                switch (gauge.Count(now, pace.waits, std::chrono::microseconds(pace.readMicros), readers, kMost)) {
                case TReaderGauge::TVerdict::AddReader:
                    ++readers;
                    break;
                case TReaderGauge::TVerdict::GiveUp:
                    givenUp = true;
                    break;
                case TReaderGauge::TVerdict::None:
                    break;
                }
            }
        }
        EXPECT_EQ(givenUp, c.givenUp);
        EXPECT_EQ(readers, static_cast<size_t>(c.readers));
    }
}

// --- the loop that reads ahead where it pays ---

struct TLoopCase {
    const char* name;
    int32_t size; // at the start
    int32_t bytes; // as far as it may grow
    int64_t resizeAt; // the first read at or beyond this offset resizes the file, -1 never
    int64_t resizeTo;
    int64_t limit;
    bool changed; // raises "The file changed while it was read"
    int64_t fed; // else: how many bytes are fed
};

// A file that shrinks below the size it had at the start raises on either
// road, to the end and bounded; one that grows is read to its new end (to
// the first short read, as the loop always did), or to the limit.
const TLoopCase kLoopCases[] = {
    {"unchanged", 80 * kChunk + 5, 80 * kChunk + 5, -1, 0, -1, false, 80 * kChunk + 5},
    {"shrinks, to the end", 80 * kChunk + 5, 80 * kChunk + 5, 20 * kChunk, 40 * kChunk + 100, -1, true, 0},
    {"shrinks on a chunk edge", 80 * kChunk + 5, 80 * kChunk + 5, 20 * kChunk, 40 * kChunk, -1, true, 0},
    {"shrinks, bounded", 80 * kChunk, 80 * kChunk, 20 * kChunk, 40 * kChunk + 100, 60 * kChunk, true, 0},
    {"shrinks, behind a bound", 80 * kChunk, 80 * kChunk, 20 * kChunk, 70 * kChunk, 60 * kChunk, false, 60 * kChunk},
    {"grows, to the end", 60 * kChunk + 5, 100 * kChunk + 7, 20 * kChunk, 100 * kChunk + 7, -1, false,
     100 * kChunk + 7},
    {"grows, bounded", 60 * kChunk + 5, 100 * kChunk + 7, 20 * kChunk, 100 * kChunk + 7, 60 * kChunk, false,
     60 * kChunk},
};

TEST(ReadChunksTest, AFileThatShrinksWhileItIsReadRaisesOnEveryRoad)
{
    struct TRoad {
        const char* name;
        bool ownFile; // an opener: read ahead where there is more than one processor
        bool oneProcessor;
    };
    for (const TRoad& road : {TRoad{"a caller's stream", false, false}, TRoad{"read ahead", true, false},
                              TRoad{"a file on one processor", true, true}}) {
        SCOPED_TRACE(road.name);
        std::unique_ptr<ScopedOneProcessor> one;
        if (road.oneProcessor) {
            one = std::make_unique<ScopedOneProcessor>();
            ASSERT_TRUE(one->Narrowed());
        }
        for (const TLoopCase& c : kLoopCases) {
            SCOPED_TRACE(c.name);
            TFileImage image(c.bytes);
            image.size = c.size;
            image.resizeAt = c.resizeAt;
            image.resizeTo = c.resizeTo;
            image.readMicroseconds = 0;
            TImageStream stream(image);
            TReadAhead::TOpener opener;
            if (road.ownFile)
                opener = [&image] { return std::make_unique<TImageStream>(image); };
            std::vector<uint8_t> fed;
            std::vector<std::thread::id> feeders;
            const auto read = [&] {
                ReadChunks(stream, kChunk, c.limit, c.size, 9, opener, [&](const TBytes& bytes, int32_t n) {
                    fed.insert(fed.end(), bytes.Data(), bytes.Data() + n);
                });
            };
            int64_t expected = c.fed;
            if (c.changed) {
                ExpectRaises<EReadError>(read, "The file changed while it was read");
                // Bounded, every read up to the one that met the end was fed;
                // to the end, the short read that met it early was not.
                expected = c.limit >= 0 ? c.resizeTo : c.resizeTo / kChunk * kChunk;
            } else {
                read();
            }
            EXPECT_EQ(fed, std::vector<uint8_t>(image.bytes.Data(), image.bytes.Data() + expected));
        }
    }
}

// Only a file of our own is read on other threads, and only where the
// process may use more than one processor.
TEST(ReadChunksTest, ACallersStreamAndAFileOnOneProcessorAreReadInTheCallersThread)
{
    class TThreadStream final : public TMemoryStream {
    public:
        int32_t Read(void* buffer, int32_t count) override
        {
            threads.push_back(std::this_thread::get_id());
            return TMemoryStream::Read(buffer, count);
        }
        std::vector<std::thread::id> threads;
    };
    const TBytes data = TestBytes(30 * kChunk, 4);
    const auto readThreads = [&](bool ownFile) {
        TThreadStream stream;
        stream.WriteBuffer(data.Data(), data.Length());
        stream.SetPosition(0);
        TReadAhead::TOpener opener;
        if (ownFile)
            opener = []() -> std::unique_ptr<TStream> { throw EFOpenError("no second reader here"); };
        ReadChunks(stream, kChunk, -1, data.Length(), 9, opener, [](const TBytes&, int32_t) {});
        return stream.threads;
    };
    const std::vector<std::thread::id> caller(31, std::this_thread::get_id());
    EXPECT_EQ(readThreads(false), caller);
    if (UsableProcessorCount() > 1) {
        EXPECT_NE(readThreads(true), caller);
    }
    const ScopedOneProcessor one;
    ASSERT_TRUE(one.Narrowed());
    EXPECT_EQ(readThreads(true), caller);
}

} // namespace
