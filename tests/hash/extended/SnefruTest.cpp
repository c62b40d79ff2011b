#include "hash/extended/HkSnefru.h"
#include "support/ExpectRaises.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <set>

QUARIX_REGISTER_HASH("TSnefru_8_128", new TSnefru(8, 16));
QUARIX_REGISTER_HASH("TSnefru_8_256", new TSnefru(8, 32));
QUARIX_REGISTER_HASH("TSnefru_1_256", new TSnefru(1, 32));
QUARIX_REGISTER_HASH("TSnefru_5_128", new TSnefru(5, 16));

namespace {

std::string Hex(const Ref<IHash>& hash, const TBytes& data) { return ToLowerHex(hash->ComputeBytes(data)->GetBytes()); }

// The empty message compresses one all-zero work area in both forms, so the
// short digest is the first half of the long one.
TEST(SnefruTest, TheEmptyMessageGivesTheSameFirstHalfInBothForms)
{
    const std::string shortForm = Hex(MakeRef<TSnefru>(8, 16), TBytes());
    const std::string longForm = Hex(MakeRef<TSnefru>(8, 32), TBytes());
    EXPECT_EQ(shortForm, "8617f366566a011837f4fb4ba5bedea2");
    EXPECT_EQ(longForm.substr(0, 32), shortForm);
}

// Every level runs its own number of passes: eight levels, eight digests.
TEST(SnefruTest, EachSecurityLevelGivesItsOwnDigest)
{
    const TBytes data = TestBytes(100, 3);
    for (const uint8_t size : {16, 32}) {
        std::set<std::string> digests;
        for (int32_t level = 1; level <= 8; ++level)
            digests.insert(Hex(MakeRef<TSnefru>(level, size), data));
        EXPECT_EQ(digests.size(), 8u) << int32_t{size};
    }
}

// The S-box table serves eight passes, and the work area holds a state of 16
// or 32 bytes: the constructor refuses anything else before it allocates.
TEST(SnefruTest, TheConstructorRefusesLevelsAndSizesTheTablesDoNotServe)
{
    const struct {
        int32_t level;
        uint8_t hashSize;
        const char* message;
    } refused[] = {
        {0, 16, "Specified SecurityLevel Is Invalid or UnSupported \"0\""},
        {-1, 32, "Specified SecurityLevel Is Invalid or UnSupported \"-1\""},
        {9, 16, "Specified SecurityLevel Is Invalid or UnSupported \"9\""},
        {INT32_MIN, 32, "Specified SecurityLevel Is Invalid or UnSupported \"-2147483648\""},
        {INT32_MAX, 16, "Specified SecurityLevel Is Invalid or UnSupported \"2147483647\""},
        {8, 0, "Specified HashSize Is Invalid or UnSupported \"0\""},
        {8, 20, "Specified HashSize Is Invalid or UnSupported \"20\""},
        {8, 64, "Specified HashSize Is Invalid or UnSupported \"64\""},
        {8, 255, "Specified HashSize Is Invalid or UnSupported \"255\""},
    };
    for (const auto& c : refused)
        ExpectRaises<EArgumentInvalidHashKitException>([&] { TSnefru(c.level, c.hashSize); }, c.message);
}

// Clone checks the hash size as it stands on the object.
TEST(SnefruTest, CloneRefusesAHashSizeChangedAfterConstruction)
{
    const auto snefru = MakeRef<TSnefru>(8, 16);
    snefru->SetHashSize(20);
    ExpectRaises<EArgumentInvalidHashKitException>([&] { snefru->Clone(); },
                                                   "Specified HashSize Is Invalid or UnSupported \"20\"");
}

} // namespace
