#include "hash/core/HkCpuFeatures.h"
#include "hash/extended/HkPanama.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

QUARIX_REGISTER_HASH("TPanama", new TPanama());

namespace {

using namespace HkCpuFeatures;

const uint32_t kPaths[] = {0, AVX2, AVX512, ~0u};

std::string Hex(const Ref<IHash>& hash, const TBytes& data) { return ToLowerHex(hash->ComputeBytes(data)->GetBytes()); }

// The published values on every path; the shared known-answer test runs only
// the fastest one.
TEST(PanamaTest, PublishedValuesOnEveryPath)
{
    for (const uint32_t path : kPaths) {
        ScopedAllow guard(path);
        const Ref<IHash> hash(new TPanama());
        EXPECT_EQ(Hex(hash, TBytes()), "aa0cc954d757d7ac7779ca3342334ca471abd47d5952ac91ed837ecd5b16922b") << path;
        const std::string fox = "The quick brown fox jumps over the lazy dog";
        EXPECT_EQ(Hex(hash, TBytes::FromRange(reinterpret_cast<const uint8_t*>(fox.data()),
                                              static_cast<int32_t>(fox.size()))),
                  "5f5ca355b90ac622b0aa7e654ef5f27e9e75111415b48b8afe3add1c6b89cba1")
            << path;
    }
}

// Every length around the block edges, and messages that wrap the 32-stage
// buffer several times, fed in random splits: each path gives the portable
// path's digest, also from a clone taken in the middle.
TEST(PanamaTest, EveryPathAgreesWithThePortableOne)
{
    const TBytes message = TestBytes(3300, 41);
    std::vector<std::string> portable;
    {
        ScopedAllow guard(0);
        const Ref<IHash> hash(new TPanama());
        for (int32_t length = 0; length <= 3300; length += 1 + length / 60)
            portable.push_back(Hex(hash, TBytes::FromRange(message.Data(), length)));
    }
    for (const uint32_t path : kPaths) {
        ScopedAllow guard(path);
        const Ref<IHash> hash(new TPanama());
        SplitRandom random(path + 5);
        size_t k = 0;
        for (int32_t length = 0; length <= 3300; length += 1 + length / 60, ++k) {
            hash->Initialize();
            const int32_t half = length / 2;
            hash->TransformBytes(message, 0, half);
            const Ref<IHash> clone = hash->Clone();
            for (int32_t index = half; index < length;) {
                const auto piece = static_cast<int32_t>(std::min<uint32_t>(random.Below(200), length - index));
                hash->TransformBytes(message, index, piece);
                clone->TransformBytes(message, index, piece);
                index += piece;
            }
            ASSERT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), portable[k]) << path << " length " << length;
            ASSERT_EQ(ToLowerHex(clone->TransformFinal()->GetBytes()), portable[k]) << path << " length " << length;
        }
    }
}

} // namespace
