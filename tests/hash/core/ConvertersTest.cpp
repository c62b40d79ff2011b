#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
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
