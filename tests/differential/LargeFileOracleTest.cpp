// The digests the Windows builds must give for the sparse file beyond 4 GiB,
// computed by OpenSSL over the same bytes, and MurmurHash64A's, which no
// library computes beyond 2 GiB, by a plain loop.
#include "support/LargeFile.h"
#include "support/TestData.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// OpenSSL's digest of the file's bytes: the head, zeros, the tail.
std::string OracleDigestOfTheLargeFile(const EVP_MD* md)
{
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EXPECT_TRUE(EVP_DigestInit_ex(context, md, nullptr));
    EVP_DigestUpdate(context, kLargeFileHead.data(), kLargeFileHead.size());
    const std::vector<uint8_t> zeros(1 << 24);
    for (int64_t left = kLargeFileTailOffset - static_cast<int64_t>(kLargeFileHead.size()); left > 0;) {
        const auto n = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(zeros.size())));
        EVP_DigestUpdate(context, zeros.data(), n);
        left -= static_cast<int64_t>(n);
    }
    EVP_DigestUpdate(context, kLargeFileTail.data(), kLargeFileTail.size());
    TBytes digest(EVP_MD_get_size(md));
    unsigned int size = 0;
    EVP_DigestFinal_ex(context, digest.Data(), &size);
    EVP_MD_CTX_free(context);
    return ToLowerHex(digest);
}

// MurmurHash64A with key 0 as a plain loop over the words of a message of
// `length` bytes, the length mixed in with all its 64 bits. `fill(offset,
// block)` writes the message's bytes from `offset` into `block` (zeros past
// the end), one block at a time.
std::string PlainMurmur64A(int64_t length, const std::function<void(int64_t, std::vector<uint8_t>&)>& fill)
{
    constexpr uint64_t m = 0xC6A4A7935BD1E995ull;
    std::vector<uint8_t> block(1 << 24);
    const auto blockSize = static_cast<int64_t>(block.size());
    uint64_t h = static_cast<uint64_t>(length) * m;
    int64_t offset = 0;
    for (; offset + 8 <= length; offset += 8) {
        if (offset % blockSize == 0)
            fill(offset, block);
        uint64_t k;
        std::memcpy(&k, block.data() + offset % blockSize, 8);
        k *= m;
        k ^= k >> 47;
        k *= m;
        h = (h ^ k) * m;
    }
    if (offset % blockSize == 0)
        fill(offset, block);
    for (int64_t i = length - offset; i > 0; --i)
        h ^= uint64_t{block[static_cast<size_t>(offset % blockSize + i - 1)]} << (8 * (i - 1));
    if (length != offset)
        h *= m;
    h ^= h >> 47;
    h *= m;
    h ^= h >> 47;
    TBytes digest(8);
    for (int32_t i = 0; i < 8; ++i)
        digest[i] = static_cast<uint8_t>(h >> (56 - 8 * i));
    return ToLowerHex(digest);
}

// The bytes `pieces` (at their offsets), zeros elsewhere.
auto Pieces(std::vector<std::pair<int64_t, std::string>> pieces)
{
    return [pieces](int64_t offset, std::vector<uint8_t>& block) {
        std::fill(block.begin(), block.end(), uint8_t{0});
        const auto end = offset + static_cast<int64_t>(block.size());
        for (const auto& [at, text] : pieces)
            for (int64_t i = std::max(at, offset); i < std::min(at + static_cast<int64_t>(text.size()), end); ++i)
                block[static_cast<size_t>(i - offset)] = static_cast<uint8_t>(text[static_cast<size_t>(i - at)]);
    };
}

} // namespace

// The plain loop first meets the published value and the frozen table of
// the independent implementation (murmur2_64_table.py).
TEST(LargeFileOracleTest, APlainLoopGivesTheExpectedMurmur2_64)
{
    EXPECT_EQ(PlainMurmur64A(3, Pieces({{0, "abc"}})), "9cc9c33498a95efb");
    for (const auto& [length, digest] : std::vector<std::pair<int32_t, std::string>>{
             {13, "b1ab78ca9053b2e5"}, {4099, "85b18c48c2abba27"}, {65537, "df7a344987542a73"}}) {
        const TBytes bytes = TestBytes(length, static_cast<uint32_t>(7 * length + 3));
        EXPECT_EQ(PlainMurmur64A(length, Pieces({{0, std::string(bytes.begin(), bytes.end())}})), digest) << length;
    }
    EXPECT_EQ(PlainMurmur64A(kLargeFileSize, Pieces({{0, kLargeFileHead}, {kLargeFileTailOffset, kLargeFileTail}})),
              kLargeFileMurmur2_64);
    EXPECT_EQ(PlainMurmur64A(kBeyondTwoGiBSize, Pieces({{0, kLargeFileHead}})), kBeyondTwoGiBMurmur2_64);
}

TEST(LargeFileOracleTest, OpenSSLAgreesWithTheExpectedDigest)
{
    EXPECT_EQ(OracleDigestOfTheLargeFile(EVP_md5()), kLargeFileMd5);
}

// BLAKE2s counts the message length itself, in two 32-bit words.
TEST(LargeFileOracleTest, OpenSSLAgreesWithTheExpectedBlake2s256)
{
    EXPECT_EQ(OracleDigestOfTheLargeFile(EVP_blake2s256()), kLargeFileBlake2s256);
}
