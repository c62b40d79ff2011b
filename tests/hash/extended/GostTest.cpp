#include "hash/extended/HkGost.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TGost", new TGost());

namespace {

TEST(GostTest, NameSizesAndMarkers)
{
    const Ref<IHash> hash(new TGost());
    EXPECT_EQ(hash->GetName(), "TGost");
    EXPECT_EQ(hash->GetBlockSize(), 32);
    EXPECT_EQ(hash->GetHashSize(), 32);
    EXPECT_TRUE(Supports<ICryptoHash>(hash));
    EXPECT_TRUE(Supports<ITransformCore>(hash));
    EXPECT_TRUE(Supports<IBlockHash>(hash));
}

} // namespace
