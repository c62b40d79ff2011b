/*
 * Registers the 256- and 512-bit classes and checks two argument rules. TransformBytes refuses a
 * range that runs past the data, and its message names the count, the index and the array size. A
 * local subclass reaches the base constructor that takes a starting value, which refuses any
 * length but 64 bytes.
 */
#include "hash/extended/HkGOST3411_2012.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include "platform/Format.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TGOST3411_2012_256", new TGOST3411_2012_256());
QUARIX_REGISTER_HASH("TGOST3411_2012_512", new TGOST3411_2012_512());

namespace {

TEST(GOST3411_2012Test, ARangeOutsideTheArrayIsRefused)
{
    const Ref<IHash> hash(new TGOST3411_2012_512());
    const TBytes data(10);
    try {
        // Index 8 plus 3 bytes ends at 11, one past the 10-byte array.
        hash->TransformBytes(data, 8, 3);
        FAIL() << "no exception";
    } catch (const EArgumentOutOfRangeHashKitException& e) {
        EXPECT_STREQ(e.what(), "The range of 3 bytes at index 8 lies outside the array of 10 bytes");
    }
}

// Only the sized classes choose a starting value; one of another length
// cannot be passed in.
class TGOST3411_2012_WithIV : public TGOST3411_2012 {
public:
    explicit TGOST3411_2012_WithIV(const TBytes& iv) : TGOST3411_2012(64, iv) {}
};

TEST(GOST3411_2012Test, AStartingValueOfTheWrongLengthIsRefused)
{
    // Empty, the 256-bit length, and one byte on either side of 64.
    for (const int32_t length : {0, 32, 63, 65}) {
        try {
            MakeRef<TGOST3411_2012_WithIV>(TBytes(length));
            FAIL() << "no exception for " << length;
        } catch (const EArgumentInvalidHashKitException& e) {
            EXPECT_EQ(std::string(e.what()), Format("The starting value must be 64 bytes long, not %d", {length}));
        }
    }
    // 64 zero bytes are the starting value of the 512-bit function.
    const TBytes data = TestBytes(100, 2);
    // Giving the zero value explicitly must change nothing against the default 512-bit object.
    EXPECT_EQ(ToLowerHex(MakeRef<TGOST3411_2012_WithIV>(TBytes(64))->ComputeBytes(data)->GetBytes()),
              ToLowerHex(MakeRef<TGOST3411_2012_512>()->ComputeBytes(data)->GetBytes()));
}

} // namespace
