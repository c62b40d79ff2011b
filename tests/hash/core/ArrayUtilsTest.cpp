/*
 * Checks the array helpers and Nullable at their edges. Fills cover a half-open range and do
 * nothing on an empty range, an empty array or a null pointer. Concatenation keeps order, matrix
 * cloning gives each row its own storage, and the constant-time comparison takes length into
 * account. Plain assignment shares elements until Copy or SetLength gives one side storage of its
 * own. Nullable returns its value or a set default, or throws by the kind of failure.
 */
#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkNullable.h"

#include <gtest/gtest.h>

namespace {

TEST(ArrayUtilsTest, FillsRespectTheirRange)
{
    TBytes bytes(5);
    // The end is exclusive: 1 to 4 fills indices 1, 2 and 3.
    FillBytes(bytes, 1, 4, 7);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.end()), (std::vector<uint8_t>{0, 7, 7, 7, 0}));
    FillBytes(bytes, 2, 2, 9); // start equal to end changes nothing
    EXPECT_EQ(bytes[2], 7);
    FillBytes(TBytes(), 0, 3, 1); // an empty array is left alone
    // A null pointer with a count of 10 must be left untouched.
    FillMemory(nullptr, 10, 1);

    THashKitUInt64Array words(3);
    FillUInt64(words, 0, 3, ~0ull);
    ZeroFillUInt64(words);
    EXPECT_EQ(words[2], 0u);
}

TEST(ArrayUtilsTest, ConcatenateJoinsInOrder)
{
    EXPECT_EQ(ConcatenateUInt32({}, {}).Length(), 0);
    const auto joined = ConcatenateUInt32({1, 2}, {3});
    EXPECT_EQ(std::vector<uint32_t>(joined.begin(), joined.end()), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(ArrayUtilsTest, CloneMatrixCopiesEveryRow)
{
    THashKitMatrixUInt32Array matrix(2);
    matrix[0] = {1, 2};
    matrix[1] = {3};
    const auto copy = CloneMatrixUInt32(matrix);
    // The copy's rows are separate arrays, so this write leaves the original's row at 1.
    copy[0][0] = 99;
    EXPECT_EQ(matrix[0][0], 1u);
    EXPECT_EQ(copy[1].Length(), 1);
    ZeroFillMatrixUInt32(matrix);
    EXPECT_EQ(matrix[1][0], 0u);
    // Zero-filling keeps every row's length.
    EXPECT_EQ(matrix[0].Length(), 2);
}

TEST(ArrayUtilsTest, ConstantTimeEqual)
{
    EXPECT_TRUE(ConstantTimeEqual({1, 2}, {1, 2}));
    // Different lengths compare unequal even when the shorter array is a prefix of the longer one.
    EXPECT_FALSE(ConstantTimeEqual({1, 2}, {1, 2, 3}));
    EXPECT_FALSE(ConstantTimeEqual({1, 2}, {1, 3}));
    EXPECT_TRUE(ConstantTimeEqual({}, {}));
}

TEST(ArrayUtilsTest, SharedArraysAndExplicitCopies)
{
    TBytes a{1, 2, 3};
    TBytes shared = a;
    shared[0] = 9; // assignment shares the elements
    EXPECT_EQ(a[0], 9);
    TBytes copy = a.Copy();
    copy[0] = 1;
    EXPECT_EQ(a[0], 9);
    shared.SetLength(5); // resizing gives the resizer an array of its own
    shared[1] = 7;
    // The resize detached the array from a, so a keeps 2, and the new slots are zero.
    EXPECT_EQ(a[1], 2);
    EXPECT_EQ(shared[4], 0);
}

TEST(NullableTest, ValueDefaultOrError)
{
    EXPECT_EQ(Nullable<int32_t>::Create(4).GetValue(), 4);
    Nullable<int32_t> empty;
    EXPECT_TRUE(empty.IsNull());
    try {
        empty.GetValue();
        FAIL() << "no exception";
    } catch (const ENullReferenceHashKitException& e) {
        EXPECT_STREQ(e.what(), "Attempted to get a null value.");
    }
    // With DefaultValue and HasDefault set, an empty Nullable returns the default instead of
    // throwing.
    empty.DefaultValue = 8;
    empty.HasDefault = "I";
    EXPECT_EQ(empty.GetValue(), 8);

    struct Other {};
    try {
        // A type outside the supported kinds throws even though a value is present.
        Nullable<Other>::Create(Other{}).GetValue();
        FAIL() << "no exception";
    } catch (const EUnsupportedTypeHashKitException& e) {
        EXPECT_STREQ(e.what(), "Unsupported Type: Only supports Integers, Int64, Floats and Strings.");
    }
}

} // namespace
