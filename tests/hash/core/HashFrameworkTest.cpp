// The feeding and computing operations of the base classes, seen through
// small recording algorithms.
#include "hash/core/HkHash.h"
#include "hash/core/HkHashCryptoNotBuildIn.h"
#include "hash/core/HkHashKitTypes.h"
#include "hash/core/HkHashResult.h"
#include "hash/core/HkMultipleTransformNonBlock.h"
#include "hash/digest/HkMD5.h"
#include "platform/Exception.h"
#include "support/TestData.h"
#include "support/TestStreams.h"

#include "support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>

namespace {

// Remembers every piece it is fed; its "digest" is the message itself.
class TRecordingHash final : public THash {
public:
    // The digest is the concatenation of every piece fed since the last Initialize, so a test can
    // compare the final bytes with the input it expected to reach the hash.
    TRecordingHash() : THash(0, 1) {}
    using THash::TransformBytes;
    // Both the message and the piece log are cleared, so a test calls this between two runs to
    // count pieces from zero again.
    void Initialize() override
    {
        message.clear();
        pieces.clear();
    }
    // The range is checked before failOnPiece is tested. A bad range therefore raises without
    // counting as a piece. A length of 0 is still logged, which is how the tests see the empty
    // piece fed after a read that returned nothing.
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override
    {
        CheckRange(data, index, length);
        // Pieces are counted from 1. With failOnPiece = 10, the tenth call raises while pieces
        // holds 9 entries. The default 0 can never match, since size() + 1 is at least 1.
        if (failOnPiece == static_cast<int32_t>(pieces.size()) + 1)
            throw EInvalidOperationHashKitException("the hash gave up");
        pieces.push_back(length);
        message.insert(message.end(), data.Data() + index, data.Data() + index + length);
    }
    // The message is copied into the result before Initialize clears it. Reversing the two steps
    // would return an empty digest.
    Ref<IHashResult> TransformFinal() override
    {
        const TBytes bytes = TBytes::FromRange(message.data(), static_cast<int32_t>(message.size()));
        Initialize();
        return Ref<IHashResult>(new THashResult(bytes));
    }
    std::vector<uint8_t> message;
    std::vector<int32_t> pieces;
    // The number of the piece to refuse, counted from 1; 0 means no piece is refused.
    int32_t failOnPiece = 0;
};

// A stream in memory that counts its reads and can fail or end early.
class TScriptedStream final : public TMemoryStream {
public:
    // The bytes are written and the position is then set back to 0, so the first Read starts at
    // the beginning of the data.
    explicit TScriptedStream(const TBytes& bytes) { WriteBuffer(bytes.Data(), bytes.Length()), SetPosition(0); }
    // The requested count and the calling thread are logged before any failure, so reads.size()
    // includes a read that raised. failOnRead counts from 1, the same way as failOnPiece.
    int32_t Read(void* buffer, int32_t count) override
    {
        reads.push_back(count);
        readers.push_back(std::this_thread::get_id());
        if (failOnRead == static_cast<int32_t>(reads.size()))
            throw EReadError("Stream read error");
        return TMemoryStream::Read(buffer, count);
    }
    // Only the reported size grows. Reads still end at the real data, so a length checked against
    // GetSize passes while the stream comes up short.
    int64_t GetSize() override { return TMemoryStream::GetSize() + claimedExtra; }
    std::vector<int32_t> reads;
    std::vector<std::thread::id> readers; // the thread of each read
    int32_t failOnRead = 0;
    int64_t claimedExtra = 0; // pretends to be longer than it is
};

TEST(HashFrameworkTest, BufferSizeMustBePositive)
{
    TRecordingHash hash;
    hash.AddRef();
    hash.SetBufferSize(10);
    // The refused size 0 leaves the earlier size of 10 in place.
    ExpectRaises<EArgumentHashKitException>([&] { hash.SetBufferSize(0); }, "BufferSize must be greater than zero");
    EXPECT_EQ(hash.GetBufferSize(), 10);
}

TEST(HashFrameworkTest, CloneOfAClassWithoutOneRaisesWithItsName)
{
    const Ref<IHash> hash(new TRecordingHash());
    EXPECT_EQ(hash->GetName(), "TRecordingHash");
    ExpectRaises<ENotImplementedHashKitException>([&] { hash->Clone(); },
                                                  "Clone function not implemented for \"TRecordingHash\" hash");
}

// The checks run in order (nil stream, length below -1, length past the end), and each raises
// before Read is called once.
TEST(HashFrameworkTest, StreamArgumentsAreCheckedBeforeAnythingIsRead)
{
    const auto hash = MakeRef<TRecordingHash>();
    ExpectRaises<EArgumentNilHashKitException>([&] { hash->TransformStream(nullptr, -1); }, "AStream cannot be nil");
    TScriptedStream stream(TestBytes(10));
    ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { hash->TransformStream(&stream, -2); },
                                                      "Length must be -1 (to the end) or at least 0, not -2");
    ExpectRaises<EIndexOutOfRangeHashKitException>([&] { hash->TransformStream(&stream, 11); },
                                                   "Cannot read beyond stream end");
    // From position 4 only 6 of the 10 bytes remain, so a length of 7 is past the end even though
    // 7 < 10.
    stream.SetPosition(4);
    ExpectRaises<EIndexOutOfRangeHashKitException>([&] { hash->TransformStream(&stream, 7); },
                                                   "Cannot read beyond stream end");
    EXPECT_TRUE(stream.reads.empty());
    EXPECT_TRUE(hash->pieces.empty());
}

