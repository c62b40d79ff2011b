/*
 * Checks HAS-160 against rhash's 20-byte digest.
 */
#include "LibraryOracles.h"

#include "hash/digest/HkHAS160.h"

QUARIX_DIFFERENTIAL_ROW(
    "THAS160_RHash", [] { return Ref<IHash>(new THAS160()); }, RhashOracle(RHASH_HAS160, 20));
