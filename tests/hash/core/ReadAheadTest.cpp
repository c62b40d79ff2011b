// Reading on several threads: the hash gets the chunks, the counts and the
// errors of the plain loop, fed in their order.
#include "hash/core/HkHashKitTypes.h"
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
#include <ostream>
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
    // When set, a chunk is read only once the chunks before it are fed, so
    // that the hash always waits while the readers read.
    std::atomic<int64_t>* asked = nullptr;
    std::mutex mutex;
    std::vector<int64_t> readOffsets;
    struct TRead {
        int64_t offset;
        std::thread::id thread;
    };
    std::vector<TRead> reads;
};

class TImageStream final : public TStream {
public:
    explicit TImageStream(TFileImage& image) : image_(image) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        // With `asked`, a chunk waits until the chunks before it are fed,
        // for at most two milliseconds. Then the read takes its time, slower
        // than the hash takes the chunks, as a disk is: the hash waits and
        // gets more readers. Spins, since Windows sleeps whole milliseconds
        // or not at all.
        const auto gateEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(2);
        if (image_.asked)
            while (*image_.asked < position_ / kChunk && std::chrono::steady_clock::now() < gateEnd) {
            }
        if (image_.paceMicroseconds > 0)
            std::this_thread::sleep_until(image_.made + std::chrono::microseconds(image_.paceMicroseconds) *
                                                            ((position_ + count) / kChunk));
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(image_.readMicroseconds);
        while (std::chrono::steady_clock::now() < until) {
        }
        const std::lock_guard<std::mutex> lock(image_.mutex);
        image_.readOffsets.push_back(position_);
        image_.reads.push_back({position_, std::this_thread::get_id()});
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

void PrintTo(const TOutcome& outcome, std::ostream* out)
{
    *out << outcome.counts.size() << " reads, " << outcome.bytes.size() << " bytes fed";
    if (!outcome.error.empty())
        *out << ", then \"" << outcome.error << "\"";
}

// The plain loop's decision after a read of `n` bytes, `total` bytes in before it.
bool IsLast(int64_t limit, int64_t total, int32_t n) { return limit < 0 ? n != kChunk : total + n >= limit || n == 0; }

// Keeps what the loop of THash::TransformStream would take of each chunk: of
// the last chunk of a bounded read only the bytes up to the bound. A feed
// that spins `feedMicroseconds` on each chunk is a hash slower than the
// reads; it spins for its split's head, says it nears its end, and spins
// for the tail, as a hash fed in two parts does.
struct TRecorder {
    int64_t limit = -1;
    int32_t feedMicroseconds = 0;
    std::atomic<int64_t>* asked = nullptr; // counts the chunks fed
    TOutcome outcome;
    int64_t total = 0;
    std::vector<std::thread::id> feeders;
    bool Take(const TBytes& chunk, int32_t n, const TFeedSplit& split)
    {
        const auto start = std::chrono::steady_clock::now();
        const auto spinUntil = [](std::chrono::steady_clock::time_point until) {
            while (std::chrono::steady_clock::now() < until) {
            }
        };
        const int32_t tail = std::clamp(split.tail, 0, kChunk);
        spinUntil(start + std::chrono::microseconds(feedMicroseconds) * (kChunk - tail) / kChunk);
        split.nearEnd();
        spinUntil(start + std::chrono::microseconds(feedMicroseconds));
        feeders.push_back(std::this_thread::get_id());
        outcome.counts.push_back(n);
        const int64_t fed = limit < 0 ? n : std::min<int64_t>(n, limit - total);
        outcome.bytes.insert(outcome.bytes.end(), chunk.Data(), chunk.Data() + fed);
        const bool last = IsLast(limit, total, n);
        total += n;
        if (asked)
            ++*asked;
        return last;
    }
};

TOutcome RunAll(TReadAhead& reader, TRecorder& recorder)
{
    try {
        reader.Run(
            [&](const TBytes& chunk, int32_t n, const TFeedSplit& split) { return recorder.Take(chunk, n, split); });
    } catch (const EReadError& e) {
        recorder.outcome.error = e.Message();
    }
    return recorder.outcome;
}

// The plain loop itself, on the caller's thread.
TOutcome PlainLoop(TStream& stream, int64_t limit)
{
    TRecorder recorder;
    recorder.limit = limit;
    TBytes chunk(kChunk);
    try {
        while (!recorder.Take(chunk, stream.Read(chunk.Data(), kChunk), TFeedSplit::Whole())) {
        }
    } catch (const EReadError& e) {
        recorder.outcome.error = e.Message();
    }
    return recorder.outcome;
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

// Long enough that a hash that waits gets more readers.
const TCase kCases[] = {
    {"to the end", 80 * kChunk + 1234, 0, -1, -1, -1, 0},
    {"to an end on a chunk edge", 64 * kChunk, 0, -1, -1, -1, 0},
    {"bounded from an offset", 80 * kChunk, 7, 60 * kChunk + 5, -1, -1, 0},
    {"bounded, nothing", 80 * kChunk, 0, 0, -1, -1, 0},
    {"a read that fails", 80 * kChunk, 0, -1, 65 * kChunk, -1, 0},
    {"a short read, to the end", 80 * kChunk, 0, -1, -1, 50 * kChunk, 100},
    {"a short read, bounded", 80 * kChunk, 3, 70 * kChunk, -1, 50 * kChunk + 3, 100},
};

void Prepare(TFileImage& image, const TCase& c)
{
    image.failAt = c.failAt;
    image.shortAt = c.shortAt;
    image.shortCount = c.shortCount;
}

TOutcome ReadAll(const TCase& c, int32_t feedMicroseconds, TFileImage* seen = nullptr)
{
    TFileImage image(c.size);
    Prepare(image, c);
    TImageStream stream(image);
    stream.Seek(c.start, TSeekOrigin::soBeginning);
    TReadAhead reader(stream, kChunk, c.limit, 9, [&image] { return std::make_unique<TImageStream>(image); });
    TRecorder recorder;
    recorder.limit = c.limit;
    recorder.feedMicroseconds = feedMicroseconds;
    TOutcome outcome = RunAll(reader, recorder);
    if (seen) {
        const std::lock_guard<std::mutex> lock(image.mutex);
        seen->readOffsets = image.readOffsets;
    }
    return outcome;
}

TOutcome ReadPlainly(const TCase& c)
{
    TFileImage image(c.size);
    Prepare(image, c);
    TImageStream stream(image);
    stream.Seek(c.start, TSeekOrigin::soBeginning);
    return PlainLoop(stream, c.limit);
}

// A hash as quick as the reads and one slower than them (each thread spins
// for its chunk's turn), and one so slow that the threads sleep until the
// chunk before nears its end.
TEST(ReadAheadTest, TheThreadsFeedWhatThePlainLoopReads)
{
    for (const int32_t feedMicroseconds : {0, 100, 600}) {
        SCOPED_TRACE(testing::Message() << "a feed of " << feedMicroseconds << " microseconds");
        for (const TCase& c : kCases) {
            SCOPED_TRACE(c.name);
            const TOutcome plain = ReadPlainly(c);
            EXPECT_EQ(ReadAll(c, feedMicroseconds), plain);
            const TBytes data = TestBytes(c.size, 3);
            const int64_t end = c.limit < 0 ? c.size : c.start + c.limit;
            if (c.failAt < 0 && c.shortAt < 0) {
                EXPECT_EQ(plain.bytes, std::vector<uint8_t>(data.Data() + c.start, data.Data() + end));
            }
            if (c.failAt >= 0) {
                EXPECT_EQ(plain.error, "Stream read error");
            }
        }
    }
}

// A hash that takes its chunks far faster than they are read gets more
// readers, up to the processors (three at most). How many come depends on
// the pace, and a machine overloaded with other work can keep the hash from
// waiting: the run is tried up to three times.
TEST(ReadAheadTest, AHashThatWaitsGetsMoreReaders)
{
    const int32_t processors = UsableProcessorCount();
    int32_t mostReaders = 0;
    for (int32_t attempt = 0; attempt < 3 && mostReaders < std::min(processors, 3); ++attempt) {
        TFileImage image(200 * kChunk);
        image.readMicroseconds = 100;
        std::atomic<int64_t> asked{0};
        image.asked = &asked;
        TImageStream stream(image);
        TReadAhead reader(stream, kChunk, -1, 9, [&image] { return std::make_unique<TImageStream>(image); });
        EXPECT_EQ(reader.Readers(), 1);
        TRecorder recorder;
        recorder.asked = &asked;
        const TOutcome outcome = RunAll(reader, recorder);
        EXPECT_EQ(outcome.bytes.size(), 200u * kChunk);
        EXPECT_LE(reader.Readers(), std::clamp(processors, 1, TReadAhead::kMostWorkers));
        mostReaders = std::max(mostReaders, reader.Readers());
    }
    if (processors >= 3) {
        EXPECT_EQ(mostReaders, 3);
    }
}

// Several readers read each chunk once at its place, and nothing past a
// bounded read's end.
TEST(ReadAheadTest, EachChunkIsReadOnceAtItsPlace)
{
    const TCase c = kCases[2];
    TFileImage seen(0);
    ReadAll(c, 0, &seen);
    std::vector<int64_t> offsets = seen.readOffsets;
    std::sort(offsets.begin(), offsets.end());
    std::vector<int64_t> expected;
    for (int64_t i = 0; i * kChunk < c.limit; ++i)
        expected.push_back(c.start + i * kChunk);
    EXPECT_EQ(offsets, expected);
}

TEST(ReadAheadTest, AnOpenerThatFailsLeavesTheCallersThreadToReadAlone)
{
    TFileImage image(20 * kChunk + 9);
    TImageStream stream(image);
    TReadAhead reader(stream, kChunk, -1, 9,
                      []() -> std::unique_ptr<TStream> { throw EFOpenError("Cannot open file \"x\". denied"); });
    TRecorder recorder;
    const TOutcome outcome = RunAll(reader, recorder);
    EXPECT_EQ(reader.Readers(), 1);
    EXPECT_EQ(outcome.bytes, std::vector<uint8_t>(image.bytes.Data(), image.bytes.Data() + image.bytes.Length()));
    EXPECT_EQ(recorder.feeders, std::vector<std::thread::id>(21, std::this_thread::get_id()));
}

// A feed that raises (its hash refused the bytes) is fed no more, on
// whichever thread it raised: Run raises it on the caller's, once every
// thread has ended, and the reads stop. A machine busy with other work can
// keep the other threads from feeding any chunk: the run is tried up to
// three times.
TEST(ReadAheadTest, AFeedThatRaisesOnAnyThreadEndsTheReads)
{
    if (UsableProcessorCount() < 2)
        GTEST_SKIP() << "no other thread reads on one processor";
    const std::thread::id caller = std::this_thread::get_id();
    bool raised = false;
    for (int32_t attempt = 0; attempt < 3 && !raised; ++attempt) {
        TFileImage image(400 * kChunk);
        image.readMicroseconds = 200; // long enough for another thread to start and feed
        TImageStream stream(image);
        TReadAhead reader(stream, kChunk, -1, 9, [&image] { return std::make_unique<TImageStream>(image); });
        try {
            reader.Run([&](const TBytes&, int32_t n, const TFeedSplit&) {
                if (std::this_thread::get_id() != caller)
                    throw EArgumentOutOfRangeHashKitException("refused on another thread");
                return n != kChunk;
            });
        } catch (const EArgumentOutOfRangeHashKitException& e) {
            EXPECT_EQ(e.Message(), "refused on another thread");
            raised = true;
            const std::lock_guard<std::mutex> lock(image.mutex);
            EXPECT_LT(image.readOffsets.size(), 400u);
        }
    }
    EXPECT_TRUE(raised) << "no chunk was fed on another thread in three runs";
}

// On a source slower than the hash, and beside a hash slower than the
// reads, the threads that find nothing to do sleep: none may wait for what
// only another, asleep, would bring.
TEST(ReadAheadTest, ThreadsAsleepOnASlowSourceOrAFullRingWakeEachOther)
{
    struct TPaceCase {
        const char* name;
        int32_t paceMicroseconds;
        int32_t feedMicroseconds;
    };
    for (const TPaceCase& c : {TPaceCase{"a slow source", 200, 0}, TPaceCase{"a slow hash", 0, 300}}) {
        SCOPED_TRACE(c.name);
        TFileImage image(300 * kChunk + 3);
        image.readMicroseconds = 0;
        image.paceMicroseconds = c.paceMicroseconds;
        TImageStream stream(image);
        TReadAhead reader(stream, kChunk, -1, 9, [&image] { return std::make_unique<TImageStream>(image); });
        TRecorder recorder;
        recorder.feedMicroseconds = c.feedMicroseconds;
        const TOutcome outcome = RunAll(reader, recorder);
        EXPECT_EQ(outcome.bytes.size(), static_cast<size_t>(image.bytes.Length()));
    }
}

// A chunk is fed by the thread that read it, from that processor's cache:
// beside reads from the system's cache, for a hash about as quick as the
// reads, for one slower (its reader spins for its turn) and for one so slow
// that its reader sleeps until the chunk before nears its end; and on a
// source that streams at its own pace (there its chunk is at once its
// turn). Not every chunk: one whose reader the machine kept from its turn
// is fed by another thread, and a machine busy with other work can do that
// often, so the run is tried up to three times.
TEST(ReadAheadTest, EachChunkIsFedByTheThreadThatReadIt)
{
    if (UsableProcessorCount() < 2)
        GTEST_SKIP() << "no other thread reads on one processor";
    struct TSourceCase {
        const char* name;
        int32_t readMicroseconds;
        int32_t paceMicroseconds;
        int32_t feedMicroseconds;
    };
    // Beside the cache, the hash takes at least almost as long as a read: a
    // chunk is in while the one before is still fed.
    for (const TSourceCase& c :
         {TSourceCase{"the system's cache", 20, 0, 15}, TSourceCase{"the system's cache, a slower hash", 20, 0, 100},
          TSourceCase{"the system's cache, a slow hash", 20, 0, 600}, TSourceCase{"a slow source", 0, 300, 0}}) {
        SCOPED_TRACE(c.name);
        int32_t mostByReader = 0;
        for (int32_t attempt = 0; attempt < 3 && mostByReader < 121; ++attempt) {
            TFileImage image(200 * kChunk);
            image.readMicroseconds = c.readMicroseconds;
            image.paceMicroseconds = c.paceMicroseconds;
            TImageStream stream(image);
            TReadAhead reader(stream, kChunk, -1, 9, [&image] { return std::make_unique<TImageStream>(image); });
            TRecorder recorder;
            recorder.feedMicroseconds = c.feedMicroseconds;
            RunAll(reader, recorder);
            const std::lock_guard<std::mutex> lock(image.mutex);
            ASSERT_EQ(recorder.feeders.size(), 201u);
            int32_t byReader = 0;
            for (const TFileImage::TRead& read : image.reads) {
                const auto chunk = static_cast<size_t>(read.offset / kChunk);
                byReader += chunk < recorder.feeders.size() && recorder.feeders[chunk] == read.thread;
            }
            mostByReader = std::max(mostByReader, byReader);
        }
        // Three in five: where one thread fed them all, it would have read half of them at most.
        EXPECT_GE(mostByReader, 121) << "of 201 chunks";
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

// Only a file of our own is read (and fed) on other threads, and only where
// the process may use more than one processor.
TEST(ReadChunksTest, ACallersStreamAndAFileOnOneProcessorAreReadInTheCallersThread)
{
    struct TThreads {
        std::vector<std::thread::id> readers;
        std::vector<std::thread::id> feeders;
    };
    const auto threadsOf = [](bool ownFile) {
        TFileImage image(200 * kChunk);
        image.readMicroseconds = 50;
        TImageStream stream(image);
        TReadAhead::TOpener opener;
        if (ownFile)
            opener = [&image] { return std::make_unique<TImageStream>(image); };
        TThreads threads;
        ReadChunks(stream, kChunk, -1, image.size, 9, opener,
                   [&](const TBytes&, int32_t) { threads.feeders.push_back(std::this_thread::get_id()); });
        for (const TFileImage::TRead& read : image.reads)
            threads.readers.push_back(read.thread);
        return threads;
    };
    const std::vector<std::thread::id> caller(201, std::this_thread::get_id());
    const TThreads callersStream = threadsOf(false);
    EXPECT_EQ(callersStream.readers, caller);
    EXPECT_EQ(callersStream.feeders, caller);
    // Another thread may start late (under wine, a busy machine's thread
    // can take longer to start than the caller takes to read alone): the
    // run is tried up to three times.
    if (UsableProcessorCount() > 1) {
        bool elsewhere = false;
        for (int32_t attempt = 0; attempt < 3 && !elsewhere; ++attempt)
            elsewhere = threadsOf(true).readers != caller;
        EXPECT_TRUE(elsewhere) << "every chunk of our own file was read on the caller's thread, three times";
    }
    const ScopedOneProcessor one;
    ASSERT_TRUE(one.Narrowed());
    const TThreads onOneProcessor = threadsOf(true);
    EXPECT_EQ(onOneProcessor.readers, caller);
    EXPECT_EQ(onOneProcessor.feeders, caller);
}

} // namespace
