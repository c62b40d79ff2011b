/*
 * Tests BLAKE3's checks on key length and digest size, its extendable output (longer digests
 * extend shorter ones, and the output reader stops at 2^64 bytes), and each fast instruction-set
 * path against the portable path. The path test hashes inputs of many 1024-byte chunks both whole
 * and in random pieces. Two instances are registered, one unkeyed and one keyed with the BLAKE3
 * test-vector key.
 */
#include "hash/core/HkHash.h"
#include "hash/extended/HkBlake3.h"
#include "support/CpuPaths.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include "support/ExpectRaises.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// The key of the BLAKE3 team's keyed test vectors.
TBytes TestVectorKey() { return BytesOf("whats the Elvish word for friend"); }

} // namespace

// Digest size 32 bytes with an empty key, which gives the unkeyed hash.
QUARIX_REGISTER_HASH("TBlake3_256", new TBlake3(32, TBytes()));
QUARIX_REGISTER_HASH("TBlake3_256_Keyed", new TBlake3(32, TestVectorKey()));

namespace {

std::string Hex(const Ref<IHash>& hash, const TBytes& data) { return ToLowerHex(hash->ComputeBytes(data)->GetBytes()); }

TEST(Blake3Test, KeysOtherThan32BytesAreRefused)
{
    // Every length other than 32 is refused, and shorter keys get the same message as longer ones.
    for (const int32_t length : {1, 16, 31, 33, 64}) {
        ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { TBlake3(32, TestBytes(length)); },
                                                          "\"Key\" Length Must Not Be Greater Than 32, \"" +
                                                              std::to_string(length) + "\"");
    }
}

TEST(Blake3Test, SizesThatNoDigestCanHaveAreRefused)
{
    // largest is 2147483647 / 8 = 268435455, and 268435455 × 8 = 2147483640 still fits in int32_t.
    const int32_t largest = std::numeric_limits<int32_t>::max() / 8;
    for (const int32_t size : {-1, std::numeric_limits<int32_t>::min(), largest + 1}) {
        ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { TBlake3(size, TBytes()); },
                                                          "Hash size must be from 0 to " + std::to_string(largest) +
                                                              " bytes, not " + std::to_string(size));
    }
    // Size 0 is accepted and yields a digest of 0 bytes.
    EXPECT_EQ(MakeRef<TBlake3>(0, TBytes())->ComputeBytes(TestBytes(10))->GetBytes().Length(), 0);
}

// The output stream: a longer digest extends a shorter one, also when keyed.
TEST(Blake3Test, LongerDigestsExtendShorterOnes)
{
    for (const TBytes& key : {TBytes(), TestVectorKey()}) {
        const TBytes data = TestBytes(3000, 8);
        // The 200-byte digest is the reference; each shorter size must be its prefix, taken as 2
        // hex digits per byte.
        const std::string full = Hex(MakeRef<TBlake3>(200, key), data);
        // 63, 64, 65 and 128 sit on and around the 64-byte edges of the output blocks.
        for (const int32_t size : {1, 32, 63, 64, 65, 100, 128})
            EXPECT_EQ(Hex(MakeRef<TBlake3>(size, key), data), full.substr(0, 2 * static_cast<size_t>(size))) << size;
    }
}

TEST(Blake3Test, TheOutputStreamEndsAt2To64Bytes)
{
    // The reader is value-initialised, and Position is then set directly to reach the end of the
    // stream.
    TBlake3OutputReader reader{};
    reader.Position = std::numeric_limits<uint64_t>::max();
    uint8_t out[16] = {};
    // At the last position even a read of one byte raises.
    ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { reader.Read(out, 0, 1); },
                                                      "\"Maximum Output Length is 2^64 Bytes");

    // Five bytes short of the end, a read of sixteen is cut to five.
    reader.Position = std::numeric_limits<uint64_t>::max() - 5;
    std::memset(out, 0xAA, sizeof out);
    // Read stops at the maximum position; the checks below show that bytes 5 to 15 keep their 0xAA
    // fill, so nothing past the cut is written.
    reader.Read(out, 0, sizeof out);
    EXPECT_EQ(reader.Position, std::numeric_limits<uint64_t>::max());
    for (int32_t i = 5; i < 16; ++i)
        EXPECT_EQ(out[i], 0xAA) << i;
}

// Every instruction-set path other than the portable one against the
// portable path on inputs of many chunks fed in uneven pieces, so that every
// lane width and every level of parallel parents runs.
class Blake3PathTest : public testing::TestWithParam<TCpuPath> {};

TEST_P(Blake3PathTest, AgreesWithThePortablePath)
{
    // The lengths sit just around and beyond multiples of the 1024-byte chunk, up to about 200
    // chunks, so tree levels of different depths are built.
    const std::vector<int32_t> lengths = {4 * 1024 + 1, 16 * 1024 - 1, 16 * 1024 + 1,   33 * 1024,
                                          64 * 1024,    65 * 1024 + 7, 200 * 1024 + 513};
    SplitRandom random(3);
    for (const TBytes& key : {TBytes(), TestVectorKey()}) {
        const Ref<IHash> portable = MakeOn({"portable", 0}, [&] { return MakeRef<TBlake3>(32, key); });
        const Ref<IHash> hash = MakeOn(GetParam(), [&] { return MakeRef<TBlake3>(32, key); });
        // The hash must really run on the requested provider, or the comparison would only set the
        // portable path against itself.
        ASSERT_EQ(HashProvider(hash), GetParam().provider);
        for (const int32_t length : lengths) {
            const TBytes data = TestBytes(length, 21);
            // Each length is checked twice against the portable digest: hashed whole, then fed in
            // pieces.
            const std::string digest = Hex(portable, data);
            EXPECT_EQ(Hex(hash, data), digest) << length;
            hash->Initialize();
            for (int32_t index = 0; index < length;) {
                // Pieces are capped by what remains, so the loop ends exactly at length.
                const auto piece = static_cast<int32_t>(std::min<uint32_t>(random.Below(40000), length - index));
                hash->TransformBytes(data, index, piece);
                index += piece;
            }
            EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), digest) << length << " in pieces";
        }
    }
}

// Only the fast paths are listed, built from an unkeyed 32-byte hash.
INSTANTIATE_TEST_SUITE_P(Paths, Blake3PathTest,
                         testing::ValuesIn(FastCpuPathsOf([] { return Ref<IHash>(MakeRef<TBlake3>(32, TBytes())); })),
                         CpuPathName);
// A processor with none of the fast paths has nothing to compare.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Blake3PathTest);

} // namespace
