#include "hash/digest/HkSHA0.h"
#include "hash/digest/HkSHA1.h"
#include "hash/digest/HkSHA2_224.h"
#include "hash/digest/HkSHA2_256.h"
#include "hash/digest/HkSHA2_384.h"
#include "hash/digest/HkSHA2_512.h"
#include "hash/digest/HkSHA2_512_224.h"
#include "hash/digest/HkSHA2_512_256.h"
#include "support/CpuPaths.h"
#include "support/HashMakers.h"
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

std::string Hex(const Ref<IHashResult>& result) { return ToLowerHex(result->GetBytes()); }

const std::vector<std::string> kNames = {"TSHA0",     "TSHA1",     "TSHA2_224",     "TSHA2_256",
                                         "TSHA2_384", "TSHA2_512", "TSHA2_512_224", "TSHA2_512_256"};

// Each compression path other than the portable one (the SHA extensions
// for SHA-1 and the 32-bit SHA-2, AVX2 with BMI2 for all of SHA-2, AVX-512
// with BMI2 for the 64-bit SHA-2), fed in random splits from an odd index
// (pieces of up to five blocks, so runs of one to four whole blocks reach the
// compression together), against the portable path fed the whole message.
class SHAPathTest : public testing::TestWithParam<THashOnPath> {};

TEST_P(SHAPathTest, AgreesWithThePortablePathByteForByte)
{
    const std::string& name = GetParam().hashName;
    const Ref<IHash> portable = MakePortable(name);
    const Ref<IHash> hash = MakeOnPath(GetParam());
    SplitRandom random(static_cast<uint64_t>(name.size()) + 3);
    for (int32_t length = 0; length < 3000; length += 1 + static_cast<int32_t>(random.Below(97))) {
        const TBytes message = TestBytes(length + 3, static_cast<uint32_t>(length));
        const std::string expected = Hex(portable->ComputeBytes(TBytes::FromRange(message.Data() + 3, length)));
        hash->Initialize();
        for (int32_t index = 3; index < message.Length();) {
            const auto piece = static_cast<int32_t>(std::min<uint32_t>(random.Below(700), message.Length() - index));
            hash->TransformBytes(message, index, piece);
            index += piece;
        }
        ASSERT_EQ(Hex(hash->TransformFinal()), expected) << name << ", length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SHAPathTest, testing::ValuesIn(FastHashPathsOf(kNames)), HashOnPathParamName);
// A processor with none of the fast paths has nothing to compare.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(SHAPathTest);

} // namespace
