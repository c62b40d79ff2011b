#include "hash/extended/HkHaval.h"
#include "support/HashMakers.h"

#include "platform/Format.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("THaval_5_128", new THaval_5_128());
QUARIX_REGISTER_HASH("THaval_5_160", new THaval_5_160());
QUARIX_REGISTER_HASH("THaval_5_192", new THaval_5_192());
QUARIX_REGISTER_HASH("THaval_5_224", new THaval_5_224());
QUARIX_REGISTER_HASH("THaval_5_256", new THaval_5_256());

namespace {

TEST(HavalTest, NamesSizesAndMarkers)
{
    const std::vector<std::pair<Ref<IHash>, std::string>> cases = {
        {Ref<IHash>(new THaval_5_128()), "THaval_5_128"}, {Ref<IHash>(new THaval_5_160()), "THaval_5_160"},
        {Ref<IHash>(new THaval_5_192()), "THaval_5_192"}, {Ref<IHash>(new THaval_5_224()), "THaval_5_224"},
        {Ref<IHash>(new THaval_5_256()), "THaval_5_256"},
    };
    int32_t size = 16;
    for (const auto& [hash, name] : cases) {
        EXPECT_EQ(hash->GetName(), name);
        EXPECT_EQ(hash->GetHashSize(), size);
        EXPECT_EQ(hash->GetBlockSize(), 128);
        EXPECT_TRUE(Supports<ICryptoHash>(hash));
        EXPECT_TRUE(Supports<ITransformCore>(hash));
        size += 4;
    }
}

// The digest is folded from the 8-word state: a size beyond it is refused
// when the object is made, instead of reading past the state.
class THaval5_OtherSize : public THaval5 {
public:
    explicit THaval5_OtherSize(int32_t hashSize) : THaval5(hashSize) {}
};

TEST(HavalTest, ADigestSizeBeyondTheStateIsRefused)
{
    for (const int32_t size : {0, 33, 64, -4}) {
        try {
            MakeRef<THaval5_OtherSize>(size);
            FAIL() << "no exception for " << size;
        } catch (const EArgumentInvalidHashKitException& e) {
            EXPECT_EQ(std::string(e.what()), Format("HAVAL digest size must be 1 to 32 bytes, not %d", {size}));
        }
    }
}

} // namespace
