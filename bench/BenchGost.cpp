/*
 * Sets the GOST classes beside RHash and libgcrypt; each road narrows the libgcrypt peers through
 * its hardware-feature switch.
 */
#include "LibraryPeers.h"

#include "hash/extended/HkGOST3411_2012.h"
#include "hash/extended/HkGost.h"

QUARIX_BENCH_ROW(
    "GOST 34.11-94", [] { return Ref<IHash>(new TGost()); }, "RHash", RHashPeer(RHASH_GOST94));
QUARIX_BENCH_ROW(
    "GOST R 34.11-2012 256", [] { return Ref<IHash>(new TGOST3411_2012_256()); }, "libgcrypt",
    GcryptPeer(GCRY_MD_STRIBOG256));
QUARIX_BENCH_ROW(
    "GOST R 34.11-2012 512", [] { return Ref<IHash>(new TGOST3411_2012_512()); }, "libgcrypt",
    GcryptPeer(GCRY_MD_STRIBOG512));
