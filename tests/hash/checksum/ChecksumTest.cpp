/*
 * Registers each checksum class under a name, so that the name-based makers used here and by the
 * known-answer suite can build it. The keyed classes run from one table of names, key lengths and
 * default keys. Those tests cover how a key is set, copied out, rejected and picked up at
 * Initialize. The other tests each check one behaviour of one class, and Adler-32's fast
 * instruction-set paths are compared with its portable path across lengths and chunk sizes.
 */
#include "hash/checksum/HkAdler32.h"
#include "hash/checksum/HkFNV1a64.h"
#include "hash/checksum/HkFNV64.h"
#include "hash/checksum/HkMurmur2_64.h"
#include "hash/checksum/HkMurmurHash3_x64_128.h"
#include "hash/checksum/HkMurmurHash3_x86_128.h"
#include "hash/checksum/HkSipHash.h"
#include "hash/checksum/HkXXHash32.h"
#include "hash/checksum/HkXXHash64.h"
#include "support/CpuPaths.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

// The quoted name is the key that FindHashMaker looks up; the known-answer suite also uses it to
// find vectors/<name>.txt.
QUARIX_REGISTER_HASH("TXXHash32", new TXXHash32());
QUARIX_REGISTER_HASH("TXXHash64", new TXXHash64());
QUARIX_REGISTER_HASH("TMurmur2_64", new TMurmur2_64());
QUARIX_REGISTER_HASH("TMurmurHash3_x86_128", new TMurmurHash3_x86_128());
QUARIX_REGISTER_HASH("TMurmurHash3_x64_128", new TMurmurHash3_x64_128());
QUARIX_REGISTER_HASH("TSipHash2_4", new TSipHash2_4(2, 4));
QUARIX_REGISTER_HASH("TAdler32", new TAdler32());
QUARIX_REGISTER_HASH("TFNV64", new TFNV64());
QUARIX_REGISTER_HASH("TFNV1a64", new TFNV1a64());