// At the end of the stream, both -1 and 0 return without reading. Compare the bounded read of 0
// from position 0 below, which does make one read.
TEST(HashFrameworkTest, AStreamAtItsEndFeedsNothing)
{
    const auto hash = MakeRef<TRecordingHash>();
    TScriptedStream stream(TestBytes(10));
    stream.SetPosition(10);
    hash->TransformStream(&stream, -1);
    hash->TransformStream(&stream, 0);
    EXPECT_TRUE(stream.reads.empty());
    EXPECT_TRUE(hash->pieces.empty());
}

// With 4-byte chunks, 8 bytes read as 4, 4 and then a read returning 0, which is still fed as an
// empty piece. Ten bytes read as 4, 4, 2 and stop at the short read.
TEST(HashFrameworkTest, ToTheEndReadsChunksUntilTheFirstShortRead)
{
    const auto hash = MakeRef<TRecordingHash>();
    hash->SetBufferSize(4);
    TScriptedStream exact(TestBytes(8));
    hash->TransformStream(&exact, -1);
    // An exact multiple of the chunk ends with one more read, of 0 bytes.
    EXPECT_EQ(hash->pieces, (std::vector<int32_t>{4, 4, 0}));
    EXPECT_EQ(exact.reads.size(), 3u);

    hash->Initialize();
    TScriptedStream shorter(TestBytes(10));
    hash->TransformStream(&shorter, -1);
    EXPECT_EQ(hash->pieces, (std::vector<int32_t>{4, 4, 2}));
    EXPECT_EQ(hash->TransformFinal()->GetBytes().Length(), 10);
}

// From position 1 with length 6, the loop feeds 4 bytes and then the remaining 2, ending at byte 7
// of the data.
TEST(HashFrameworkTest, ABoundedReadStopsAtTheLength)
{
    const auto hash = MakeRef<TRecordingHash>();
    hash->SetBufferSize(4);
    const TBytes data = TestBytes(10);
    TScriptedStream stream(data);
    stream.SetPosition(1);
    hash->TransformStream(&stream, 6);
    EXPECT_EQ(hash->pieces, (std::vector<int32_t>{4, 2}));
    EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), ToLowerHex(TBytes::FromRange(data.Data() + 1, 6)));
}

// A stream that ends before the length asked for has changed since its
// size was taken: the loop raises instead of reading on forever, and feeds
// nothing of the read that found the end. To its end a caller's stream ends
// where it ends.
TEST(HashFrameworkTest, AStreamThatEndsBeforeTheLengthRaises)
{
    // The stream claims 106 bytes but holds 6, so the length of 50 passes the size check. The
    // reads return 4, then 2, and then 0, and that third read raises.
    const auto hash = MakeRef<TRecordingHash>();
    hash->SetBufferSize(4);
    TScriptedStream stream(TestBytes(6));
    stream.claimedExtra = 100;
    ExpectRaises<EReadError>([&] { hash->TransformStream(&stream, 50); }, "The file changed while it was read");
    EXPECT_EQ(stream.reads.size(), 3u);
    EXPECT_EQ(hash->pieces, (std::vector<int32_t>{4, 2}));

    hash->Initialize();
    TScriptedStream toTheEnd(TestBytes(6));
    toTheEnd.claimedExtra = 100;
    // To the end, the read of 2 bytes is short and ends the loop normally, so the claimed extra
    // size plays no part.
    hash->TransformStream(&toTheEnd, -1);
    EXPECT_EQ(hash->pieces, (std::vector<int32_t>{4, 2}));
}

