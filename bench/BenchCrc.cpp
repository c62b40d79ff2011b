// The application's CRC block routines on 1 MiB beside zlib and ISA-L. They
// are no hash classes, so they register with the benchmark library directly,
// as "crc/<name>/<who>"; the tables run too, to show what the folding gains.
// "in 128-byte calls" is the application's own loop over a file.
#include "Bench.h"

#include "platform/Crc.h"

#include <benchmark/benchmark.h>
#include <isa-l/crc.h>
#include <isa-l/crc64.h>
#include <zlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Sum = std::function<uint64_t(const uint8_t* data, size_t length)>;

void Register(const std::string& name, Sum sum, bool folding = true)
{
    benchmark::RegisterBenchmark(("crc/" + name).c_str(), [=](benchmark::State& state) {
        const bool previous = AllowCrcFolding(folding);
        for (auto _ : state)
            benchmark::DoNotOptimize(sum(BenchMessage().Data(), kBenchMessage));
        AllowCrcFolding(previous);
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
    });
}

template <class Word, Word (*Update)(Word, const void*, size_t)>
uint64_t InSmallCalls(const uint8_t* data, size_t length)
{
    Word crc = Update(0, nullptr, 0);
    for (size_t offset = 0; offset < length; offset += 128)
        crc = Update(crc, data + offset, 128);
    return crc;
}

// ISA-L inverts the register on entry and exit of both routines: its
// crc32_gzip_refl chains like ours from 0, and our uninverted CRC-64 from a
// register r is ~crc64_jones_refl(~r, ...).
const bool registered = [] {
    const Sum crc32 = [](const uint8_t* p, size_t n) { return uint64_t{Crc32(0, p, n)}; };
    const Sum crc64 = [](const uint8_t* p, size_t n) { return Crc64(~uint64_t{0}, p, n); };
    Register("CRC-32/ours", crc32);
    Register("CRC-32/tables", crc32, false);
    Register("CRC-32 in 128-byte calls/ours", InSmallCalls<uint32_t, Crc32>);
    Register("CRC-32/zlib", [](const uint8_t* p, size_t n) {
        return uint64_t{static_cast<uint32_t>(::crc32(0, p, static_cast<uInt>(n)))};
    });
    Register("CRC-32/ISA-L", [](const uint8_t* p, size_t n) { return uint64_t{crc32_gzip_refl(0, p, n)}; });
    Register("CRC-64/ours", crc64);
    Register("CRC-64/tables", crc64, false);
    Register("CRC-64 in 128-byte calls/ours", InSmallCalls<uint64_t, Crc64>);
    Register("CRC-64/ISA-L", [](const uint8_t* p, size_t n) { return ~crc64_jones_refl(0, p, n); });
    return true;
}();

} // namespace
