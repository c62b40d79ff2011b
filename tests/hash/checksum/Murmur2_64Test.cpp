// MurmurHash2-64 takes two roads: a message whose length is announced before
// its first byte (the Compute operations on memory, streams and files) is
// hashed as it arrives, any other is collected and hashed at the end. Both
// must give one digest, and a message that does not keep to its announced
// length must be refused, never hashed with the wrong length.
#include "hash/checksum/HkMurmur2_64.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
#include "platform/Exception.h"
#include "platform/Stream.h"
#include "support/ExpectRaises.h"
#include "support/KnownAnswers.h"
#include "support/LargeFile.h"
#include "support/TestData.h"
#include "support/TestStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

std::string Hex(const Ref<IHashResult>& result) { return ToLowerHex(result->GetBytes()); }

Ref<IHash> Murmur(uint64_t seed)
{
    const Ref<TMurmur2_64> hash(new TMurmur2_64());
    TBytes key(8);
    WriteUInt64LE(key.Data(), 0, seed);
    hash->SetKey(key);
    return Ref<IHash>(hash);
}

// The collecting road: the message in pieces of 0 to `longest` bytes, then TransformFinal.
std::string Collected(const Ref<IHash>& hash, const TBytes& message, SplitRandom& random, uint32_t longest)
{
    hash->Initialize();
    for (int32_t index = 0; index < message.Length();) {
        const auto piece =
            static_cast<int32_t>(std::min<uint32_t>(random.Below(longest + 1), message.Length() - index));
        hash->TransformBytes(message, index, piece);
        index += piece;
    }
    return Hex(hash->TransformFinal());
}

TEST(Murmur2_64Test, AnnouncedAndCollectedMessagesGiveOneDigestAtEveryLengthAndSplit)
{
    std::vector<int32_t> lengths;
    for (int32_t length = 0; length <= 41; ++length)
        lengths.push_back(length);
    for (const int32_t edge : {64, 4096, 65536, 1 << 20})
        for (int32_t length = edge - 9; length <= edge + 9; length += 3)
            lengths.push_back(length);
    SplitRandom random(11);
    for (const uint64_t seed : {uint64_t{0}, uint64_t{0x0123456789ABCDEF}}) {
        const Ref<IHash> hash = Murmur(seed);
        for (const int32_t length : lengths) {
            const TBytes message = TestBytes(length, static_cast<uint32_t>(length) + 5);
            const std::string expected = Hex(hash->ComputeBytes(message));
            // Pieces split anywhere: up to 19 bytes, and longer ones in long messages.
            const uint32_t longest = length < 1000 ? 19 : 4099;
            EXPECT_EQ(Collected(hash, message, random, longest), expected) << length;
            hash->SetBufferSize(13); // chunks that end inside words
            EXPECT_EQ(Hex(hash->ComputeUntyped(message.Data(), length)), expected) << length;
            hash->SetBufferSize(65536);
            EXPECT_EQ(Hex(hash->ComputeUntyped(message.Data(), length)), expected) << length;
            // Short reads: the announced message arrives in pieces split anywhere.
            TClaimingStream stream(length, message);
            stream.CutReads(static_cast<uint64_t>(length), longest);
            EXPECT_EQ(Hex(hash->ComputeStream(&stream, -1)), expected) << length;
        }
    }
}

TEST(Murmur2_64Test, ThePublishedDigestsOnTheAnnouncedRoads)
{
    const Ref<IHash> hash(new TMurmur2_64());
    TempFolder folder;
    for (const KnownAnswer& answer : ReadKnownAnswers("TMurmur2_64")) {
        const std::string file = folder.WriteFile("answer.bin", answer.input);
        EXPECT_EQ(Hex(hash->ComputeFile(file, 0, -1)), answer.digest) << answer.line;
        EXPECT_EQ(Hex(hash->ComputeUntyped(answer.input.Data(), answer.input.Length())), answer.digest) << answer.line;
    }
}

