#include "Bench.h"

#include "hash/extended/HkHaval.h"

// No library in Debian offers 5-pass HAVAL through a public interface.
QUARIX_BENCH_ROW(
    "HAVAL 5 passes 256", [] { return Ref<IHash>(new THaval_5_256()); }, "", PeerHash());
