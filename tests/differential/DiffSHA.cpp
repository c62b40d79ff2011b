/*
 * Compares MD2, SHA-0, SHA-1 and the SHA-2 family with library digests. MD2 is checked against
 * Crypto++ and libmhash, and SHA-1 and SHA-2 against OpenSSL by name. SHA-0 has only the straight
 * reference written out in this file, which pads the whole message first and then runs every
 * block.
 */
#include "Oracles.h"

#include "hash/digest/HkMD2.h"
#include "hash/digest/HkSHA0.h"
#include "hash/digest/HkSHA1.h"
#include "hash/digest/HkSHA2_224.h"
#include "hash/digest/HkSHA2_256.h"
#include "hash/digest/HkSHA2_384.h"
#include "hash/digest/HkSHA2_512.h"
#include "hash/digest/HkSHA2_512_224.h"
#include "hash/digest/HkSHA2_512_256.h"

// Crypto++ declares MD2 in its Weak namespace only when this macro precedes its headers.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/md2.h>
#include <mhash.h>

#include <bit>
#include <stdexcept>

namespace {

TBytes MhashMD2(const TBytes& message)
{
    MHASH context = mhash_init(MHASH_MD2);
    if (context == MHASH_FAILED)
        throw std::runtime_error("mhash has no MD2");
    // An empty message skips the update call entirely, so the digest covers only MD2's padding and
    // checksum.
    if (message.Length() > 0)
        mhash(context, message.Data(), static_cast<mutils_word32>(message.Length()));
    // In mhash this call returns the digest length, which the buffer must hold before mhash_deinit
    // writes into it.
    TBytes digest(static_cast<int32_t>(mhash_get_block_size(MHASH_MD2)));
    mhash_deinit(context, digest.Data());
    return digest;
}

// No library keeps SHA-0, so the oracle is FIPS PUB 180 (1993) written out
// as plainly as possible: the whole padded message, one word at a time.
TBytes PlainSHA0(const TBytes& message)
{
    std::vector<uint8_t> m(message.Data(), message.Data() + message.Length());
    const uint64_t bits = static_cast<uint64_t>(m.size()) * 8;
    // Padding is one 0x80 byte, zeros up to 56 mod 64, then the bit count big-endian; 3 bytes pad
    // to 64, 55 to 64, and 56 to 128, two blocks.
    m.push_back(0x80);
    while (m.size() % 64 != 56)
        m.push_back(0);
    for (int32_t shift = 56; shift >= 0; shift -= 8)
        m.push_back(static_cast<uint8_t>(bits >> shift));

    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (size_t block = 0; block < m.size(); block += 64) {
        uint32_t w[80];
        for (int32_t t = 0; t < 16; ++t) {
            const uint8_t* p = &m[block + 4 * static_cast<size_t>(t)];
            // Each 32-bit word is loaded big-endian, most significant byte first.
            w[t] = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
        }
        for (int32_t t = 16; t < 80; ++t)
            w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16]; // SHA-1 would rotate this by 1
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        // Rounds 0-19 choose, 20-39 and 60-79 xor, 40-59 take the majority, each band with its own
        // constant.
        for (int32_t t = 0; t < 80; ++t) {
            uint32_t f, k;
            if (t < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999;
            } else if (t < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1;
            } else if (t < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDC;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6;
            }
            // The sum wraps modulo 2^32 through unsigned arithmetic, as the standard requires.
            const uint32_t temp = std::rotl(a, 5) + f + e + w[t] + k;
            e = d;
            d = c;
            c = std::rotl(b, 30);
            b = a;
            a = temp;
        }
        // Each block's result is added into the chaining words, which carry on to the next block.
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    TBytes digest(20);
    for (int32_t i = 0; i < 20; ++i)
        digest[i] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

// The oracle captures the OpenSSL digest name by value, so each row keeps its own string.
Oracle OpenSSL(const std::string& name)
{
    return [name](const TBytes& m) { return OpenSSLDigest(name, m); };
}

} // namespace

QUARIX_DIFFERENTIAL_ROW(
    "TMD2_Cryptopp", [] { return Ref<IHash>(new TMD2()); }, CryptoppOracle<CryptoPP::Weak::MD2>());
QUARIX_DIFFERENTIAL_ROW(
    "TMD2_Mhash", [] { return Ref<IHash>(new TMD2()); }, MhashMD2);
QUARIX_DIFFERENTIAL_ROW(
    "TSHA0_Plain", [] { return Ref<IHash>(new TSHA0()); }, PlainSHA0);
QUARIX_DIFFERENTIAL_ROW(
    "TSHA1_OpenSSL", [] { return Ref<IHash>(new TSHA1()); }, OpenSSL("SHA1"));
QUARIX_DIFFERENTIAL_ROW(
    "TSHA2_224_OpenSSL", [] { return Ref<IHash>(new TSHA2_224()); }, OpenSSL("SHA224"));
QUARIX_DIFFERENTIAL_ROW(
    "TSHA2_256_OpenSSL", [] { return Ref<IHash>(new TSHA2_256()); }, OpenSSL("SHA256"));
QUARIX_DIFFERENTIAL_ROW(
    "TSHA2_384_OpenSSL", [] { return Ref<IHash>(new TSHA2_384()); }, OpenSSL("SHA384"));
QUARIX_DIFFERENTIAL_ROW(
    "TSHA2_512_OpenSSL", [] { return Ref<IHash>(new TSHA2_512()); }, OpenSSL("SHA512"));
QUARIX_DIFFERENTIAL_ROW(
    "TSHA2_512_224_OpenSSL", [] { return Ref<IHash>(new TSHA2_512_224()); }, OpenSSL("SHA512-224"));
QUARIX_DIFFERENTIAL_ROW(
    "TSHA2_512_256_OpenSSL", [] { return Ref<IHash>(new TSHA2_512_256()); }, OpenSSL("SHA512-256"));