TEST(HashFrameworkTest, AFailedReadRaisesAndFeedsNoneOfItsBytes)
{
    // The second read fails after the first chunk of 4 was fed, so only that piece is logged.
    const auto hash = MakeRef<TRecordingHash>();
    hash->SetBufferSize(4);
    TScriptedStream stream(TestBytes(20));
    stream.failOnRead = 2;
    EXPECT_THROW(hash->TransformStream(&stream, -1), EReadError);
    EXPECT_EQ(hash->pieces, (std::vector<int32_t>{4}));
}

// The buffer size of 1 MiB is larger than the 100000-byte stream, yet each read asks for 65536.
// The second read returns the remaining 34464 bytes.
TEST(HashFrameworkTest, TheChunkIs64KiBWhenBufferSizeExceedsTheStream)
{
    const auto hash = MakeRef<TRecordingHash>();
    hash->SetBufferSize(1 << 20);
    TScriptedStream stream(TestBytes(100000));
    hash->TransformStream(&stream, -1);
    EXPECT_EQ(stream.reads, (std::vector<int32_t>{65536, 65536}));
    EXPECT_EQ(hash->pieces, (std::vector<int32_t>{65536, 100000 - 65536}));
}

// Unlike a stream already at its end, a bounded length of 0 here still asks for one chunk of 4
// bytes and feeds an empty piece.
TEST(HashFrameworkTest, ABoundedReadOfLengthZeroMakesExactlyOneRead)
{
    const auto hash = MakeRef<TRecordingHash>();
    hash->SetBufferSize(4);
    TScriptedStream stream(TestBytes(10));
    hash->TransformStream(&stream, 0);
    EXPECT_EQ(stream.reads, (std::vector<int32_t>{4}));
    EXPECT_EQ(hash->pieces, (std::vector<int32_t>{0}));
    EXPECT_EQ(stream.GetPosition(), 4); // moved by what that one read returned
}

// A caller's stream of some MiB is read in the caller's thread, as every
// stream is: another thread's read of a caller's stream could take any time
// and would be made after the hash raised. The reads, the pieces fed and the
// errors are those of the plain loop.
constexpr int32_t kChunk = 65536;
// This is 2622674 bytes: 40 full chunks and 1234 more, so to the end takes 41 reads.
constexpr int32_t kLargeStream = 40 * kChunk + 1234;

// The buffer size is left at its default, and the logged reads show 65536-byte chunks. The 41st
// read asks for a full chunk and returns 1234 bytes.
TEST(HashFrameworkTest, ALargeStreamIsReadInTheCallersThreadInThePlainLoopsChunks)
{
    const auto hash = MakeRef<TRecordingHash>();
    const TBytes data = TestBytes(kLargeStream, 5);
    TScriptedStream whole(data);
    hash->TransformStream(&whole, -1);
    EXPECT_EQ(whole.reads, std::vector<int32_t>(41, kChunk));
    EXPECT_EQ(whole.readers, std::vector<std::thread::id>(41, std::this_thread::get_id()));
    std::vector<int32_t> pieces(40, kChunk);
    pieces.push_back(1234);
    EXPECT_EQ(hash->pieces, pieces);
    EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), ToLowerHex(data));

    // Bounded, from an offset: the last read is whole, only its start is fed.
    TScriptedStream part(data);
    // The length 20 * 65536 + 5 from position 7 needs 21 reads. The 21st read returns a full
    // chunk, of which only 5 bytes are fed, so the position ends 21 whole chunks past 7.
    part.SetPosition(7);
    hash->TransformStream(&part, 20 * kChunk + 5);
    EXPECT_EQ(part.reads, std::vector<int32_t>(21, kChunk));
    EXPECT_EQ(hash->pieces.back(), 5);
    EXPECT_EQ(part.GetPosition(), 7 + 21 * kChunk);
    EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()),
              ToLowerHex(TBytes::FromRange(data.Data() + 7, 20 * kChunk + 5)));
}

TEST(HashFrameworkTest, AFailedReadOfALargeStreamRaisesAfterTheChunksBeforeItAndFeedsNoneOfItsBytes)
{
    const auto hash = MakeRef<TRecordingHash>();
    TScriptedStream stream(TestBytes(kLargeStream));
    // The 25th read raises after 24 chunks were fed. No piece comes from the failed read, and no
    // read follows it.
    stream.failOnRead = 25;
    ExpectRaises<EReadError>([&] { hash->TransformStream(&stream, -1); }, "Stream read error");
    EXPECT_EQ(hash->pieces, std::vector<int32_t>(24, kChunk));
    EXPECT_EQ(stream.reads.size(), 25u); // nothing was read after the failed read
}

