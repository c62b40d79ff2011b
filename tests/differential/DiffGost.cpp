/*
 * Compares GOST R 34.11-94 and the two GOST R 34.11-2012 widths with rhash, libgcrypt, libmhash
 * and Botan. Each row pairs a maker of a fresh object with an oracle that digests a whole message
 * in one call. A last test feeds messages of 0xFF bytes to both 2012 widths, one checked against
 * Botan and the other against libgcrypt.
 */
#include "Oracles.h"

#include "hash/extended/HkGOST3411_2012.h"
#include "hash/extended/HkGost.h"
#include "support/TestData.h"

#include <gcrypt.h>
#include <mhash.h>
#include <rhash.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TBytes RHashDigest(uint32_t hashId, const TBytes& message)
{
    // The comma expression runs rhash_library_init once, on the first call, before any rhash_msg;
    // the static bool exists only to hold that one-time step.
    static const bool initialised = (rhash_library_init(), true);
    (void)initialised;
    // rhash reports each id's digest size, so the same helper serves the 32-byte GOST94 and the
    // 32- and 64-byte 2012 digests.
    TBytes digest(static_cast<int32_t>(rhash_get_digest_size(hashId)));
    // rhash_msg returns nonzero on failure, and the throw keeps the test from comparing against an
    // unwritten buffer.
    if (rhash_msg(hashId, message.Data(), static_cast<size_t>(message.Length()), digest.Data()) != 0)
        throw std::runtime_error("rhash_msg failed");
    return digest;
}

TBytes GcryptDigest(int32_t algorithm, const TBytes& message)
{
    // gcry_md_hash_buffer needs no context; it writes exactly gcry_md_get_algo_dlen bytes, which
    // is why the buffer is sized from that call.
    TBytes digest(static_cast<int32_t>(gcry_md_get_algo_dlen(algorithm)));
    gcry_md_hash_buffer(algorithm, digest.Data(), message.Data(), static_cast<size_t>(message.Length()));
    return digest;
}

TBytes MhashDigest(hashid algorithm, const TBytes& message)
{
    MHASH context = mhash_init(algorithm);
    if (context == MHASH_FAILED)
        throw std::runtime_error("mhash_init failed");
    // The length is cast to mhash's 32-bit word type, and the message goes in as a single update.
    mhash(context, message.Data(), static_cast<mutils_word32>(message.Length()));
    // mhash_get_block_size gives the digest length, which the buffer must hold before mhash_deinit
    // writes into it.
    TBytes digest(static_cast<int32_t>(mhash_get_block_size(algorithm)));
    // mhash_deinit writes the digest and releases the context, so the context is not used after
    // this.
    mhash_deinit(context, digest.Data());
    return digest;
}

// Every TGost row shares this maker, so each oracle sees a fresh object.
Ref<IHash> MakeGost() { return Ref<IHash>(new TGost()); }

} // namespace

QUARIX_DIFFERENTIAL_ROW("TGost_RHash", MakeGost, [](const TBytes& m) { return RHashDigest(RHASH_GOST94, m); });
QUARIX_DIFFERENTIAL_ROW("TGost_Gcrypt", MakeGost,
                        [](const TBytes& m) { return GcryptDigest(GCRY_MD_GOSTR3411_94, m); });
QUARIX_DIFFERENTIAL_ROW("TGost_Mhash", MakeGost, [](const TBytes& m) { return MhashDigest(MHASH_GOST, m); });

namespace {

Ref<IHash> MakeGost2012_256() { return Ref<IHash>(new TGOST3411_2012_256()); }
Ref<IHash> MakeGost2012_512() { return Ref<IHash>(new TGOST3411_2012_512()); }

} // namespace

QUARIX_DIFFERENTIAL_ROW("TGOST3411_2012_256_Botan", MakeGost2012_256,
                        [](const TBytes& m) { return BotanDigest("Streebog-256", m); });
QUARIX_DIFFERENTIAL_ROW("TGOST3411_2012_256_Gcrypt", MakeGost2012_256,
                        [](const TBytes& m) { return GcryptDigest(GCRY_MD_STRIBOG256, m); });
QUARIX_DIFFERENTIAL_ROW("TGOST3411_2012_256_RHash", MakeGost2012_256,
                        [](const TBytes& m) { return RHashDigest(RHASH_GOST12_256, m); });
QUARIX_DIFFERENTIAL_ROW("TGOST3411_2012_512_Botan", MakeGost2012_512,
                        [](const TBytes& m) { return BotanDigest("Streebog-512", m); });
QUARIX_DIFFERENTIAL_ROW("TGOST3411_2012_512_Gcrypt", MakeGost2012_512,
                        [](const TBytes& m) { return GcryptDigest(GCRY_MD_STRIBOG512, m); });
QUARIX_DIFFERENTIAL_ROW("TGOST3411_2012_512_RHash", MakeGost2012_512,
                        [](const TBytes& m) { return RHashDigest(RHASH_GOST12_512, m); });

namespace {

// Blocks of 0xFF bytes make the sum of the blocks carry through every word,
// which random bytes almost never do.
TEST(GOST3411_2012Differential, AllOnesMessagesCarryThroughTheBlockSum)
{
    // The lengths sit around the 64-byte block edges (64, 128, 192), so the sum gets one, two or
    // three full blocks of ones plus a short tail.
    for (const int32_t length : {63, 64, 65, 95, 96, 97, 127, 128, 129, 192, 200}) {
        TBytes message(length);
        // All 0xFF makes each block word the largest value, so adding blocks carries out of every
        // word.
        std::fill(message.begin(), message.end(), 0xFF);
        EXPECT_EQ(ToLowerHex(MakeGost2012_512()->ComputeBytes(message)->GetBytes()),
                  ToLowerHex(BotanDigest("Streebog-512", message)))
            << length;
        EXPECT_EQ(ToLowerHex(MakeGost2012_256()->ComputeBytes(message)->GetBytes()),
                  ToLowerHex(GcryptDigest(GCRY_MD_STRIBOG256, message)))
            << length;
    }
}

} // namespace
