/*
 * These tests check THashResult, which wraps a byte array. Its hex text is in upper case, either
 * plain or with a dash between bytes. Its integer views read the bytes big-endian and raise unless
 * the array is exactly the size of the type, while the integer constructors write the bytes the
 * same way round. The tests also check that it keeps the very array it was given, that equality
 * requires equal length and bytes, and that its hash code folds its Base64 text.
 */
#include "hash/core/HkHashKitTypes.h"
#include "hash/core/HkHashResult.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

Ref<IHashResult> Result(const std::string& hex) { return Ref<IHashResult>(new THashResult(HexToBytes(hex))); }

TEST(HashResultTest, HexTextWithAndWithoutGroups)
{
    struct Case {
        std::string bytes, plain, grouped;
    };
    // An empty array gives empty text in both forms. A single byte has no dash to add.
    for (const Case& c : std::vector<Case>{{"0a1bff", "0A1BFF", "0A-1B-FF"}, {"0a", "0A", "0A"}, {"", "", ""}}) {
        EXPECT_EQ(Result(c.bytes)->ToString(false), c.plain);
        EXPECT_EQ(Result(c.bytes)->ToString(true), c.grouped);
    }
}

TEST(HashResultTest, IntegerViewsReadBigEndianAndDemandTheirExactSize)
{
    // The bytes 80 00 00 01 read unsigned as 2147483649. The same bits as signed are 2147483649 -
    // 2^32 = -2147483647.
    EXPECT_EQ(Result("80000001")->GetUInt32(), 2147483649u);
    EXPECT_EQ(Result("80000001")->GetInt32(), -2147483647);
    EXPECT_EQ(Result("ab")->GetUInt8(), 0xab);
    EXPECT_EQ(Result("1234")->GetUInt16(), 0x1234);
    EXPECT_EQ(Result("0102030405060708")->GetUInt64(), 0x0102030405060708ull);

    try {
        Result("0102")->GetUInt8();
        FAIL() << "no exception";
    } catch (const EInvalidOperationHashKitException& e) {
        EXPECT_STREQ(e.what(), "The size of the byte array (2) and integer type (1) have to match.");
    }
    EXPECT_THROW(Result("01")->GetUInt16(), EInvalidOperationHashKitException);
    EXPECT_THROW(Result("010203")->GetUInt32(), EInvalidOperationHashKitException);
    EXPECT_THROW(Result("0102030405")->GetInt32(), EInvalidOperationHashKitException);
    EXPECT_THROW(Result("01020304")->GetUInt64(), EInvalidOperationHashKitException);
}

TEST(HashResultTest, IntegerConstructorsWriteMostSignificantByteFirst)
{
    EXPECT_EQ(ToLowerHex(MakeRef<THashResult>(uint64_t{1})->GetBytes()), "0000000000000001");
    EXPECT_EQ(ToLowerHex(MakeRef<THashResult>(uint32_t{1})->GetBytes()), "00000001");
}

TEST(HashResultTest, KeepsAndHandsOutTheVeryArrayItWasGiven)
{
    const TBytes bytes = HexToBytes("0102");
    const auto result = MakeRef<THashResult>(bytes);
    EXPECT_TRUE(result->GetBytes().SameArray(bytes));
}

TEST(HashResultTest, EqualityNeedsEqualLengths)
{
    EXPECT_TRUE(Result("0102")->IsEqual(Result("0102")));
    EXPECT_FALSE(Result("0102")->IsEqual(Result("010203")));
    EXPECT_FALSE(Result("0102")->IsEqual(Result("0103")));
    EXPECT_TRUE(Result("")->IsEqual(Result("")));
    // A nil result is never equal, even to an empty one.
    EXPECT_FALSE(Result("")->IsEqual(nullptr));
}

TEST(HashResultTest, HashCodeFoldsTheUpperCasedBase64Text)
{
    EXPECT_EQ(Result("616263")->GetHashCode(), 3003658); // "abc" -> YWJj -> YWJJ
    EXPECT_EQ(Result("")->GetHashCode(), 0);
}

} // namespace