// No read is made that the plain loop would not make: the error comes at
// once, and the stream stands after the last chunk read.
TEST(HashFrameworkTest, AHashThatRaisesOnALargeStreamLeavesTheStreamWhereThePlainLoopWould)
{
    const auto hash = MakeRef<TRecordingHash>();
    // The hash raises on the 10th piece, which is fed after the 10th read, so the stream stands at
    // 10 * 65536 with 9 pieces recorded.
    hash->failOnPiece = 10;
    TScriptedStream stream(TestBytes(kLargeStream));
    ExpectRaises<EInvalidOperationHashKitException>([&] { hash->TransformStream(&stream, -1); }, "the hash gave up");
    EXPECT_EQ(hash->pieces, std::vector<int32_t>(9, kChunk));
    EXPECT_EQ(stream.reads.size(), 10u);
    EXPECT_EQ(stream.GetPosition(), 10 * kChunk);
}

// Memory given by pointer is split by the buffer size just like a stream: 10 bytes with a buffer
// of 4 become 4, 4, 2.
TEST(HashFrameworkTest, UntypedMemoryIsFedInChunks)
{
    const auto hash = MakeRef<TRecordingHash>();
    hash->SetBufferSize(4);
    const TBytes data = TestBytes(10);
    hash->TransformUntyped(data.Data(), 10);
    EXPECT_EQ(hash->pieces, (std::vector<int32_t>{4, 4, 2}));
    hash->Initialize();
    // A null pointer and a zero length each feed nothing, not even an empty piece.
    hash->TransformUntyped(nullptr, 10);
    hash->TransformUntyped(data.Data(), 0);
    EXPECT_TRUE(hash->pieces.empty());
}

TEST(HashFrameworkTest, TextNeedsAnEncodingBeforeAnythingIsFed)
{
    const auto hash = MakeRef<TRecordingHash>();
    ExpectRaises<EArgumentNilHashKitException>([&] { hash->TransformString("abc", nullptr); },
                                               "AEncoding cannot be nil");
    ExpectRaises<EArgumentNilHashKitException>([&] { hash->ComputeString("abc", nullptr); }, "AEncoding cannot be nil");
    EXPECT_TRUE(hash->pieces.empty());
    // The two UTF-8 bytes C3 A4 are one character, which TEncoding::Unicode turns into the
    // little-endian pair E4 00.
    hash->TransformString("\xC3\xA4", TEncoding::Unicode());
    EXPECT_EQ(hash->message, (std::vector<uint8_t>{0xE4, 0x00}));
}

TEST(HashFrameworkTest, ARangeOutsideTheArrayIsRefused)
{
    const Ref<IHash> md5(new TMD5());
    const TBytes data = TestBytes(10);
    ExpectRaises<EArgumentOutOfRangeHashKitException>(
        [&] { md5->TransformBytes(data, 8, 3); }, "The range of 3 bytes at index 8 lies outside the array of 10 bytes");
    EXPECT_THROW(md5->TransformBytes(data, -1, 2), EArgumentOutOfRangeHashKitException);
    EXPECT_THROW(md5->TransformBytes(data, 2, -1), EArgumentOutOfRangeHashKitException);
    EXPECT_THROW(md5->TransformBytes(data, 11), EArgumentOutOfRangeHashKitException);
    EXPECT_THROW(md5->TransformBytes(data, 1, INT32_MAX), EArgumentOutOfRangeHashKitException);
    md5->TransformBytes(data, 10, 0); // an empty range at the end is fine
}

// --- the block-buffered base ---

class TBlockRecorder final : public TBlockHash {
public:
    // TransformBlock asserts 64-byte blocks, which matches the 64 given here.
    TBlockRecorder() : TBlockHash(1, 64) {}
    using TBlockHash::Buffer;
    using TBlockHash::ProcessedBytes;
    // ProcessedBytes and Buffer.Pos are captured at the moment finishing begins, so a test can
    // check what state Finish receives.
    void Finish() override
    {
        finishProcessed = ProcessedBytes;
        finishPos = Buffer.Pos;
    }
    // A block is marked as taken from the internal buffer only when the pointer is the buffer's
    // own storage. Otherwise it came straight from the caller's array at the given index.
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override
    {
        EXPECT_EQ(dataLength, 64);
        fromBuffer.push_back(data == Buffer.Data.Data());
        indexes.push_back(index);
    }
    TBytes GetResult() override { return TBytes(1); }
    std::vector<bool> fromBuffer;
    std::vector<int32_t> indexes;
    // The value 99 tells that Finish never ran apart from a Finish that saw 0.
    uint64_t finishProcessed = 99;
    int32_t finishPos = 99;
};

