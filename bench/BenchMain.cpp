// Runs every row of the table in memory (1 MiB messages fed in 64 KiB
// chunks) beside its peer, then ComputeFile on a file of 256 MiB in the page
// cache beside the floor of merely reading it, and prints ours, the peer's
// and the ratio for each row, ours named with the instruction-set path it ran
// on. It closes with one line naming the rows below their peer.
//
// --cpu=portable|sse|avx2|avx512|all narrows the processor features our
// classes may use (the peers keep their own choice): each road prints its
// own table, "all" runs the roads one after the other.
#include "Bench.h"

#include "hash/core/HkCpuFeatures.h"
#include "hash/core/HkHash.h"
#include "hash/core/HkIHash.h"
#include "platform/FileStream.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#if defined(__x86_64__)
namespace {
__attribute__((target("avx"))) void ZeroUpper() { _mm256_zeroupper(); }
} // namespace
#endif

void ClearUpperVectorState()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx"))
        ZeroUpper();
#endif
}

namespace {

bool benchFileMade = false;

void ReadFloor(benchmark::State& state)
{
    ClearUpperVectorState();
    std::vector<uint8_t> chunk(kBenchChunk);
    BenchFile(); // made before the clock starts
    for (auto _ : state) {
        TFileStream in(BenchFile(), fmOpenRead | fmShareDenyWrite);
        while (in.Read(chunk.data(), static_cast<int32_t>(chunk.size())) > 0) {
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBenchFileSize);
}

// Remembers each run's throughput for the closing table.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (found == run.counters.end())
                continue;
            std::string name = run.benchmark_name();
            const std::string wallClock = "/real_time";
            if (name.ends_with(wallClock))
                name.resize(name.size() - wallClock.size());
            speeds[name] = found->second.value / 1e6;
        }
    }
    std::map<std::string, double> speeds;
};

using Road = HkCpuFeatures::TRoad;

// Takes --cpu=... out of the arguments; an unknown road ends the program.
std::optional<std::vector<Road>> TakeRoadOption(int& argc, char** argv)
{
    constexpr const char* kOption = "--cpu=";
    std::optional<std::vector<Road>> roads;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kOption, std::strlen(kOption)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        const std::string wanted = argv[i] + std::strlen(kOption);
        roads.emplace();
        for (const Road& road : HkCpuFeatures::Roads())
            if (wanted == "all" || wanted == road.Name)
                roads->push_back(road);
        if (roads->empty()) {
            std::fprintf(stderr, "unknown --cpu road \"%s\": portable, sse, avx2-no-sha, avx2, avx512 or all\n",
                         wanted.c_str());
            std::exit(2);
        }
    }
    argc = kept;
    argv[argc] = nullptr;
    return roads;
}

constexpr std::pair<uint32_t, const char*> kFeatureNames[] = {
    {HkCpuFeatures::SSE2, "SSE2"},      {HkCpuFeatures::SSSE3, "SSSE3"},      {HkCpuFeatures::SSE41, "SSE4.1"},
    {HkCpuFeatures::SHA, "SHA"},        {HkCpuFeatures::AVX2, "AVX2"},        {HkCpuFeatures::BMI2, "BMI2"},
    {HkCpuFeatures::AVX512, "AVX-512"}, {HkCpuFeatures::PCLMUL, "PCLMULQDQ"}, {HkCpuFeatures::VPCLMUL, "VPCLMULQDQ"}};

std::string FeatureNames(uint32_t features)
{
    std::string names;
    for (const auto& [feature, name] : kFeatureNames)
        if ((features & feature) != 0)
            names += (names.empty() ? "" : ", ") + std::string(name);
    return names;
}

void RegisterBenchmarks(const std::vector<BenchRow>& rows)
{
    for (const BenchRow& row : rows) {
        benchmark::RegisterBenchmark(("memory/" + row.name + "/ours").c_str(), [row](benchmark::State& state) {
            ClearUpperVectorState();
            const Ref<IHash> hash = row.ours();
            const TBytes& data = BenchMessage();
            for (auto _ : state) {
                hash->Initialize();
                for (int32_t offset = 0; offset < data.Length(); offset += static_cast<int32_t>(kBenchChunk))
                    hash->TransformBytes(data, offset, static_cast<int32_t>(kBenchChunk));
                benchmark::DoNotOptimize(hash->TransformFinal());
            }
            state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
        })->UseRealTime();
        if (row.peer)
            benchmark::RegisterBenchmark(("memory/" + row.name + "/peer").c_str(), [row](benchmark::State& state) {
                ClearUpperVectorState();
                for (auto _ : state)
                    row.peer(BenchMessage().Data(), kBenchMessage);
                state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
            })->UseRealTime();
    }
    // Every row is timed by the wall clock: the file road reads on a second
    // thread, and the rows it is compared with are timed alike.
    benchmark::RegisterBenchmark("file/read-floor", ReadFloor)->UseRealTime();
    for (const BenchRow& row : rows)
        benchmark::RegisterBenchmark(("file/" + row.name + "/ours").c_str(), [row](benchmark::State& state) {
            ClearUpperVectorState();
            const Ref<IHash> hash = row.ours();
            const std::string& file = BenchFile();
            for (auto _ : state)
                benchmark::DoNotOptimize(hash->ComputeFile(file, 0, -1));
            state.SetBytesProcessed(state.iterations() * kBenchFileSize);
        })->UseRealTime();
}

