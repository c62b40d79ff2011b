// The digest the Windows builds must give for the sparse file beyond 4 GiB,
// computed by OpenSSL over the same bytes.
#include "support/LargeFile.h"
#include "support/TestData.h"

#include <openssl/evp.h>

#include <gtest/gtest.h>

#include <algorithm>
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

} // namespace

TEST(LargeFileOracleTest, OpenSSLAgreesWithTheExpectedDigest)
{
    EXPECT_EQ(OracleDigestOfTheLargeFile(EVP_md5()), kLargeFileMd5);
}

// BLAKE2s counts the message length itself, in two 32-bit words.
TEST(LargeFileOracleTest, OpenSSLAgreesWithTheExpectedBlake2s256)
{
    EXPECT_EQ(OracleDigestOfTheLargeFile(EVP_blake2s256()), kLargeFileBlake2s256);
}
