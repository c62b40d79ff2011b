#include "hash/digest/HkRIPEMD128.h"
#include "hash/digest/HkRIPEMD160.h"
#include "hash/digest/HkRIPEMD256.h"
#include "hash/digest/HkRIPEMD320.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TRIPEMD128", new TRIPEMD128());
QUARIX_REGISTER_HASH("TRIPEMD160", new TRIPEMD160());
QUARIX_REGISTER_HASH("TRIPEMD256", new TRIPEMD256());
QUARIX_REGISTER_HASH("TRIPEMD320", new TRIPEMD320());

namespace {

TEST(RIPEMDTest, NamesSizesAndMarkers)
{
    const struct {
        Ref<IHash> hash;
        const char* name;
        int32_t hashSize;
    } cases[] = {
        {Ref<IHash>(new TRIPEMD128()), "TRIPEMD128", 16},
        {Ref<IHash>(new TRIPEMD160()), "TRIPEMD160", 20},
        {Ref<IHash>(new TRIPEMD256()), "TRIPEMD256", 32},
        {Ref<IHash>(new TRIPEMD320()), "TRIPEMD320", 40},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.hash->GetName(), c.name);
        EXPECT_EQ(c.hash->GetHashSize(), c.hashSize) << c.name;
        EXPECT_EQ(c.hash->GetBlockSize(), 64) << c.name;
        EXPECT_TRUE(Supports<ICryptoHash>(c.hash)) << c.name;
        EXPECT_TRUE(Supports<ITransformCore>(c.hash)) << c.name;
        EXPECT_TRUE(Supports<IBlockHash>(c.hash)) << c.name;
        EXPECT_FALSE(Supports<IHashWithKey>(c.hash)) << c.name;
    }
}

} // namespace
