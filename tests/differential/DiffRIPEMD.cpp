/*
 * Compares the 128-, 160-, 256- and 320-bit RIPEMD classes with Crypto++, and each width with a
 * second library: OpenSSL for 160, libmhash for the others. Each row builds a fresh object from
 * its maker and an oracle that digests the whole message.
 */
#include "LibraryOracles.h"

#include "hash/digest/HkRIPEMD128.h"
#include "hash/digest/HkRIPEMD160.h"
#include "hash/digest/HkRIPEMD256.h"
#include "hash/digest/HkRIPEMD320.h"

#include <crypto++/ripemd.h>

QUARIX_DIFFERENTIAL_ROW(
    "TRIPEMD128_Cryptopp", [] { return Ref<IHash>(new TRIPEMD128()); }, CryptoppOracle<CryptoPP::RIPEMD128>());
QUARIX_DIFFERENTIAL_ROW(
    "TRIPEMD128_Mhash", [] { return Ref<IHash>(new TRIPEMD128()); }, MhashOracle(MHASH_RIPEMD128));
// OpenSSL looks up the digest by this name string.
QUARIX_DIFFERENTIAL_ROW(
    "TRIPEMD160_OpenSSL", [] { return Ref<IHash>(new TRIPEMD160()); },
    [](const TBytes& m) { return OpenSSLDigest("RIPEMD160", m); });
QUARIX_DIFFERENTIAL_ROW(
    "TRIPEMD160_Cryptopp", [] { return Ref<IHash>(new TRIPEMD160()); }, CryptoppOracle<CryptoPP::RIPEMD160>());
QUARIX_DIFFERENTIAL_ROW(
    "TRIPEMD256_Cryptopp", [] { return Ref<IHash>(new TRIPEMD256()); }, CryptoppOracle<CryptoPP::RIPEMD256>());
QUARIX_DIFFERENTIAL_ROW(
    "TRIPEMD256_Mhash", [] { return Ref<IHash>(new TRIPEMD256()); }, MhashOracle(MHASH_RIPEMD256));
QUARIX_DIFFERENTIAL_ROW(
    "TRIPEMD320_Cryptopp", [] { return Ref<IHash>(new TRIPEMD320()); }, CryptoppOracle<CryptoPP::RIPEMD320>());
QUARIX_DIFFERENTIAL_ROW(
    "TRIPEMD320_Mhash", [] { return Ref<IHash>(new TRIPEMD320()); }, MhashOracle(MHASH_RIPEMD320));
