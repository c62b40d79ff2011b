/*
 * Registers MD4 and MD5 under their class names and checks MD5 against fixed digests. Inputs at
 * the padding edges must give the same digest whether fed whole, in two pieces cut at every point,
 * or byte by byte. A block taken from an odd index must match the same bytes copied out, and
 * ToString(false) must give upper-case hex.
 */
#include "hash/digest/HkMD4.h"
#include "hash/digest/HkMD5.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TMD4", new TMD4());
QUARIX_REGISTER_HASH("TMD5", new TMD5());

namespace {

std::string Md5Hex(const TBytes& data) { return ToLowerHex(MakeRef<TMD5>()->ComputeBytes(data)->GetBytes()); }

// 55 bytes leave room for the length in the last block; 56 to 63 need a
// second one; 64 bytes take a whole block of padding.
TEST(MDTest, PaddingEdgesAgreeWithFeedingInPieces)
{
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {55, "ef1772b6dff9a122358552954ad0df65"},
        {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"},
        {64, "014842d480b571495a4a0363793f7367"},
    };
    const Ref<IHash> md5(new TMD5());
    for (const auto& [length, digest] : cases) {
        const TBytes data = BytesOf(std::string(static_cast<size_t>(length), 'a'));
        EXPECT_EQ(Md5Hex(data), digest) << length;
        // Two pieces cut at every point, so the padding meets every buffer position.
        for (int32_t cut = 0; cut <= length; ++cut) {
            md5->Initialize();
            md5->TransformBytes(data, 0, cut);
            md5->TransformBytes(data, cut, length - cut);
            EXPECT_EQ(ToLowerHex(md5->TransformFinal()->GetBytes()), digest) << length << " cut at " << cut;
        }
        md5->Initialize();
        for (int32_t i = 0; i < length; ++i)
            md5->TransformBytes(data, i, 1);
        EXPECT_EQ(ToLowerHex(md5->TransformFinal()->GetBytes()), digest) << length << " byte by byte";
    }
}

TEST(MDTest, ABlockAtAnOddIndexGivesTheSameDigest)
{
    const TBytes data = TestBytes(70, 4);
    const Ref<IHash> hash(new TMD5());
    hash->Initialize();
    hash->TransformBytes(data, 3, 64);
    EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), Md5Hex(TBytes::FromRange(data.Data() + 3, 64)));
}

TEST(MDTest, ToStringIsUpperCaseHexadecimal)
{
    EXPECT_EQ(MakeRef<TMD5>()->ComputeString("abc", TEncoding::UTF8())->ToString(false),
              "900150983CD24FB0D6963F7D28E17F72");
}

} // namespace
