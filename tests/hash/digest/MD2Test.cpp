#include "hash/digest/HkMD2.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TMD2", new TMD2());

namespace {

TEST(MD2Test, NameSizesAndMarkers)
{
    const Ref<IHash> hash(new TMD2());
    EXPECT_EQ(hash->GetName(), "TMD2");
    EXPECT_EQ(hash->GetBlockSize(), 16);
    EXPECT_EQ(hash->GetHashSize(), 16);
    EXPECT_EQ(hash->GetBufferSize(), 65536);
    EXPECT_TRUE(Supports<ICryptoHash>(hash));
    EXPECT_TRUE(Supports<ITransformCore>(hash));
    EXPECT_TRUE(Supports<IBlockHash>(hash));
    EXPECT_FALSE(Supports<IHashWithKey>(hash));
}

// All zeros is MD2's starting state, and the constructor leaves state and
// checksum zeroed: a new object needs no Initialize.
TEST(MD2Test, ANewObjectDigestsCorrectlyWithoutInitialize)
{
    const Ref<IHash> hash(new TMD2());
    hash->TransformBytes(BytesOf("abc"));
    EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), "da853b0d3f88d99b30283a69e6ded6bb");
}

} // namespace