namespace {

// Lower-case hex of the digest bytes, so digests can be compared with each other and with hex
// literals.
std::string Hex(const Ref<IHashResult>& result) { return ToLowerHex(result->GetBytes()); }

// One keyed class: the key length in bytes it must report, and the key GetKey returns before any
// SetKey or after an empty one.
struct KeyedCase {
    std::string name;
    int32_t keyLength;
    std::string defaultKey; // hex
};

// Drives the three table tests; only TSipHash2_4 starts from a default key that is not all zeros.
const std::vector<KeyedCase> KeyedCases = {
    {"TXXHash32", 4, "00000000"},
    {"TXXHash64", 8, "0000000000000000"},
    {"TMurmur2_64", 8, "0000000000000000"},
    {"TMurmurHash3_x86_128", 4, "00000000"},
    {"TMurmurHash3_x64_128", 4, "00000000"},
    {"TSipHash2_4", 16, "000102030405060708090a0b0c0d0e0f"},
};

// Views the object built by the name's registered maker through IHashWithKey, which the key tests
// need.
Ref<IHashWithKey> MakeKeyed(const std::string& name) { return Supports<IHashWithKey>(FindHashMaker(name)()); }

TEST(ChecksumTest, KeysRoundTripAndChangeTheDigest)
{
    const TBytes message = TestBytes(100, 8);
    for (const KeyedCase& c : KeyedCases) {
        const Ref<IHashWithKey> hash = MakeKeyed(c.name);
        EXPECT_EQ(hash->GetKeyLength().GetValue(), c.keyLength) << c.name;
        EXPECT_EQ(ToLowerHex(hash->GetKey()), c.defaultKey) << c.name;
        // Digest under the default key: the keyed digest must differ from it, and the empty key
        // must bring it back.
        const std::string withDefault = Hex(hash->ComputeBytes(message));

        const TBytes key = TestBytes(c.keyLength, 21);
        hash->SetKey(key);
        EXPECT_EQ(ToLowerHex(hash->GetKey()), ToLowerHex(key)) << c.name;
        // GetKey hands out an array of its own.
        hash->GetKey()[0] ^= 1;
        EXPECT_EQ(ToLowerHex(hash->GetKey()), ToLowerHex(key)) << c.name;
        const std::string withKey = Hex(hash->ComputeBytes(message));
        EXPECT_NE(withKey, withDefault) << c.name;

        // A clone keeps the key.
        EXPECT_EQ(Hex(hash->Clone()->ComputeBytes(message)), withKey) << c.name;

        // The empty key restores the default.
        hash->SetKey(TBytes());
        // An empty key restores both the key that is read back and the digest below.
        EXPECT_EQ(ToLowerHex(hash->GetKey()), c.defaultKey) << c.name;
        EXPECT_EQ(Hex(hash->ComputeBytes(message)), withDefault) << c.name;
    }
}

TEST(ChecksumTest, AKeyOfTheWrongLengthRaisesAndChangesNothing)
{
    const TBytes message = TestBytes(77, 9);
    for (const KeyedCase& c : KeyedCases) {
        const Ref<IHashWithKey> hash = MakeKeyed(c.name);
        const TBytes key = TestBytes(c.keyLength, 4);
        hash->SetKey(key);
        const std::string expected = Hex(hash->ComputeBytes(message));
        // Initialize and take the first 40 of the 77 bytes, so the bad keys arrive in the middle
        // of a message whose state must survive them.
        hash->Initialize();
        hash->TransformBytes(message, 0, 40);
        // One byte, one short and one long: a 4-byte key is tried with 1, 3 and 5 bytes, a 16-byte
        // key with 1, 15 and 17.
        for (const int32_t wrong : {1, c.keyLength - 1, c.keyLength + 1}) {
            try {
                hash->SetKey(TestBytes(wrong, 5));
                // Reached only when SetKey returned without throwing.
                ADD_FAILURE() << c.name << " accepted a key of " << wrong << " bytes";
            } catch (const EArgumentHashKitException& e) {
                // The text names the required length, e.g. "KeyLength Must Be Equal to 16" for
                // TSipHash2_4.
                EXPECT_EQ(std::string(e.Message()), "KeyLength Must Be Equal to " + std::to_string(c.keyLength));
            }
        }
        EXPECT_EQ(ToLowerHex(hash->GetKey()), ToLowerHex(key)) << c.name;
        // The remaining 37 bytes finish the message, and the digest must equal the one computed
        // before any bad key.
        hash->TransformBytes(message, 40, message.Length() - 40);
        EXPECT_EQ(Hex(hash->TransformFinal()), expected) << c.name;
    }
}

// The lanes and hash words take the key at Initialize: a key set in the
// middle of a message of one stripe or more does not reach its digest.
TEST(ChecksumTest, AKeySetDuringAMessageTakesEffectAtTheNextInitialize)
{
    const TBytes message = TestBytes(64, 10);
    for (const KeyedCase& c : KeyedCases) {
        const Ref<IHashWithKey> hash = MakeKeyed(c.name);
        const std::string withDefault = Hex(hash->ComputeBytes(message));
        hash->Initialize();
        // The key arrives after 10 of the 64 bytes, and the other 54 follow it.
        hash->TransformBytes(message, 0, 10);
        hash->SetKey(TestBytes(c.keyLength, 6));
        hash->TransformBytes(message, 10, 54);
        EXPECT_EQ(Hex(hash->TransformFinal()), withDefault) << c.name;
        // ComputeBytes starts a new message, so the key set above is now in force and the digest
        // changes.
        EXPECT_NE(Hex(hash->ComputeBytes(message)), withDefault) << c.name;
    }
}

// xxHash reads the key itself when finishing a message shorter than a stripe.
TEST(ChecksumTest, XXHashOfAShortMessageUsesTheKeyOfTheFinish)
{
    for (const std::string name : {"TXXHash32", "TXXHash64"}) {
        const Ref<IHashWithKey> hash = MakeKeyed(name);
        const TBytes key = TestBytes(hash->GetKeyLength().GetValue(), 7);
        const TBytes message = BytesOf("short");
        hash->SetKey(key);
        const std::string keyed = Hex(hash->ComputeBytes(message));
        // The message is started and fed under the default key, and the key is set again only
        // before the finish, which must still give the fully keyed digest.
        hash->SetKey(TBytes());
        hash->Initialize();
        hash->TransformBytes(message);
        hash->SetKey(key);
        EXPECT_EQ(Hex(hash->TransformFinal()), keyed) << name;
    }
}

TEST(ChecksumTest, Murmur2_64OfNothingIsZeroWhateverTheKey)
{
    const Ref<TMurmur2_64> hash(new TMurmur2_64());
    hash->SetKey(HexToBytes("0123456789abcdef"));
    EXPECT_EQ(Hex(hash->ComputeBytes(TBytes())), "0000000000000000");
    // TransformFinal with no bytes fed must also give zero.
    EXPECT_EQ(Hex(hash->TransformFinal()), "0000000000000000");
    EXPECT_NE(Hex(hash->ComputeBytes(BytesOf("abc"))), "9cc9c33498a95efb");
}

TEST(ChecksumTest, SipHashDigestIsTheResultLeastSignificantByteFirst)
{
    const Ref<TSipHash2_4> hash(new TSipHash2_4(2, 4));
    hash->SetKey(HexToBytes("000102030405060708090a0b0c0d0e0f"));
    // Key bytes 0 to 15 and a 15-byte message of bytes 0 to 14.
    const Ref<IHashResult> result = hash->ComputeBytes(HexToBytes("000102030405060708090a0b0c0d0e"));
    // The paper prints the 64-bit result a129ca6149be45e5.
    EXPECT_EQ(result->GetUInt64(), 0xE545BE4961CA29A1ull);
    EXPECT_EQ(result->ToString(false), "E545BE4961CA29A1");
}

// The update paths of Adler-32 give the same sums; the portable one is the
// definition. Every byte 0xFF is the worst case for the sums; the longer runs
// of them span two and six of the AVX-512 path's 1 MiB runs between
// reductions, the longest beyond the 4.3 MB after which its weighted sums
// would wrap without that limit.
class Adler32PathTest : public testing::TestWithParam<THashOnPath> {};

TEST_P(Adler32PathTest, AgreesWithThePortablePathOnEverySplit)
{
    std::vector<std::pair<std::string, TBytes>> inputs;
    // Runs of 0xFF of 1,000,000, 2,097,252 and 6,291,517 bytes.
    for (const int32_t length : {1000000, 2 * 1048576 + 100, 6 * 1048576 + 61}) {
        TBytes ones(length);
        std::fill(ones.Data(), ones.Data() + ones.Length(), uint8_t{0xFF});
        inputs.emplace_back("ones " + std::to_string(length), ones);
    }
    // Lengths on either side of 32, 64, 32 KiB and 64 KiB, plus 3800 and 200003, each seeded by
    // its own length.
    for (const int32_t length : {31, 32, 33, 63, 64, 65, 3800, 32768, 32769, 65536, 65537, 200003})
        inputs.emplace_back(std::to_string(length), TestBytes(length, static_cast<uint32_t>(length)));
    const Ref<IHash> portable = MakePortable("TAdler32");
    const Ref<IHash> hash = MakeOnPath(GetParam());
    for (const auto& [label, data] : inputs) {
        const std::string expected = Hex(portable->ComputeBytes(data));
        EXPECT_EQ(Hex(hash->ComputeBytes(data)), expected) << label;
        for (const int32_t chunk : {1, 3800, 65536}) {
            // Byte-at-a-time feeding is skipped above 70000 bytes, which covers the three 0xFF
            // runs and 200003, because it would cost one call per byte.
            if (chunk == 1 && data.Length() > 70000)
                continue;
            hash->Initialize();
            // The last piece is what remains; for example, 200003 bytes in chunks of 65536 end
            // with a piece of 3395.
            for (int32_t index = 0; index < data.Length(); index += chunk)
                hash->TransformBytes(data, index, std::min(chunk, data.Length() - index));
            EXPECT_EQ(Hex(hash->TransformFinal()), expected) << label << " in chunks of " << chunk;
        }
    }
}

// Only the fast paths this processor has, each compared with the portable object built above.
INSTANTIATE_TEST_SUITE_P(Paths, Adler32PathTest, testing::ValuesIn(FastHashPathsOf({"TAdler32"})), HashOnPathParamName);
// A processor with none of the fast paths has nothing to compare.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Adler32PathTest);

TEST(ChecksumTest, FNV64IgnoresLeadingZeroBytes)
{
    const Ref<IHash> hash(new TFNV64());
    // Zero bytes only multiply the running value, and an odd multiplier modulo 2^64 maps only zero
    // to zero. So 1000 zeros giving zero shows the value starts at zero and stays there through
    // any prefix of zeros.
    EXPECT_EQ(Hex(hash->ComputeBytes(TBytes(1000))), "0000000000000000");
    TBytes prefixed(10 + 6);
    std::memcpy(prefixed.Data() + 10, "foobar", 6);
    EXPECT_EQ(Hex(hash->ComputeBytes(prefixed)), "0b91ae3f7ccdc5ef");
}

} // namespace
