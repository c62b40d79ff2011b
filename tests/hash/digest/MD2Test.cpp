#include "hash/digest/HkMD2.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TMD2", new TMD2());

namespace {

// All zeros is MD2's starting state, and the constructor leaves state and
// checksum zeroed: a new object needs no Initialize.
TEST(MD2Test, ANewObjectDigestsCorrectlyWithoutInitialize)
{
    const Ref<IHash> hash(new TMD2());
    hash->TransformBytes(BytesOf("abc"));
    EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), "da853b0d3f88d99b30283a69e6ded6bb");
}

} // namespace
