#include "LibraryOracles.h"

#include "hash/extended/HkTiger.h"
#include "hash/extended/HkTiger2.h"

// The catalogue's five-pass forms; Botan names them Tiger(bytes,passes).
QUARIX_DIFFERENTIAL_ROW(
    "TTiger_128_Botan", [] { return Ref<IHash>(new TTiger_128()); },
    [](const TBytes& m) { return BotanDigest("Tiger(16,5)", m); });
QUARIX_DIFFERENTIAL_ROW(
    "TTiger_160_Botan", [] { return Ref<IHash>(new TTiger_160()); },
    [](const TBytes& m) { return BotanDigest("Tiger(20,5)", m); });
QUARIX_DIFFERENTIAL_ROW(
    "TTiger_192_Botan", [] { return Ref<IHash>(new TTiger_192()); },
    [](const TBytes& m) { return BotanDigest("Tiger(24,5)", m); });

// Other pass counts run the same loop a different number of times.
QUARIX_DIFFERENTIAL_ROW(
    "TTiger_3_192_Botan", [] { return Ref<IHash>(new TTiger(24, 3)); },
    [](const TBytes& m) { return BotanDigest("Tiger(24,3)", m); });
QUARIX_DIFFERENTIAL_ROW(
    "TTiger_4_192_Botan", [] { return Ref<IHash>(new TTiger(24, 4)); },
    [](const TBytes& m) { return BotanDigest("Tiger(24,4)", m); });
QUARIX_DIFFERENTIAL_ROW(
    "TTiger_8_128_Botan", [] { return Ref<IHash>(new TTiger(16, 8)); },
    [](const TBytes& m) { return BotanDigest("Tiger(16,8)", m); });

// The published three-pass Tiger and Tiger2; libgcrypt's GCRY_MD_TIGER
// reverses the bytes of each word, GCRY_MD_TIGER1 does not.
QUARIX_DIFFERENTIAL_ROW(
    "TTiger_3_192_Gcrypt", [] { return Ref<IHash>(new TTiger(24, 3)); }, GcryptOracle(GCRY_MD_TIGER1));
QUARIX_DIFFERENTIAL_ROW(
    "TTiger2_3_192_Gcrypt", [] { return Ref<IHash>(new TTiger2(24, 3)); }, GcryptOracle(GCRY_MD_TIGER2));
