/*
 * Times WhirlPool against libgcrypt through LibraryPeers.h's GcryptPeer.
 */
#include "LibraryPeers.h"

#include "hash/extended/HkWhirlPool.h"

QUARIX_BENCH_ROW(
    "WhirlPool", [] { return Ref<IHash>(new TWhirlPool()); }, "libgcrypt", GcryptPeer(GCRY_MD_WHIRLPOOL));
