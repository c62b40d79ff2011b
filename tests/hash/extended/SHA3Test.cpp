#include "hash/core/HkCpuFeatures.h"
#include "hash/extended/HkSHA3.h"
#include "support/HashMakers.h"
#include "support/KnownAnswers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TSHA3_224", new TSHA3_224());
QUARIX_REGISTER_HASH("TSHA3_256", new TSHA3_256());
QUARIX_REGISTER_HASH("TSHA3_384", new TSHA3_384());
QUARIX_REGISTER_HASH("TSHA3_512", new TSHA3_512());
QUARIX_REGISTER_HASH("TKeccak_224", new TKeccak_224());
QUARIX_REGISTER_HASH("TKeccak_256", new TKeccak_256());
QUARIX_REGISTER_HASH("TKeccak_288", new TKeccak_288());
QUARIX_REGISTER_HASH("TKeccak_384", new TKeccak_384());
QUARIX_REGISTER_HASH("TKeccak_512", new TKeccak_512());

namespace {

// The permutation has a portable path, one with BMI's andn and rorx, and one
// with three-input logic: each against the published values, and against
// the portable one on many blocks.
TEST(SHA3Test, EveryPathGivesThePublishedValues)
{
    const TBytes data = TestBytes(5000, 9);
    for (const std::string name : {"TSHA3_224", "TSHA3_256", "TSHA3_384", "TSHA3_512", "TKeccak_224", "TKeccak_256",
                                   "TKeccak_288", "TKeccak_384", "TKeccak_512"}) {
        std::string portable;
        for (const uint32_t mask : {0u, HkCpuFeatures::AVX2 | HkCpuFeatures::BMI2, ~0u}) {
            HkCpuFeatures::ScopedAllow path(mask);
            const Ref<IHash> hash = FindHashMaker(name)();
            for (const KnownAnswer& answer : ReadKnownAnswers(name))
                EXPECT_EQ(ToLowerHex(hash->ComputeBytes(answer.input)->GetBytes()), answer.digest)
                    << name << " line " << answer.line << ", mask " << mask;
            const std::string digest = ToLowerHex(hash->ComputeBytes(data)->GetBytes());
            if (mask == 0)
                portable = digest;
            EXPECT_EQ(digest, portable) << name;
        }
    }
}

// The family bases keep the framework's Clone, which refuses.
class TPlainKeccak final : public TKeccak {
public:
    TPlainKeccak() : TKeccak(32) {}
};

TEST(SHA3Test, FamilyBasesDoNotClone)
{
    const Ref<IHash> hash(new TPlainKeccak());
    EXPECT_EQ(ToLowerHex(hash->ComputeString("abc", TEncoding::UTF8())->GetBytes()),
              "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");
    try {
        hash->Clone();
        FAIL() << "Clone of a family base";
    } catch (const ENotImplementedHashKitException& e) {
        EXPECT_STREQ(e.what(), "Clone function not implemented for \"TPlainKeccak\" hash");
    }
}

} // namespace