// The clone is taken inside ComputeStream, between two reads.
TEST(Murmur2_64Test, ACloneInTheMiddleOfAnAnnouncedMessageFinishesAlike)
{
    const Ref<IHash> hash = Murmur(7);
    const TBytes message = TestBytes(1001, 3);
    const std::string expected = Hex(hash->ComputeBytes(TBytes::FromRange(message.Data(), 1000)));
    TClaimingStream stream(1000, message);
    stream.CutReads(5, 21);
    Ref<IHash> clone;
    int32_t at = 0;
    stream.beforeRead = [&](int64_t position) {
        if (!clone && position >= 500) {
            clone = hash->Clone();
            at = static_cast<int32_t>(position);
        }
    };
    EXPECT_EQ(Hex(hash->ComputeStream(&stream, -1)), expected);
    ASSERT_TRUE(clone);
    // One byte more than announced: refused, and nothing of it taken.
    ExpectRaises<EInvalidOperationHashKitException>([&] { clone->TransformBytes(message, at, 1001 - at); },
                                                    "The message was announced with 1000 bytes, not 1001");
    clone->TransformBytes(message, at, 3);
    clone->TransformBytes(message, at + 3, 0);
    clone->TransformBytes(message, at + 3, 1000 - at - 3);
    EXPECT_EQ(Hex(clone->TransformFinal()), expected);
}

TEST(Murmur2_64Test, AStreamThatDoesNotKeepToItsSizeIsRefusedOrCutAtIt)
{
    const Ref<IHash> hash(new TMurmur2_64());
    const TBytes message = TestBytes(150, 9);
    for (const int64_t length : {int64_t{-1}, int64_t{100}}) {
        // It ends before the size it claimed: the read fails as on every hash.
        TClaimingStream shrunk(100, message, 60);
        ExpectRaises<EReadError>([&] { hash->ComputeStream(&shrunk, length); }, SFileChangedError);
        // What came in is no message of the announced length, and the object starts over.
        ExpectRaises<EInvalidOperationHashKitException>([&] { hash->TransformFinal(); },
                                                        "The message was announced with 100 bytes, not 60");
        EXPECT_EQ(Hex(hash->TransformFinal()), "0000000000000000");
    }
    // It holds more than it claimed (it grew after its size was taken): the message is what it claimed.
    TClaimingStream grown(100, message, 150);
    EXPECT_EQ(Hex(hash->ComputeStream(&grown, -1)), Hex(hash->ComputeBytes(TBytes::FromRange(message.Data(), 100))));
}

// MurmurHash64A with key 0, from the algorithm's definition, of a message
// of `length` bytes that holds `pieces` at their offsets and zeros
// elsewhere. A word of zeros mixes into the running value h as h * m, so a
// run of n of them multiplies h by m^n (modulo 2^64): the words outside the
// pieces cost nothing, whatever the length.
class SparseMurmur64A {
public:
    using Pieces = std::vector<std::pair<int64_t, std::string>>;

    static std::string Digest(int64_t length, const Pieces& pieces)
    {
        const SparseMurmur64A message(pieces);
        const int64_t words = length / 8;
        std::set<int64_t> wordsOfPieces;
        for (const auto& [at, text] : pieces)
            for (int64_t word = at / 8; word * 8 < at + static_cast<int64_t>(text.size()) && word < words; ++word)
                wordsOfPieces.insert(word);
        uint64_t h = static_cast<uint64_t>(length) * M;
        int64_t next = 0; // the first word not mixed yet
        for (const int64_t word : wordsOfPieces) {
            h = MixWord(h * PowerOfM(word - next), message.WordAt(word));
            next = word + 1;
        }
        h *= PowerOfM(words - next);
        if (const int64_t rest = length % 8; rest > 0) {
            for (int64_t i = rest - 1; i >= 0; --i)
                h ^= uint64_t{message.ByteAt(8 * words + i)} << (8 * i);
            h *= M;
        }
        h ^= h >> 47;
        h *= M;
        h ^= h >> 47;
        TBytes digest(8);
        WriteUInt64BE(digest.Data(), 0, h);
        return ToLowerHex(digest);
    }

private:
    static constexpr uint64_t M = 0xC6A4A7935BD1E995ull;

