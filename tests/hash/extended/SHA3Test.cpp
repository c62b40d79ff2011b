/*
 * Registers the four SHA-3 and five Keccak sizes. It also checks that a class taken straight from
 * the Keccak base hashes correctly but refuses to clone, since only the sized classes supply a
 * Clone.
 */
#include "hash/extended/HkSHA3.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TSHA3_224", new TSHA3_224());
QUARIX_REGISTER_HASH("TSHA3_256", new TSHA3_256());
QUARIX_REGISTER_HASH("TSHA3_384", new TSHA3_384());
QUARIX_REGISTER_HASH("TSHA3_512", new TSHA3_512());
QUARIX_REGISTER_HASH("TKeccak_224", new TKeccak_224());
QUARIX_REGISTER_HASH("TKeccak_256", new TKeccak_256());
QUARIX_REGISTER_HASH("TKeccak_288", new TKeccak_288());
QUARIX_REGISTER_HASH("TKeccak_384", new TKeccak_384());
QUARIX_REGISTER_HASH("TKeccak_512", new TKeccak_512());

namespace {

// The family bases keep the framework's Clone, which refuses.
class TPlainKeccak final : public TKeccak {
public:
    // 32 is the digest size in bytes, matching the 64 hex digits expected below.
    TPlainKeccak() : TKeccak(32) {}
};

TEST(SHA3Test, FamilyBasesDoNotClone)
{
    const Ref<IHash> hash(new TPlainKeccak());
    // Hashing first shows the object works, so the later failure is Clone alone.
    EXPECT_EQ(ToLowerHex(hash->ComputeString("abc", TEncoding::UTF8())->GetBytes()),
              "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45");
    try {
        hash->Clone();
        FAIL() << "Clone of a family base";
    } catch (const ENotImplementedHashKitException& e) {
        // The quoted name is the subclass's own, not the base's.
        EXPECT_STREQ(e.what(), "Clone function not implemented for \"TPlainKeccak\" hash");
    }
}

} // namespace
