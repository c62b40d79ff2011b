#include "hash/digest/HkHAS160.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("THAS160", new THAS160());

namespace {

TEST(HAS160Test, NameSizesAndMarkers)
{
    const Ref<IHash> hash(new THAS160());
    EXPECT_EQ(hash->GetName(), "THAS160");
    EXPECT_EQ(hash->GetHashSize(), 20);
    EXPECT_EQ(hash->GetBlockSize(), 64);
    EXPECT_TRUE(Supports<ICryptoHash>(hash));
    EXPECT_TRUE(Supports<ITransformCore>(hash));
    EXPECT_TRUE(Supports<IBlockHash>(hash));
}

} // namespace
