// The benchmark's table: one row per hash class, beside the fastest
// independent implementation of the same algorithm where one exists. Each
// family's file adds its rows with QUARIX_BENCH_ROW.
#pragma once

#include "hash/core/HkIHash.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace benchmark {
class State;
}

// Hashes `length` bytes at `data` as one message, fed in 64 KiB chunks.
using PeerHash = std::function<void(const uint8_t* data, size_t length)>;

// On a narrowed road (--cpu=ROAD) a row is fair when its peer is narrowed
// alike: OpenSSL and libgcrypt are, by the benchmark's main, and so is a
// peer whose code needs nothing beyond x86-64's baseline. A peer that picks
// its own path and has no switch names here the instruction sets it may
// pick (HkCpuFeatures bits); on a road without some of them its row is
// marked with them and left out of the closing line.
inline constexpr uint32_t kPeerNarrowedAlike = 0;

struct BenchRow {
    std::string name; // e.g. "MD5"
    std::function<Ref<IHash>()> ours;
    std::string peerName; // e.g. "OpenSSL"; empty when no peer exists
    PeerHash peer; // empty when no peer exists
    uint32_t peerKeeps = kPeerNarrowedAlike; // see above
};

bool RegisterBenchRow(BenchRow row);
std::vector<BenchRow> BenchRows();

// A row of the closing table whose benchmarks its file registers itself,
// under the names the table reads: "memory/<name>/ours", "memory/<name>/peer",
// "file/<name>/ours" and "file/<name>/peer" (each may be missing). For what
// is no hash class, such as the application's CRC entries.
struct TableRow {
    std::string name;
    std::string peerName;
    uint32_t peerKeeps = kPeerNarrowedAlike;
    // The instruction-set path ours runs on now ("portable", "avx2", ...).
    std::function<std::string()> provider;
};
bool RegisterTableRow(TableRow row);
std::vector<TableRow> TableRows();

// Registers a benchmark that the closing table reads, timed by the wall
// clock, with its slowest and fastest repetition among its summaries.
void RegisterTableBenchmark(const std::string& name, std::function<void(benchmark::State&)> body);

#define QUARIX_BENCH_CONCAT_INNER(a, b) a##b
#define QUARIX_BENCH_CONCAT(a, b) QUARIX_BENCH_CONCAT_INNER(a, b)
#define QUARIX_BENCH_ROW(...)                                                                                          \
    static const bool QUARIX_BENCH_CONCAT(quarixBenchRow, __LINE__) = RegisterBenchRow(BenchRow{__VA_ARGS__})

inline constexpr size_t kBenchChunk = 64 * 1024;
inline constexpr size_t kBenchMessage = 1024 * 1024;
inline constexpr int64_t kBenchFileSize = 256ll * 1024 * 1024;

// The instruction sets (HkCpuFeatures bits) that our classes may use on the
// road being run: all the processor has when no road was chosen. A peer
// built once per road picks its build by it.
uint32_t BenchRoadFeatures();

// Some peers' hand-written AVX-512 code returns with the upper parts of the
// vector registers still in use; SSE-encoded code that runs next (ours on
// the narrowed roads) then waits on them at every register it writes (our
// 128-bit CRC folding ran at 4.9 instead of 11.6 GB/s after ISA-L). Every
// benchmark starts by clearing them.
void ClearUpperVectorState();

// The 1 MiB of reproducible bytes that every in-memory row hashes.
const TBytes& BenchMessage();
// A file of kBenchFileSize bytes (the message repeated), made at first use
// and removed at the end of the run.
const std::string& BenchFile();

// Peers from the general libraries, fed in 64 KiB chunks.
PeerHash OpenSSLPeer(const std::string& digestName);
PeerHash BotanPeer(const std::string& hashName);

// A Crypto++ hash transformation of type H (include its header first).
template <class H, class... Args>
PeerHash CryptoppPeer(Args... args)
{
    return [=](const uint8_t* data, size_t length) {
        H hash(args...);
        for (size_t offset = 0; offset < length; offset += kBenchChunk)
            hash.Update(data + offset, std::min(kBenchChunk, length - offset));
        uint8_t digest[128];
        hash.TruncatedFinal(digest, hash.DigestSize());
    };
}