// A number of the table, "-" where nothing was measured.
std::string Cell(double value, int decimals)
{
    if (value <= 0)
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Prints the table of one run and its closing line.
void PrintTable(const std::string& title, const std::vector<TableRow>& rows,
                const std::map<std::string, double>& speeds)
{
    const auto speed = [&](const std::string& name) {
        const auto found = speeds.find(name);
        return found == speeds.end() ? 0.0 : found->second;
    };
    const double readFloor = speed("file/read-floor");
    std::printf("\n%s\n%-28s %10s %10s %-14s %6s %10s %10s %10s\n", title.c_str(), "algorithm", "ours MB/s",
                "peer MB/s", "peer", "ratio", "file MB/s", "peer file", "file/floor");
    std::vector<std::string> below1, below09, fileBelow09;
    for (const TableRow& row : rows) {
        const double ours = speed("memory/" + row.name + "/ours");
        const double peer = speed("memory/" + row.name + "/peer");
        const double file = speed("file/" + row.name + "/ours");
        const double peerFile = speed("file/" + row.name + "/peer");
        if (ours == 0 && file == 0)
            continue;
        const double ratio = peer > 0 && ours > 0 ? ours / peer : 0;
        if (ratio > 0 && ratio < 1.0)
            below1.push_back(row.name);
        if (ratio > 0 && ratio < 0.9)
            below09.push_back(row.name);
        // The file road's floor: reading the file alone, or the hash in memory where that is slower.
        const double floor = ours > 0 ? std::min(readFloor, ours) : readFloor;
        const double fileRatio = file > 0 && floor > 0 ? file / floor : 0;
        if (fileRatio > 0 && fileRatio < 0.9)
            fileBelow09.push_back(row.name);
        const std::string name = row.name + " (" + row.provider() + ")"; // the path ours ran on
        std::printf("%-28s %10s %10s %-14s %6s %10s %10s %10s\n", name.c_str(), Cell(ours, 0).c_str(),
                    Cell(peer, 0).c_str(), row.peerName.empty() ? "(none)" : row.peerName.c_str(),
                    Cell(ratio, 2).c_str(), Cell(file, 0).c_str(), Cell(peerFile, 0).c_str(),
                    Cell(fileRatio, 2).c_str());
    }
    if (readFloor > 0)
        std::printf("%-28s %10s %10s %-14s %6s %10.0f\n", "reading the file alone", "", "", "", "", readFloor);
    const auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : ", ") + name;
        return names.empty() ? std::string() : " (" + text + ")";
    };
    std::printf("below 1.0x: %zu%s; below 0.9x: %zu%s; file road below 0.9x of its floor: %zu%s\n", below1.size(),
                list(below1).c_str(), below09.size(), list(below09).c_str(), fileBelow09.size(),
                list(fileBelow09).c_str());
}

void RunRoad(const std::vector<TableRow>& rows, const Road* road)
{
    std::optional<HkCpuFeatures::ScopedAllow> narrowed;
    std::string title = "processor's best road";
    if (road != nullptr) {
        title = "road " + std::string(road->Name) + ": our classes use " +
                (road->Features == 0 ? std::string("portable code only") : FeatureNames(road->Features));
        narrowed.emplace(road->Features);
        std::printf("\n=== %s ===\n", title.c_str());
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(title, rows, reporter.speeds);
}

} // namespace

const std::string& BenchFile()
{
    static const std::string path = [] {
        benchFileMade = true;
        const auto file =
            std::filesystem::temp_directory_path() / ("quarix-bench-" + std::to_string(getpid()) + ".bin");
        TFileStream out(file.string(), fmCreate);
        for (int64_t written = 0; written < kBenchFileSize; written += static_cast<int64_t>(kBenchMessage))
            out.WriteBuffer(BenchMessage().Data(), static_cast<int32_t>(kBenchMessage));
        return file.string();
    }();
    return path;
}

int main(int argc, char** argv)
{
    const std::optional<std::vector<Road>> roads = TakeRoadOption(argc, argv);
    benchmark::Initialize(&argc, argv);
    const std::vector<BenchRow> rows = BenchRows();
    RegisterBenchmarks(rows);
    std::vector<TableRow> table;
    for (const BenchRow& row : rows)
        table.push_back({row.name, row.peerName, [row] { return HashProvider(row.ours()); }});
    for (const TableRow& row : TableRows())
        table.push_back(row);

    if (!roads) {
        RunRoad(table, nullptr);
    } else {
        for (const Road& road : *roads) {
            const std::string missing = FeatureNames(road.Features & ~HkCpuFeatures::Detected());
            if (!missing.empty()) {
                std::printf("\nroad %s: skipped, this processor lacks %s\n", road.Name, missing.c_str());
                continue;
            }
            RunRoad(table, &road);
        }
    }
    if (benchFileMade)
        std::filesystem::remove(BenchFile());
    benchmark::Shutdown();
    return 0;
}