TEST(BlockHashTest, APartialBlockWaitsInTheBufferUntilItIsComplete)
{
    const auto hash = MakeRef<TBlockRecorder>();
    hash->Initialize();
    const TBytes data = TestBytes(64);
    // The first 63 bytes stay in the buffer. The 64th completes the block, which is then
    // compressed from the buffer, and Pos returns to 0.
    hash->TransformBytes(data, 0, 63);
    EXPECT_TRUE(hash->fromBuffer.empty());
    hash->TransformBytes(data, 63, 1);
    EXPECT_EQ(hash->fromBuffer, (std::vector<bool>{true}));
    EXPECT_EQ(hash->ProcessedBytes, 64u);
    EXPECT_EQ(hash->Buffer.Pos, 0);
}

TEST(BlockHashTest, WholeBlocksAreCompressedStraightFromTheCallersArray)
{
    const auto hash = MakeRef<TBlockRecorder>();
    hash->Initialize();
    // 130 bytes give two whole blocks at indexes 0 and 64, read from the caller's array, and the
    // last 2 bytes wait in the buffer.
    hash->TransformBytes(TestBytes(130));
    EXPECT_EQ(hash->fromBuffer, (std::vector<bool>{false, false}));
    EXPECT_EQ(hash->indexes, (std::vector<int32_t>{0, 64}));
    EXPECT_EQ(hash->Buffer.Pos, 2);
    EXPECT_EQ(hash->ProcessedBytes, 130u);
}

TEST(BlockHashTest, NothingToFeedChangesNothing)
{
    const auto hash = MakeRef<TBlockRecorder>();
    hash->Initialize();
    // An empty range and an empty array leave the counter and the buffer position at 0 right
    // through to Finish.
    hash->TransformBytes(TestBytes(5), 2, 0);
    hash->TransformBytes(TBytes());
    EXPECT_EQ(hash->ProcessedBytes, 0u);
    hash->TransformFinal();
    EXPECT_EQ(hash->finishProcessed, 0u);
    EXPECT_EQ(hash->finishPos, 0);
}

// --- the whole-input base ---

class TWholeRecorder final : public TMultipleTransformNonBlock {
public:
    TWholeRecorder() : TMultipleTransformNonBlock(0, 1) {}
    // The result is a copy of all the bytes gathered, so the tests can see exactly what the
    // whole-input base collected.
    Ref<IHashResult> ComputeAggregatedBytes(const TBytes& data) override
    {
        return Ref<IHashResult>(new THashResult(data.Copy()));
    }
};

TEST(MultipleTransformNonBlockTest, AMessageBeyondTheLargestArrayIsRefusedBeforeAnythingIsRead)
{
    const Ref<IHash> hash(new TWholeRecorder());
    TClaimingStream huge(int64_t{3} << 30);
    ExpectRaises<EArgumentOutOfRangeHashKitException>(
        [&] { hash->TransformStream(&huge, -1); },
        "A message of 3221225472 bytes is too large for this hash, which holds the whole message in one array");
    EXPECT_EQ(huge.reads, 0);
    // What was fed before counts: 10 bytes and 2^31 - 10 more still fit, 2^31 - 9 do not.
    hash->TransformBytes(TestBytes(10));
    TClaimingStream limit(int64_t{1} << 32);
    ExpectRaises<EArgumentOutOfRangeHashKitException>(
        [&] { hash->TransformStream(&limit, (int64_t{1} << 31) - 9); },
        "A message of 2147483649 bytes is too large for this hash, which holds the whole message in one array");
    EXPECT_EQ(limit.reads, 0);
    // The refused streams leave the 10 bytes fed earlier untouched.
    EXPECT_EQ(hash->TransformFinal()->GetBytes().Length(), 10);
}

TEST(MultipleTransformNonBlockTest, ComputeBytesSeesOnlyItsArgument)
{
    const Ref<IHash> hash(new TWholeRecorder());
    hash->TransformBytes(HexToBytes("0102"));
    // The result covers only 03. The 0102 fed before it does not reach the later result either.
    EXPECT_EQ(ToLowerHex(hash->ComputeBytes(HexToBytes("03"))->GetBytes()), "03");
    hash->TransformBytes(HexToBytes("0405"));
    // Index 1 with length 1 of 060708 adds only 07.
    hash->TransformBytes(HexToBytes("060708"), 1, 1);
    EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), "040507");
    // TransformFinal starts over, so a second call right after it has an empty message.
    EXPECT_EQ(hash->TransformFinal()->GetBytes().Length(), 0);
}

} // namespace
