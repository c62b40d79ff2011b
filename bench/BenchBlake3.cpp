// Ours beside the BLAKE3 team's assembly (what b3sum runs) and, in a second
// row, beside their intrinsics C. Both peers are narrowed to the road being
// measured, as ours is.
#include "BenchBlake3.h"

#include "Bench.h"

#include "hash/core/HkCpuFeatures.h"
#include "hash/extended/HkBlake3.h"

extern "C" {
#define BLAKE3_PEER_ROAD(road)                                                                                         \
    void blake3_peer_c_##road(const uint8_t* data, size_t length, size_t piece, uint8_t* digest);                      \
    void blake3_peer_asm_##road(const uint8_t* data, size_t length, size_t piece, uint8_t* digest);
BLAKE3_PEER_ROAD(avx512)
BLAKE3_PEER_ROAD(avx2)
BLAKE3_PEER_ROAD(sse)
BLAKE3_PEER_ROAD(portable)
#undef BLAKE3_PEER_ROAD
}

#if defined(__x86_64__)
#define BLAKE3_PEERS(road)                                                                                             \
    Blake3Peers { blake3_peer_asm_##road, blake3_peer_c_##road }
#else
#define BLAKE3_PEERS(road)                                                                                             \
    Blake3Peers { nullptr, blake3_peer_c_##road }
#endif

Blake3Peers Blake3PeersForRoad(std::string_view road)
{
    if (road == "avx512")
        return BLAKE3_PEERS(avx512);
    if (road == "avx2" || road == "avx2-no-sha")
        return BLAKE3_PEERS(avx2);
    if (road == "sse")
        return BLAKE3_PEERS(sse);
    return BLAKE3_PEERS(portable);
}

std::string_view Blake3RoadOfUsableFeatures()
{
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX512))
        return "avx512";
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX2))
        return "avx2";
    if (HkCpuFeatures::Has(HkCpuFeatures::SSE41))
        return "sse";
    return "portable";
}

namespace {

// The peer of the road being measured, chosen at each call: the benchmark
// narrows the usable features to a road around its runs.
PeerHash RoadPeer(Blake3PeerHash Blake3Peers::*kind)
{
    return [kind](const uint8_t* data, size_t length) {
        const Blake3Peers peers = Blake3PeersForRoad(Blake3RoadOfUsableFeatures());
        uint8_t digest[32];
        (peers.*kind != nullptr ? peers.*kind : peers.c)(data, length, kBenchChunk, digest);
    };
}

Ref<IHash> OurBlake3() { return Ref<IHash>(new TBlake3(32, TBytes())); }

} // namespace

QUARIX_BENCH_ROW("BLAKE3-256", OurBlake3, "BLAKE3 asm", RoadPeer(&Blake3Peers::assembly));
QUARIX_BENCH_ROW("BLAKE3-256 (C peer)", OurBlake3, "BLAKE3 C", RoadPeer(&Blake3Peers::c));
