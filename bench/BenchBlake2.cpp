// BLAKE2b beside libsodium, BLAKE2s beside libgcrypt: the fastest
// single-thread implementations of each. libsodium picks its SSSE3, SSE4.1
// or AVX2 code itself and has no switch.
#include "Bench.h"

#include "hash/extended/HkBlake2B.h"
#include "hash/extended/HkBlake2S.h"
#include "hash/core/HkCpuFeatures.h"

#include <gcrypt.h>
#include <sodium.h>

#include <algorithm>

namespace {

// Each call hashes the message in 64 KiB chunks into a fresh unkeyed state with a 64-byte digest,
// which is then dropped.
PeerHash SodiumBlake2B()
{
    return [](const uint8_t* data, size_t length) {
        // The function-local static runs sodium_init once, on the first call; later calls skip it.
        static const bool started = sodium_init() >= 0;
        (void)started;
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, 64);
        for (size_t offset = 0; offset < length; offset += kBenchChunk)
            crypto_generichash_update(&state, data + offset, std::min(kBenchChunk, length - offset));
        uint8_t digest[64];
        crypto_generichash_final(&state, digest, sizeof digest);
    };
}

PeerHash GcryptBlake2S()
{
    return [](const uint8_t* data, size_t length) {
        // The check initialises libgcrypt; the static makes this happen once, on the first call.
        static const bool started = gcry_check_version(GCRYPT_VERSION) != nullptr;
        (void)started;
        gcry_md_hd_t handle = nullptr;
        gcry_md_open(&handle, GCRY_MD_BLAKE2S_256, 0);
        for (size_t offset = 0; offset < length; offset += kBenchChunk)
            gcry_md_write(handle, data + offset, std::min(kBenchChunk, length - offset));
        // Reading finalises the digest and closing frees the handle, so each call opens its own.
        gcry_md_read(handle, GCRY_MD_BLAKE2S_256);
        gcry_md_close(handle);
    };
}

} // namespace

// These bits are the paths libsodium may pick: on a road lacking any of them the row is marked and
// left out of the closing line.
QUARIX_BENCH_ROW(
    "BLAKE2b-512",
    [] { return Ref<IHash>(new TBlake2B(Ref<IBlake2BConfig>(new TBlake2BConfig(uint8_t{64})), nullptr, true)); },
    "libsodium", SodiumBlake2B(), HkCpuFeatures::SSSE3 | HkCpuFeatures::SSE41 | HkCpuFeatures::AVX2);
// With no bits given this row keeps kPeerNarrowedAlike, as the benchmark's main narrows libgcrypt
// to the road.
QUARIX_BENCH_ROW(
    "BLAKE2s-256",
    [] { return Ref<IHash>(new TBlake2S(Ref<IBlake2SConfig>(new TBlake2SConfig(uint8_t{32})), nullptr, true)); },
    "libgcrypt", GcryptBlake2S());
