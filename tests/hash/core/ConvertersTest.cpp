#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
#include "hash/digest/HkMD5.h"
#include "support/ExpectRaises.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

TEST(ConvertersTest, SwapCopyReversesEachWordAlignedOrNot)
{
    alignas(8) uint8_t source[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    alignas(8) uint8_t target[16] = {};
    SwapCopyUInt32(source, 1, target, 0, 8); // unaligned source
    EXPECT_EQ(ToLowerHex(TBytes::FromRange(target, 8)), "0403020108070605");
    SwapCopyUInt32(source + 1, 0, target, 8, 8);
    EXPECT_EQ(ToLowerHex(TBytes::FromRange(target + 8, 8)), "0403020108070605");
    alignas(8) uint8_t aligned[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    SwapCopyUInt64(aligned, 0, target, 0, 8);
    EXPECT_EQ(ToLowerHex(TBytes::FromRange(target, 8)), "0807060504030201");
}

TEST(ConvertersTest, WordReadsFollowTheStatedByteOrder)
{
    const uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(ReadUInt32BE(bytes, 0), 0x01020304u);
    EXPECT_EQ(ReadUInt32LE(bytes, 0), 0x04030201u);
    EXPECT_EQ(ReadUInt64BE(bytes, 0), 0x0102030405060708ull);
    EXPECT_EQ(ReadUInt64LE(bytes, 0), 0x0807060504030201ull);
    EXPECT_EQ(ReadUInt32LE(bytes, 3), 0x07060504u);
}

TEST(ConvertersTest, EndianCopiesBetweenWordsAndBytes)
{
    const uint32_t words[] = {0x01020304, 0x05060708};
    uint8_t bytes[8];
    CopyBigEndian32(words, 0, bytes, 0, 8);
    EXPECT_EQ(ToLowerHex(TBytes::FromRange(bytes, 8)), "0102030405060708");
    CopyLittleEndian32(words, 0, bytes, 0, 8);
    EXPECT_EQ(ToLowerHex(TBytes::FromRange(bytes, 8)), "0403020108070605");
    // A length that ends inside a word takes that word's first bytes.
    const uint64_t wide[] = {0x0807060504030201ull, 0x100f0e0d0c0b0a09ull};
    uint8_t part[12];
    CopyLittleEndian64(wide, 0, part, 0, 12);
    EXPECT_EQ(ToLowerHex(TBytes::FromRange(part, 12)), "0102030405060708090a0b0c");
    CopyBigEndian64(wide, 0, part, 0, 8);
    EXPECT_EQ(ToLowerHex(TBytes::FromRange(part, 8)), "0807060504030201");
}

TEST(ConvertersTest, DashedHex)
{
    const TBytes bytes = HexToBytes("0a1bff");
    EXPECT_EQ(BytesToDashedHex(bytes), "0A-1B-FF");
    EXPECT_EQ(BytesToDashedHex(bytes, 1), "1B-FF");
    EXPECT_EQ(BytesToDashedHex(bytes, 1, 1), "1B");
    EXPECT_EQ(BytesToDashedHex(TBytes()), "");
}

std::string RangeMessage(int64_t length, int64_t index, int32_t arrayLength)
{
    return "The range of " + std::to_string(length) + " bytes at index " + std::to_string(index) +
           " lies outside the array of " + std::to_string(arrayLength) + " bytes";
}

// A start before the array, or a range past its end, is refused; the
// two-argument form's length to the end needs 64 bits for the most negative starts.
TEST(ConvertersTest, DashedHexRefusesARangeOutsideTheArray)
{
    const TBytes bytes = HexToBytes("0a1bff");
    const struct {
        int32_t start;
        int32_t length;
    } ranges[] = {{-1, 2}, {2, 2}, {0, 4}, {INT32_MIN, 1}, {1, INT32_MAX}, {0, 800000000}};
    for (const auto& r : ranges) {
        ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { BytesToDashedHex(bytes, r.start, r.length); },
                                                          RangeMessage(r.length, r.start, 3));
    }
    for (const int32_t start : {-1, INT32_MIN, INT32_MIN + 2, -INT32_MAX}) {
        ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { BytesToDashedHex(bytes, start); },
                                                          RangeMessage(int64_t{3} - start, start, 3));
    }
    // Nothing to show is no range fault: an empty length, or a start at or past the end.
    EXPECT_EQ(BytesToDashedHex(bytes, 3), "");
    EXPECT_EQ(BytesToDashedHex(bytes, 4), "");
    EXPECT_EQ(BytesToDashedHex(bytes, -5, 0), "");
}

// Three characters per byte: beyond INT32_MAX / 3 bytes the text has no room in
// a character array, and the library says so instead of overflowing (in a
// 32-bit build too, where three times the length still fits in a size_t).
TEST(ConvertersTest, HexTextOfMoreBytesThanACharacterArrayHoldsIsRefused)
{
    const TBytes huge(INT32_MAX / 3 + 1);
    const std::string message = "The hexadecimal text of 715827883 bytes would exceed 2147483647 characters";
    ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { BytesToDashedHex(huge); }, message);
    ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { BytesToHexString(huge, false); }, message);
    EXPECT_EQ(BytesToDashedHex(huge, INT32_MAX / 3 + 1 - 2), "00-00");
}

// A text whose bytes in the chosen encoding would not fit in a byte array is
// refused, not cut: 2^30 + 1 characters are 2^31 + 2 bytes of UTF-16.
TEST(ConvertersTest, TextWhoseBytesExceedAByteArrayIsRefused)
{
    if constexpr (sizeof(void*) < 8)
        GTEST_SKIP() << "a text of 2^30 + 1 characters is more than a std::string holds in a 32-bit process";
    const std::string text(size_t{1} << 30 | 1, 'a');
    const std::string message = "The text needs more than 2147483647 bytes in UTF-16LE";
    ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { StringToBytes(text, TEncoding::Unicode()); }, message);
    const Ref<IHash> md5(new TMD5());
    ExpectRaises<EArgumentOutOfRangeHashKitException>([&] { md5->ComputeString(text, TEncoding::Unicode()); }, message);
}

TEST(ConvertersTest, TextNeedsAnEncoding)
{
    EXPECT_EQ(ToLowerHex(StringToBytes("\xC3\xA4", TEncoding::Unicode())), "e400");
    EXPECT_EQ(BytesToString(HexToBytes("00e4"), TEncoding::BigEndianUnicode()), "\xC3\xA4");
    for (auto call : {+[] { StringToBytes("x", nullptr); }, +[] { BytesToString(TBytes(), nullptr); }}) {
        try {
            call();
            FAIL() << "no exception";
        } catch (const EArgumentNilHashKitException& e) {
            EXPECT_STREQ(e.what(), "AEncoding cannot be nil");
        }
    }
}

} // namespace
