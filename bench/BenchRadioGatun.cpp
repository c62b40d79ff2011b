#include "Bench.h"

#include "hash/extended/HkRadioGatun32.h"
#include "hash/extended/HkRadioGatun64.h"

// No independent implementation ships in Debian: our throughput only.
QUARIX_BENCH_ROW("RadioGatun32", [] { return Ref<IHash>(new TRadioGatun32()); }, "", {});
QUARIX_BENCH_ROW("RadioGatun64", [] { return Ref<IHash>(new TRadioGatun64()); }, "", {});