    explicit SparseMurmur64A(const Pieces& pieces) : pieces_(pieces) {}

    static uint64_t MixWord(uint64_t h, uint64_t k)
    {
        k *= M;
        k ^= k >> 47;
        k *= M;
        return (h ^ k) * M;
    }

    static uint64_t PowerOfM(int64_t n)
    {
        uint64_t power = 1;
        for (uint64_t base = M; n > 0; n >>= 1, base *= base)
            if (n & 1)
                power *= base;
        return power;
    }

    uint8_t ByteAt(int64_t offset) const
    {
        for (const auto& [at, text] : pieces_)
            if (offset >= at && offset < at + static_cast<int64_t>(text.size()))
                return static_cast<uint8_t>(text[static_cast<size_t>(offset - at)]);
        return 0;
    }

    uint64_t WordAt(int64_t word) const
    {
        uint64_t k = 0;
        for (int64_t i = 7; i >= 0; --i)
            k = (k << 8) | ByteAt(8 * word + i);
        return k;
    }

    const Pieces& pieces_;
};

// The shortcut agrees with the published and independently computed values:
// the known answers (python3-murmurhash's MurmurHash64A among them), and the
// large messages' values of a plain loop over every word.
TEST(Murmur2_64Test, TheSparseReferenceGivesTheKnownDigests)
{
    for (const KnownAnswer& answer : ReadKnownAnswers("TMurmur2_64")) {
        if (answer.input.Length() == 0)
            continue; // this library's zero, not the algorithm's value
        const std::string text(answer.input.begin(), answer.input.end());
        EXPECT_EQ(SparseMurmur64A::Digest(answer.input.Length(), {{0, text}}), answer.digest) << answer.line;
    }
    EXPECT_EQ(SparseMurmur64A::Digest(kLargeFileSize, {{0, kLargeFileHead}, {kLargeFileTailOffset, kLargeFileTail}}),
              kLargeFileMurmur2_64);
    EXPECT_EQ(SparseMurmur64A::Digest(kBeyondTwoGiBSize, {{0, kLargeFileHead}}), kBeyondTwoGiBMurmur2_64);
}

// Beyond 4 GiB the length no longer fits 32 bits, and all 64 of them enter
// the start value. The message is announced, as ComputeFile announces a
// file's length, and hashed as it arrives. A stream that makes its zeros
// stands in for the sparse file beyond 4 GiB (LargeFileTest, on Windows):
// reading that file's hole here goes through 4 GiB of page cache and takes
// about ten times as long.
TEST(Murmur2_64Test, AMessageBeyondFourGiBMixesInAllOfItsLength)
{
    const int64_t length = (int64_t{1} << 32) + 13;
    const Ref<IHash> hash(new TMurmur2_64());
    TClaimingStream announced(length, BytesOf(kLargeFileHead));
    EXPECT_EQ(Hex(hash->ComputeStream(&announced, -1)), SparseMurmur64A::Digest(length, {{0, kLargeFileHead}}));
}

// Beyond the largest array: hashed as it arrives when its length is
// announced, refused before anything is read when it would be collected.
TEST(Murmur2_64Test, AMessageBeyondTwoGiBHasItsDigestWhenItsLengthIsAnnounced)
{
    const Ref<IHash> hash(new TMurmur2_64());
    TClaimingStream announced(kBeyondTwoGiBSize, BytesOf(kLargeFileHead));
    EXPECT_EQ(Hex(hash->ComputeStream(&announced, -1)), kBeyondTwoGiBMurmur2_64);
    TClaimingStream collected(kBeyondTwoGiBSize, BytesOf(kLargeFileHead));
    ExpectRaises<EArgumentOutOfRangeHashKitException>(
        [&] { hash->TransformStream(&collected, -1); },
        "A message of 2147483661 bytes is too large for this hash, which holds the whole message in one array");
    EXPECT_EQ(collected.reads, 0);
}

} // namespace
