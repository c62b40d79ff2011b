/*
 * Times the two Snefru configurations of TSnefru against RHash.
 */
#include "Bench.h"
#include "LibraryPeers.h"

#include "hash/extended/HkSnefru.h"

QUARIX_BENCH_ROW(
    "Snefru 128", [] { return Ref<IHash>(new TSnefru(8, 16)); }, "RHash", RHashPeer(RHASH_SNEFRU128));
QUARIX_BENCH_ROW(
    "Snefru 256", [] { return Ref<IHash>(new TSnefru(8, 32)); }, "RHash", RHashPeer(RHASH_SNEFRU256));
