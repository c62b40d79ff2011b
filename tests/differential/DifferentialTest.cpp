// Our hash classes against independent implementations: the same bytes,
// ours fed in random splits (zero-length pieces and odd indexes included),
// the oracle fed the whole message.
#include "Oracles.h"

#include "support/TestData.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Returns a sorted, duplicate-free list of lengths: fixed edges, one below, at and above one, two
// and three blocks (clamped at zero), the row's extra lengths, and twenty pseudo-random lengths
// under 20000.
std::vector<int32_t> LengthsFor(const DifferentialRow& row, int32_t blockSize)
{
    std::set<int32_t> lengths = {0,  1,  2,  3,  7,   8,   9,   15,  16,  17,  31,   32,    33,    55,   56,
                                 57, 63, 64, 65, 111, 112, 113, 127, 128, 129, 1000, 65535, 65536, 65537};
    for (const int32_t k : {1, 2, 3})
        for (const int32_t d : {-1, 0, 1})
            lengths.insert(std::max(0, k * blockSize + d));
    lengths.insert(row.extraLengths.begin(), row.extraLengths.end());
    // The seed depends only on the name's length, so a row's lengths repeat from run to run; a
    // 17-character name seeds 17*131+5 = 2232.
    SplitRandom random(static_cast<uint64_t>(row.name.size()) * 131 + 5);
    for (int32_t i = 0; i < 20; ++i)
        lengths.insert(static_cast<int32_t>(random.Below(20000)));
    return {lengths.begin(), lengths.end()};
}

class DifferentialTest : public testing::TestWithParam<DifferentialRow> {};

TEST_P(DifferentialTest, AgreesByteForByte)
{
    const DifferentialRow& row = GetParam();
    const Ref<IHash> hash = row.ours();
    // One generator serves every length of the row, so the splits vary between lengths but repeat
    // from run to run.
    SplitRandom random(99);
    for (const int32_t length : LengthsFor(row, hash->GetBlockSize())) {
        // Five extra bytes let the split pass start at index 5; the seed depends on the length, so
        // each length gets different bytes.
        const TBytes message = TestBytes(length + 5, static_cast<uint32_t>(length) * 7 + 3);
        const TBytes exact = TBytes::FromRange(message.Data() + 5, length);
        const std::string expected = ToLowerHex(row.oracle(exact));
        ASSERT_EQ(ToLowerHex(hash->ComputeBytes(exact)->GetBytes()), expected) << "length " << length;
        // Random splits, starting at an odd index of a larger array.
        hash->Initialize();
        int32_t index = 5;
        while (index < message.Length()) {
            // Pieces run from 0 to 299 bytes and are capped at what remains; a zero piece leaves
            // index unchanged, and the loop simply draws again.
            const auto piece = static_cast<int32_t>(std::min<uint32_t>(random.Below(300), message.Length() - index));
            hash->TransformBytes(message, index, piece);
            index += piece;
        }
        ASSERT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), expected) << "length " << length << " in pieces";
    }
}

// Each row becomes one test named by its row name, and the name-keyed table keeps those names
// unique, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Oracles, DifferentialTest, testing::ValuesIn(DifferentialRows()),
                         [](const testing::TestParamInfo<DifferentialRow>& param) { return param.param.name; });

} // namespace
