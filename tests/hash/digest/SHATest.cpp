#include "hash/core/HkCpuFeatures.h"
#include "hash/digest/HkSHA0.h"
#include "hash/digest/HkSHA1.h"
#include "hash/digest/HkSHA2_224.h"
#include "hash/digest/HkSHA2_256.h"
#include "hash/digest/HkSHA2_384.h"
#include "hash/digest/HkSHA2_512.h"
#include "hash/digest/HkSHA2_512_224.h"
#include "hash/digest/HkSHA2_512_256.h"
#include "support/HashMakers.h"
#include "support/KnownAnswers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TSHA0", new TSHA0());
QUARIX_REGISTER_HASH("TSHA1", new TSHA1());
QUARIX_REGISTER_HASH("TSHA2_224", new TSHA2_224());
QUARIX_REGISTER_HASH("TSHA2_256", new TSHA2_256());
QUARIX_REGISTER_HASH("TSHA2_384", new TSHA2_384());
QUARIX_REGISTER_HASH("TSHA2_512", new TSHA2_512());
QUARIX_REGISTER_HASH("TSHA2_512_224", new TSHA2_512_224());
QUARIX_REGISTER_HASH("TSHA2_512_256", new TSHA2_512_256());

namespace {

using namespace HkCpuFeatures;

std::string Hex(const Ref<IHashResult>& result) { return ToLowerHex(result->GetBytes()); }

const std::vector<std::string> kNames = {"TSHA0",     "TSHA1",     "TSHA2_224",     "TSHA2_256",
                                         "TSHA2_384", "TSHA2_512", "TSHA2_512_224", "TSHA2_512_256"};

// Each compression path: the portable one, the SHA extensions (SHA-1 and
// the 32-bit SHA-2), AVX2 with BMI2 (all of SHA-2) and AVX-512 with BMI2
// (the 64-bit SHA-2).
class SHAPathTest : public testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override
    {
        if ((Detected() & GetParam()) != GetParam())
            GTEST_SKIP() << "the processor lacks this path's instruction sets";
    }
};

TEST_P(SHAPathTest, KnownAnswers)
{
    const ScopedAllow guard(GetParam());
    for (const std::string& name : kNames) {
        const Ref<IHash> hash = FindHashMaker(name)();
        for (const KnownAnswer& answer : ReadKnownAnswers(name))
            EXPECT_EQ(Hex(hash->ComputeBytes(answer.input)), answer.digest) << name << " line " << answer.line;
    }
}

// The path under test, fed in random splits from an odd index (pieces of
// up to five blocks, so runs of one to four whole blocks reach the
// compression together), against another path fed the whole message: the portable path against everything
// the processor has, every other path against the portable one.
TEST_P(SHAPathTest, AgreesWithAnotherPathByteForByte)
{
    const uint32_t other = GetParam() == 0 ? Detected() : 0;
    SplitRandom random(GetParam() + 3);
    for (const std::string& name : kNames) {
        const Ref<IHash> hash = FindHashMaker(name)();
        for (int32_t length = 0; length < 3000; length += 1 + static_cast<int32_t>(random.Below(97))) {
            const TBytes message = TestBytes(length + 3, static_cast<uint32_t>(length));
            std::string expected;
            {
                const ScopedAllow guard(other);
                expected = Hex(hash->ComputeBytes(TBytes::FromRange(message.Data() + 3, length)));
            }
            const ScopedAllow guard(GetParam());
            hash->Initialize();
            for (int32_t index = 3; index < message.Length();) {
                const auto piece =
                    static_cast<int32_t>(std::min<uint32_t>(random.Below(700), message.Length() - index));
                hash->TransformBytes(message, index, piece);
                index += piece;
            }
            ASSERT_EQ(Hex(hash->TransformFinal()), expected) << name << ", length " << length;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SHAPathTest, testing::Values(0u, SHA | SSE41, AVX2 | BMI2, AVX512 | BMI2),
                         [](const testing::TestParamInfo<uint32_t>& param) {
                             switch (param.param) {
                             case 0:
                                 return std::string("Portable");
                             case SHA | SSE41:
                                 return std::string("ShaExtensions");
                             case AVX2 | BMI2:
                                 return std::string("Avx2Bmi2");
                             default:
                                 return std::string("Avx512Bmi2");
                             }
                         });

} // namespace
