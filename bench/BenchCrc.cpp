// The application's CRC block routines on 1 MiB beside zlib and ISA-L, and
// its CRC entries on the benchmark's file beside ISA-L summing the file read
// in the same blocks. They are no hash classes: the table's rows "CRC-32"
// and "CRC-64" register their benchmarks themselves, and "crc/<name>/<who>"
// shows the tables and 128-byte calls beside them, to show what the folding
// gains.
#include "Bench.h"

#include "app/FileCrc.h"
#include "hash/checksum/HkCrc.h"
#include "hash/core/HkCpuFeatures.h"
#include "platform/FileStream.h"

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

// Ours on the tables alone: an engine made with no features.
const TCrcEngine& Tables()
{
    static const TCrcEngine tables = [] {
        const HkCpuFeatures::ScopedAllow portable(0);
        return TCrcEngine();
    }();
    return tables;
}

void Register(const std::string& name, Sum sum)
{
    benchmark::RegisterBenchmark(("crc/" + name).c_str(), [=](benchmark::State& state) {
        ClearUpperVectorState();
        for (auto _ : state)
            benchmark::DoNotOptimize(sum(BenchMessage().Data(), kBenchMessage));
        state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
    });
}

template <class Word, Word (TCrcEngine::*Update)(Word, const void*, size_t) const>
uint64_t InSmallCalls(const uint8_t* data, size_t length)
{
    const TCrcEngine engine;
    Word crc = (engine.*Update)(0, nullptr, 0);
    for (size_t offset = 0; offset < length; offset += 128)
        crc = (engine.*Update)(crc, data + offset, 128);
    return crc;
}

// The table's row `name`: ours and the peer in memory and on the file.
void RegisterTableRow(const std::string& name, Sum ours, const std::string& peerName, Sum peer,
                      std::function<uint64_t(const std::string&)> fileSum)
{
    const auto inMemory = [](Sum sum) {
        return [sum](benchmark::State& state) {
            ClearUpperVectorState();
            for (auto _ : state)
                benchmark::DoNotOptimize(sum(BenchMessage().Data(), kBenchMessage));
            state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
        };
    };
    const auto onFile = [](std::function<uint64_t(const std::string&)> sum) {
        return [sum](benchmark::State& state) {
            ClearUpperVectorState();
            const std::string& file = BenchFile();
            for (auto _ : state)
                benchmark::DoNotOptimize(sum(file));
            state.SetBytesProcessed(state.iterations() * kBenchFileSize);
        };
    };
    // The peer reads the file in large blocks on one thread, as the CRC entries did before they read ahead.
    const auto peerOnFile = [peer](const std::string& file) {
        TFileStream in(file, fmOpenRead | fmShareExclusive);
        std::vector<uint8_t> block(256 * 1024);
        uint64_t crc = 0;
        int32_t n;
        while ((n = in.Read(block.data(), static_cast<int32_t>(block.size()))) > 0)
            crc ^= peer(block.data(), static_cast<size_t>(n)); // the work, not a chained value
        return crc;
    };
    RegisterTableBenchmark("memory/" + name + "/ours", inMemory(ours));
    RegisterTableBenchmark("memory/" + name + "/peer", inMemory(peer));
    RegisterTableBenchmark("file/" + name + "/ours", onFile(fileSum));
    RegisterTableBenchmark("file/" + name + "/peer", onFile(peerOnFile));
    // ISA-L picks its folding code itself (PCLMUL, AVX-512 with VPCLMULQDQ) and has no switch.
    RegisterTableRow(TableRow{name, peerName, HkCpuFeatures::PCLMUL | HkCpuFeatures::AVX512 | HkCpuFeatures::VPCLMUL,
                              [] { return TCrcEngine().GetProvider(); }});
}

// ISA-L inverts the register on entry and exit of both routines: its
// crc32_gzip_refl chains like ours from 0, and our uninverted CRC-64 from a
// register r is ~crc64_jones_refl(~r, ...).
const bool registered = [] {
    // The engine of each call is made under the road's narrowing.
    const Sum crc32 = [](const uint8_t* p, size_t n) { return uint64_t{TCrcEngine().Crc32(0, p, n)}; };
    const Sum crc64 = [](const uint8_t* p, size_t n) { return TCrcEngine().Crc64(~uint64_t{0}, p, n); };
    Register("CRC-32/ours", crc32);
    Register("CRC-32/tables", [](const uint8_t* p, size_t n) { return uint64_t{Tables().Crc32(0, p, n)}; });
    Register("CRC-32 in 128-byte calls/ours", InSmallCalls<uint32_t, &TCrcEngine::Crc32>);
    Register("CRC-32/zlib", [](const uint8_t* p, size_t n) {
        return uint64_t{static_cast<uint32_t>(::crc32(0, p, static_cast<uInt>(n)))};
    });
    Register("CRC-32/ISA-L", [](const uint8_t* p, size_t n) { return uint64_t{crc32_gzip_refl(0, p, n)}; });
    Register("CRC-64/ours", crc64);
    Register("CRC-64/tables", [](const uint8_t* p, size_t n) { return Tables().Crc64(~uint64_t{0}, p, n); });
    Register("CRC-64 in 128-byte calls/ours", InSmallCalls<uint64_t, &TCrcEngine::Crc64>);
    Register("CRC-64/ISA-L", [](const uint8_t* p, size_t n) { return ~crc64_jones_refl(0, p, n); });
    RegisterTableRow(
        "CRC-32", crc32, "ISA-L", [](const uint8_t* p, size_t n) { return uint64_t{crc32_gzip_refl(0, p, n)}; },
        [](const std::string& file) { return uint64_t{FileCrc32(file)}; });
    RegisterTableRow(
        "CRC-64", crc64, "ISA-L", [](const uint8_t* p, size_t n) { return ~crc64_jones_refl(0, p, n); },
        [](const std::string& file) { return FileCrc64(file); });
    return true;
}();

} // namespace
