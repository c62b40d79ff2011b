#include "hash/extended/HkRadioGatun32.h"
#include "hash/extended/HkRadioGatun64.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TRadioGatun32", new TRadioGatun32());
QUARIX_REGISTER_HASH("TRadioGatun64", new TRadioGatun64());

namespace {

TEST(RadioGatunTest, NamesSizesAndMarkers)
{
    struct Case {
        Ref<IHash> hash;
        std::string name;
        int32_t blockSize;
    };
    for (const Case& c : {Case{Ref<IHash>(new TRadioGatun32()), "TRadioGatun32", 12},
                          Case{Ref<IHash>(new TRadioGatun64()), "TRadioGatun64", 24}}) {
        EXPECT_EQ(c.hash->GetName(), c.name);
        EXPECT_EQ(c.hash->GetBlockSize(), c.blockSize);
        EXPECT_EQ(c.hash->GetHashSize(), 32);
        EXPECT_TRUE(Supports<ICryptoHash>(c.hash));
        EXPECT_TRUE(Supports<ITransformCore>(c.hash));
    }
}

} // namespace
