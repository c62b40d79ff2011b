#include "Oracles.h"

#include "hash/extended/HkGost.h"

#include <gcrypt.h>
#include <mhash.h>
#include <rhash.h>

#include <stdexcept>

namespace {

TBytes RHashDigest(uint32_t hashId, const TBytes& message)
{
    static const bool initialised = (rhash_library_init(), true);
    (void)initialised;
    TBytes digest(static_cast<int32_t>(rhash_get_digest_size(hashId)));
    if (rhash_msg(hashId, message.Data(), static_cast<size_t>(message.Length()), digest.Data()) != 0)
        throw std::runtime_error("rhash_msg failed");
    return digest;
}

TBytes GcryptDigest(int32_t algorithm, const TBytes& message)
{
    TBytes digest(static_cast<int32_t>(gcry_md_get_algo_dlen(algorithm)));
    gcry_md_hash_buffer(algorithm, digest.Data(), message.Data(), static_cast<size_t>(message.Length()));
    return digest;
}

TBytes MhashDigest(hashid algorithm, const TBytes& message)
{
    MHASH context = mhash_init(algorithm);
    if (context == MHASH_FAILED)
        throw std::runtime_error("mhash_init failed");
    mhash(context, message.Data(), static_cast<mutils_word32>(message.Length()));
    TBytes digest(static_cast<int32_t>(mhash_get_block_size(algorithm)));
    mhash_deinit(context, digest.Data());
    return digest;
}

Ref<IHash> MakeGost() { return Ref<IHash>(new TGost()); }

} // namespace

QUARIX_DIFFERENTIAL_ROW("TGost_RHash", MakeGost, [](const TBytes& m) { return RHashDigest(RHASH_GOST94, m); });
QUARIX_DIFFERENTIAL_ROW("TGost_Gcrypt", MakeGost, [](const TBytes& m) { return GcryptDigest(GCRY_MD_GOSTR3411_94, m); });
QUARIX_DIFFERENTIAL_ROW("TGost_Mhash", MakeGost, [](const TBytes& m) { return MhashDigest(MHASH_GOST, m); });
