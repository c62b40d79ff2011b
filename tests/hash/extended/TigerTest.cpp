/*
 * Registers the five-pass Tiger and Tiger2 classes at three digest sizes and tests the family
 * bases, which take a digest size in bytes and a pass count. Names follow the pattern class,
 * passes, bits, as the GetName checks show. Three passes must give known digests. An unsupported
 * pass count still hashes and shows in the name, but Clone refuses it. Sizes of 0, -1 or beyond 24
 * bytes are refused at construction, and the bases keep the framework's Clone, which refuses.
 */
#include "hash/extended/HkTiger.h"
#include "hash/extended/HkTiger2.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include "platform/Exception.h"

#include "support/ExpectRaises.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TTiger_5_128", new TTiger_128());
QUARIX_REGISTER_HASH("TTiger_5_160", new TTiger_160());
QUARIX_REGISTER_HASH("TTiger_5_192", new TTiger_192());
QUARIX_REGISTER_HASH("TTiger2_5_128", new TTiger2_128());
QUARIX_REGISTER_HASH("TTiger2_5_160", new TTiger2_160());
QUARIX_REGISTER_HASH("TTiger2_5_192", new TTiger2_192());

namespace {

std::string Hex(const Ref<IHash>& hash, const std::string& text)
{
    // Hashes the text's bytes and gives the digest as lower-case hex.
    return ToLowerHex(hash->ComputeBytes(BytesOf(text))->GetBytes());
}

// With three passes the classes give the published Tiger and Tiger2 values.
TEST(TigerTest, ThreePassesGiveThePublishedDigests)
{
    EXPECT_EQ(Hex(MakeRef<TTiger>(24, 3), ""), "3293ac630c13f0245f92bbb1766e16167a4e58492dde73f3");
    EXPECT_EQ(Hex(MakeRef<TTiger>(24, 3), "abc"), "2aab1484e8c158f2bfb8c5ff41b57a525129131c957b5f93");
    EXPECT_EQ(Hex(MakeRef<TTiger2>(24, 3), ""), "4441be75f6018773c206c22745374b924aa8313fef919f41");
}

// An unsupported pass count still hashes, but such an object cannot be cloned.
TEST(TigerTest, CloneRefusesUnsupportedPassCounts)
{
    // The sized classes also take a size and a pass count; 6 is outside the counts Clone accepts.
    const Ref<IHash> tiger(new TTiger_128(16, 6));
    const Ref<IHash> tiger2(new TTiger2_192(24, 6));
    EXPECT_EQ(tiger->GetName(), "TTiger_6_128");
    EXPECT_EQ(tiger2->GetName(), "TTiger2_6_192");
    // A digest unlike the default five-pass one shows the pass count is really used.
    EXPECT_NE(Hex(tiger, "abc"), Hex(MakeRef<TTiger_128>(), "abc"));
    ExpectRaises<EArgumentInvalidHashKitException>([&] { tiger->Clone(); },
                                                   "Specified HashRound Is Invalid or UnSupported \"6\"");
    ExpectRaises<EArgumentInvalidHashKitException>([&] { tiger2->Clone(); },
                                                   "Specified HashRound Is Invalid or UnSupported \"6\"");
    // Each accepted count clones to an object of the same name, so with the same passes and size.
    for (const uint8_t rounds : {3, 4, 8})
        EXPECT_EQ(TTiger_192(24, rounds).Clone()->GetName(), TTiger_192(24, rounds).GetName());
}

// The digest is cut from the three 64-bit state words: no size beyond them.
TEST(TigerTest, HashSizesOutsideTheStateAreRefused)
{
    // 0 and -1 lie below any size; 25 and 32 go past the 24 bytes the three words hold.
    for (const int32_t size : {0, -1, 25, 32}) {
        const std::string message = "Specified HashSize Is Invalid or UnSupported \"" + std::to_string(size) + "\"";
        ExpectRaises<EArgumentInvalidHashKitException>([&] { TTiger(size, 5); }, message);
        ExpectRaises<EArgumentInvalidHashKitException>([&] { TTiger2(size, 5); }, message);
    }
}

TEST(TigerTest, TheFamilyBasesKeepTheDefaultClone)
{
    ExpectRaises<ENotImplementedHashKitException>([] { MakeRef<TTiger>(24, 5)->Clone(); },
                                                  "Clone function not implemented for \"TTiger_5_192\" hash");
    // 20 bytes with 3 passes names itself TTiger2_3_160: the name gives bits, not bytes.
    ExpectRaises<ENotImplementedHashKitException>([] { MakeRef<TTiger2>(20, 3)->Clone(); },
                                                  "Clone function not implemented for \"TTiger2_3_160\" hash");
}

} // namespace
