/*
 * Pairs each checksum class with a library or reference peer that hashes the same message, so each
 * row times ours beside it. Peers with a streaming interface take the message through InChunks in
 * pieces of kBenchChunk, the size in which the memory benchmarks feed ours; the others hash it in
 * one call. Every peer stores part of its result in the volatile sink so that the work stays in
 * the timed loop. Two extra rows time MurmurHash2-64 with the length known up front against the
 * same plain loop.
 */
#include "Bench.h"

#include "hash/checksum/HkAdler32.h"
#include "hash/checksum/HkFNV1a64.h"
#include "hash/checksum/HkFNV64.h"
#include "hash/checksum/HkMurmur2_64.h"
#include "hash/checksum/HkMurmurHash3_x64_128.h"
#include "hash/checksum/HkMurmurHash3_x86_128.h"
#include "hash/checksum/HkSipHash.h"
#include "hash/checksum/HkXXHash32.h"
#include "hash/checksum/HkXXHash64.h"
#include "hash/core/HkCpuFeatures.h"

#include <benchmark/benchmark.h>
#include <highwayhash/sip_hash.h>
#include <libdeflate.h>
#include <murmurhash.h>
#include <sodium.h>
#include <xxhash.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The peers without a streaming interface hash the buffer in one call.
template <class Update>
void InChunks(const uint8_t* data, size_t length, Update update)
{
    // The last call gets the remainder when length is not a multiple of kBenchChunk; a zero length
    // makes no call.
    for (size_t offset = 0; offset < length; offset += kBenchChunk)
        update(data + offset, std::min(kBenchChunk, length - offset));
}

// A volatile store cannot be dropped, so the compiler must compute each digest that reaches it.
volatile uint64_t sink;

void XXH32Peer(const uint8_t* data, size_t length)
{
    // The state is created and freed on every call, so its allocation is timed with the hashing.
    XXH32_state_t* state = XXH32_createState();
    XXH32_reset(state, 0);
    InChunks(data, length, [&](const uint8_t* p, size_t n) { XXH32_update(state, p, n); });
    sink = XXH32_digest(state);
    XXH32_freeState(state);
}

void XXH64Peer(const uint8_t* data, size_t length)
{
    XXH64_state_t* state = XXH64_createState();
    XXH64_reset(state, 0);
    InChunks(data, length, [&](const uint8_t* p, size_t n) { XXH64_update(state, p, n); });
    sink = XXH64_digest(state);
    XXH64_freeState(state);
}

void MurmurX86Peer(const uint8_t* data, size_t length)
{
    uint32_t out[4];
    // Only the first word of the 128-bit digest reaches the sink; that is enough to keep the call.
    lmmh_x86_128(data, static_cast<unsigned int>(length), 0, out);
    sink = out[0];
}

void MurmurX64Peer(const uint8_t* data, size_t length)
{
    uint64_t out[2];
    lmmh_x64_128(data, static_cast<unsigned int>(length), 0, out);
    sink = out[0];
}

void SodiumSipHashPeer(const uint8_t* data, size_t length)
{
    // A static local runs sodium_init once, on the first call; adding ready to the sink keeps that
    // result in use.
    static const bool ready = sodium_init() >= 0;
    const uint8_t key[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    uint8_t out[8];
    crypto_shorthash_siphash24(out, data, length, key);
    sink = out[0] + ready;
}

void HighwaySipHashPeer(const uint8_t* data, size_t length)
{
    // These are the same key bytes 0 to 15 as the libsodium peer's, packed as two little-endian
    // words: 0x0706050403020100 holds bytes 0 to 7.
    const highwayhash::SipHashState::Key key = {0x0706050403020100ull, 0x0F0E0D0C0B0A0908ull};
    sink = highwayhash::SipHash(key, reinterpret_cast<const char*>(data), length);
}

// No library packages MurmurHash64A: this reference is the algorithm as a
// plain loop over the message in place. Our class's row feeds it in chunks
// without announcing the length, so it collects the message; the rows
// "ComputeUntyped" and "ComputeBytes" hash it as it arrives and in place.
void Murmur64APlainLoop(const uint8_t* data, size_t length)
{
    constexpr uint64_t m = 0xC6A4A7935BD1E995ull;
    // The seed is 0, so h starts as the length times m.
    uint64_t h = length * m;
    const size_t words = length / 8;
    for (size_t i = 0; i < words; ++i) {
        uint64_t k;
        std::memcpy(&k, data + 8 * i, 8);
        k *= m;
        k ^= k >> 47;
        k *= m;
        h = (h ^ k) * m;
    }
    // Tail bytes are folded in from the last down. For length 11: words is 1, i runs 3, 2, 1 and
    // xors data[10] << 16, data[9] << 8 and data[8].
    for (size_t i = length & 7; i > 0; --i)
        h ^= uint64_t{data[8 * words + i - 1]} << (8 * (i - 1));
    // The extra multiply comes only when a tail was folded in.
    if ((length & 7) != 0)
        h *= m;
    h ^= h >> 47;
    h *= m;
    sink = h ^ (h >> 47);
}

void LibdeflateAdler32Peer(const uint8_t* data, size_t length)
{
    // Adler-32 starts at 1, and each chunk's result is the starting value for the next.
    uint32_t adler = 1;
    InChunks(data, length, [&](const uint8_t* p, size_t n) { adler = libdeflate_adler32(adler, p, n); });
    sink = adler;
}

void ZlibAdler32Peer(const uint8_t* data, size_t length)
{
    // zlib returns the Adler-32 starting value when called with a null buffer.
    uLong adler = adler32(0, nullptr, 0);
    InChunks(data, length, [&](const uint8_t* p, size_t n) { adler = adler32(adler, p, static_cast<uInt>(n)); });
    sink = adler;
}

} // namespace

