/*
 * Compares MD4 and MD5 with OpenSSL, Crypto++ and Botan, each row building a fresh object.
 */
#include "Oracles.h"

#include "hash/digest/HkMD4.h"
#include "hash/digest/HkMD5.h"

// Crypto++ declares MD4 and MD5 in its Weak namespace only when this macro is defined before its
// headers.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/md4.h>
#include <crypto++/md5.h>

QUARIX_DIFFERENTIAL_ROW(
    "TMD4_OpenSSL", [] { return Ref<IHash>(new TMD4()); }, [](const TBytes& m) { return OpenSSLDigest("MD4", m); });
QUARIX_DIFFERENTIAL_ROW(
    "TMD4_Cryptopp", [] { return Ref<IHash>(new TMD4()); }, CryptoppOracle<CryptoPP::Weak::MD4>());
QUARIX_DIFFERENTIAL_ROW(
    "TMD4_Botan", [] { return Ref<IHash>(new TMD4()); }, [](const TBytes& m) { return BotanDigest("MD4", m); });
QUARIX_DIFFERENTIAL_ROW(
    "TMD5_OpenSSL", [] { return Ref<IHash>(new TMD5()); }, [](const TBytes& m) { return OpenSSLDigest("MD5", m); });
QUARIX_DIFFERENTIAL_ROW(
    "TMD5_Cryptopp", [] { return Ref<IHash>(new TMD5()); }, CryptoppOracle<CryptoPP::Weak::MD5>());
