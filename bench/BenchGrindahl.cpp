#include "Bench.h"

#include "hash/extended/HkGrindahl256.h"
#include "hash/extended/HkGrindahl512.h"

// No independent implementation ships in Debian: our throughput only.
QUARIX_BENCH_ROW("Grindahl256", [] { return Ref<IHash>(new TGrindahl256()); }, "", {});
QUARIX_BENCH_ROW("Grindahl512", [] { return Ref<IHash>(new TGrindahl512()); }, "", {});
