// The peer is the BLAKE3 team's C implementation, built into the benchmark
// only, from Debian's librust-blake3-dev (/usr/share/cargo/registry/blake3-*/c/):
//   blake3.c blake3_dispatch.c blake3_portable.c            (no extra flags)
//   blake3_sse2.c    -msse2
//   blake3_sse41.c   -msse4.1
//   blake3_avx2.c    -mavx2
//   blake3_avx512.c  -mavx512f -mavx512vl
// compiled as C with that folder on the include path (blake3.h). It picks its
// fastest path at run time, as ours does.
#include "Bench.h"

#include "hash/extended/HkBlake3.h"

extern "C" {
#include <blake3.h>
}

namespace {

void OfficialBlake3(const uint8_t* data, size_t length)
{
    blake3_hasher hasher;
    blake3_hasher_init(&hasher);
    for (size_t offset = 0; offset < length; offset += kBenchChunk)
        blake3_hasher_update(&hasher, data + offset, std::min(kBenchChunk, length - offset));
    uint8_t digest[BLAKE3_OUT_LEN];
    blake3_hasher_finalize(&hasher, digest, sizeof digest);
}

} // namespace

QUARIX_BENCH_ROW(
    "BLAKE3-256", [] { return Ref<IHash>(new TBlake3(32, TBytes())); }, "BLAKE3 C", OfficialBlake3);