QUARIX_BENCH_ROW(
    "xxHash32", [] { return Ref<IHash>(new TXXHash32()); }, "libxxhash", XXH32Peer);
QUARIX_BENCH_ROW(
    "xxHash64", [] { return Ref<IHash>(new TXXHash64()); }, "libxxhash", XXH64Peer);
QUARIX_BENCH_ROW(
    "MurmurHash2-64", [] { return Ref<IHash>(new TMurmur2_64()); }, "plain loop", Murmur64APlainLoop);
QUARIX_BENCH_ROW(
    "MurmurHash3 x86-128", [] { return Ref<IHash>(new TMurmurHash3_x86_128()); }, "libmurmurhash", MurmurX86Peer);
QUARIX_BENCH_ROW(
    "MurmurHash3 x64-128", [] { return Ref<IHash>(new TMurmurHash3_x64_128()); }, "libmurmurhash", MurmurX64Peer);
// Both SipHash rows build the same class with 2 and 4 rounds, so each peer is set beside ours on
// its own row.
QUARIX_BENCH_ROW(
    "SipHash-2-4", [] { return Ref<IHash>(new TSipHash2_4(2, 4)); }, "HighwayHash", HighwaySipHashPeer);
QUARIX_BENCH_ROW(
    "SipHash-2-4 (libsodium)", [] { return Ref<IHash>(new TSipHash2_4(2, 4)); }, "libsodium", SodiumSipHashPeer);
// libdeflate picks its AVX2 code itself and has no switch.
QUARIX_BENCH_ROW(
    "Adler-32", [] { return Ref<IHash>(new TAdler32()); }, "libdeflate", LibdeflateAdler32Peer, HkCpuFeatures::AVX2);
QUARIX_BENCH_ROW(
    "Adler-32 (zlib)", [] { return Ref<IHash>(new TAdler32()); }, "zlib", ZlibAdler32Peer);
// An empty peer name and no peer function give no peer benchmark, and the table shows "(none)".
QUARIX_BENCH_ROW("FNV64", [] { return Ref<IHash>(new TFNV64()); }, "", {});
QUARIX_BENCH_ROW("FNV1a64", [] { return Ref<IHash>(new TFNV1a64()); }, "", {});

namespace {

// MurmurHash2-64 where the length is known before the first byte, beside the plain loop.
void RegisterKnownLengthRow(const std::string& road, std::function<void(IHash&)> compute)
{
    // The names follow "memory/<row>/ours" and "memory/<row>/peer", the keys under which
    // PrintTable looks up the speeds.
    const std::string name = "MurmurHash2-64 " + road;
    RegisterTableBenchmark("memory/" + name + "/ours", [compute](benchmark::State& state) {
        ClearUpperVectorState();
        // The hash object is built once, outside the timed loop; only compute is timed.
        const Ref<IHash> hash(new TMurmur2_64());
        for (auto _ : state)
            compute(*hash);
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
    });
    RegisterTableBenchmark("memory/" + name + "/peer", [](benchmark::State& state) {
        ClearUpperVectorState();
        for (auto _ : state)
            Murmur64APlainLoop(BenchMessage().Data(), kBenchMessage);
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
    });
    RegisterTableRow(
        TableRow{name, "plain loop", kPeerNarrowedAlike, [] { return HashProvider(Ref<IHash>(new TMurmur2_64())); }});
}

// Runs during static initialization, before main, and registers both rows.
const bool knownLengthRows = [] {
    RegisterKnownLengthRow("ComputeUntyped", [](IHash& hash) {
        // ComputeUntyped takes the pointer and length in one call; ComputeBytes takes the whole
        // byte array.
        benchmark::DoNotOptimize(hash.ComputeUntyped(BenchMessage().Data(), static_cast<int64_t>(kBenchMessage)));
    });
    RegisterKnownLengthRow("ComputeBytes",
                           [](IHash& hash) { benchmark::DoNotOptimize(hash.ComputeBytes(BenchMessage())); });
    return true;
}();

} // namespace
