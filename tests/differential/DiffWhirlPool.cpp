/*
 * Checks TWhirlPool against Crypto++, Botan and RHash. All three rows share MakeWhirlPool, and
 * RHash is called through a local helper.
 */
#include "Oracles.h"

#include "hash/extended/HkWhirlPool.h"

#include <crypto++/whrlpool.h>
#include <rhash.h>

#include <stdexcept>

namespace {

Ref<IHash> MakeWhirlPool() { return Ref<IHash>(new TWhirlPool()); }

TBytes RHashWhirlpool(const TBytes& message)
{
    // The comma expression runs rhash_library_init once, on the first call, and yields true for
    // the static.
    static const bool initialised = (rhash_library_init(), true);
    (void)initialised;
    TBytes digest(64);
    // A non-zero result is thrown, so the test reports a library failure instead of comparing an
    // unfilled 64-byte buffer.
    if (rhash_msg(RHASH_WHIRLPOOL, message.Data(), static_cast<size_t>(message.Length()), digest.Data()) != 0)
        throw std::runtime_error("rhash_msg failed");
    return digest;
}

} // namespace

QUARIX_DIFFERENTIAL_ROW("TWhirlPool_Cryptopp", MakeWhirlPool, CryptoppOracle<CryptoPP::Whirlpool>());
QUARIX_DIFFERENTIAL_ROW("TWhirlPool_Botan", MakeWhirlPool, [](const TBytes& m) { return BotanDigest("Whirlpool", m); });
QUARIX_DIFFERENTIAL_ROW("TWhirlPool_RHash", MakeWhirlPool, RHashWhirlpool);
