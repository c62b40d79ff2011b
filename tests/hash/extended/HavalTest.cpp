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
