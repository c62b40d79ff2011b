// Runs every row of the table in memory (1 MiB messages fed in 64 KiB
// chunks) beside its peer, then ComputeFile on a file of 256 MiB in the page
// cache beside the floor of merely reading it, and prints ours, the peer's
// and the ratio for each row.
#include "Bench.h"

#include "hash/core/HkIHash.h"
#include "platform/FileStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>

namespace {

constexpr int64_t kFileSize = 256ll * 1024 * 1024;

bool benchFileMade = false;

std::string BenchFile()
{
    static const std::string path = [] {
        benchFileMade = true;
        const auto file = std::filesystem::temp_directory_path() / ("quarix-bench-" + std::to_string(getpid()) + ".bin");
        TFileStream out(file.string(), fmCreate);
        for (int64_t written = 0; written < kFileSize; written += static_cast<int64_t>(kBenchMessage))
            out.WriteBuffer(BenchMessage().Data(), static_cast<int32_t>(kBenchMessage));
        return file.string();
    }();
    return path;
}

void ReadFloor(benchmark::State& state)
{
    std::vector<uint8_t> chunk(kBenchChunk);
    for (auto _ : state) {
        TFileStream in(BenchFile(), fmOpenRead | fmShareDenyWrite);
        while (in.Read(chunk.data(), static_cast<int32_t>(chunk.size())) > 0) {
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}

// Remembers each run's throughput for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (found != run.counters.end())
                speeds[run.benchmark_name()] = found->second.value / 1e6;
        }
    }
    std::map<std::string, double> speeds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::vector<BenchRow> rows = BenchRows();
    for (const BenchRow& row : rows) {
        benchmark::RegisterBenchmark(("memory/" + row.name + "/ours").c_str(), [row](benchmark::State& state) {
            const Ref<IHash> hash = row.ours();
            const TBytes& data = BenchMessage();
            for (auto _ : state) {
                hash->Initialize();
                for (int32_t offset = 0; offset < data.Length(); offset += static_cast<int32_t>(kBenchChunk))
                    hash->TransformBytes(data, offset, static_cast<int32_t>(kBenchChunk));
                benchmark::DoNotOptimize(hash->TransformFinal());
            }
            state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
        });
        if (row.peer)
            benchmark::RegisterBenchmark(("memory/" + row.name + "/peer").c_str(), [row](benchmark::State& state) {
                for (auto _ : state)
                    row.peer(BenchMessage().Data(), kBenchMessage);
                state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
            });
    }
    benchmark::RegisterBenchmark("file/read-floor", ReadFloor);
    for (const BenchRow& row : rows)
        benchmark::RegisterBenchmark(("file/" + row.name + "/ours").c_str(), [row](benchmark::State& state) {
            const Ref<IHash> hash = row.ours();
            for (auto _ : state)
                benchmark::DoNotOptimize(hash->ComputeFile(BenchFile(), 0, -1));
            state.SetBytesProcessed(state.iterations() * kFileSize);
        });

    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const auto speed = [&](const std::string& name) {
        const auto found = reporter.speeds.find(name);
        return found == reporter.speeds.end() ? 0.0 : found->second;
    };
    std::printf("\n%-28s %12s %12s %-14s %7s %12s\n", "algorithm", "ours MB/s", "peer MB/s", "peer", "ratio",
                "file MB/s");
    for (const BenchRow& row : rows) {
        const double ours = speed("memory/" + row.name + "/ours");
        const double peer = speed("memory/" + row.name + "/peer");
        const double file = speed("file/" + row.name + "/ours");
        if (ours == 0 && file == 0)
            continue;
        if (peer > 0)
            std::printf("%-28s %12.0f %12.0f %-14s %7.2f %12.0f\n", row.name.c_str(), ours, peer, row.peerName.c_str(),
                        ours / peer, file);
        else
            std::printf("%-28s %12.0f %12s %-14s %7s %12.0f\n", row.name.c_str(), ours, "-", "(none)", "-", file);
    }
    std::printf("%-28s %12s %12s %-14s %7s %12.0f\n", "reading the file alone", "", "", "", "",
                speed("file/read-floor"));
    if (benchFileMade)
        std::filesystem::remove(BenchFile());
    benchmark::Shutdown();
    return 0;
}
