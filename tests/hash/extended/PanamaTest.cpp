#include "hash/extended/HkPanama.h"
#include "support/CpuPaths.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

QUARIX_REGISTER_HASH("TPanama", new TPanama());

namespace {

std::string Hex(const Ref<IHash>& hash, const TBytes& data) { return ToLowerHex(hash->ComputeBytes(data)->GetBytes()); }

// Every length around the block edges, and messages that wrap the 32-stage
// buffer several times, fed in random splits: each path other than the
// portable one gives the portable path's digest, also from a clone taken in
// the middle.
class PanamaPathTest : public testing::TestWithParam<THashOnPath> {};

TEST_P(PanamaPathTest, AgreesWithThePortablePath)
{
    const TBytes message = TestBytes(3300, 41);
    const Ref<IHash> portable = MakePortable("TPanama");
    const Ref<IHash> hash = MakeOnPath(GetParam());
    SplitRandom random(5);
    for (int32_t length = 0; length <= 3300; length += 1 + length / 60) {
        const std::string expected = Hex(portable, TBytes::FromRange(message.Data(), length));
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
        ASSERT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), expected) << "length " << length;
        ASSERT_EQ(ToLowerHex(clone->TransformFinal()->GetBytes()), expected) << "length " << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PanamaPathTest, testing::ValuesIn(FastHashPathsOf({"TPanama"})), HashOnPathParamName);
// A processor with none of the fast paths has nothing to compare.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PanamaPathTest);

} // namespace
