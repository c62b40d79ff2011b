#include "hash/extended/HkPanama.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TPanama", new TPanama());

namespace {

TEST(PanamaTest, NameSizesAndMarkers)
{
    const Ref<IHash> hash(new TPanama());
    EXPECT_EQ(hash->GetName(), "TPanama");
    EXPECT_EQ(hash->GetBlockSize(), 32);
    EXPECT_EQ(hash->GetHashSize(), 32);
    EXPECT_TRUE(Supports<ICryptoHash>(hash));
    EXPECT_TRUE(Supports<ITransformCore>(hash));
    EXPECT_TRUE(Supports<IBlockHash>(hash));
}

} // namespace
