#include "hash/extended/HkWhirlPool.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TWhirlPool", new TWhirlPool());

namespace {

TEST(WhirlPoolTest, NameSizesAndMarkers)
{
    const Ref<IHash> hash(new TWhirlPool());
    EXPECT_EQ(hash->GetName(), "TWhirlPool");
    EXPECT_EQ(hash->GetBlockSize(), 64);
    EXPECT_EQ(hash->GetHashSize(), 64);
    EXPECT_TRUE(Supports<ICryptoHash>(hash));
    EXPECT_TRUE(Supports<ITransformCore>(hash));
    EXPECT_TRUE(Supports<IBlockHash>(hash));
}

} // namespace
