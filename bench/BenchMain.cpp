// Runs every row of the table in memory (1 MiB messages fed in 64 KiB
// chunks) beside its peer, then ComputeFile on a file of 256 MiB in the page
// cache beside the floor of merely reading it, and prints ours, the peer's
// and the ratio for each row, ours named with the instruction-set path it ran
// on. It closes with one line naming the rows below their peer.
//
// --cpu=portable|sse|avx2-no-sha|avx2|avx512|all runs each road in a
// process of its own (this program again), in which our classes and every
// peer that can be narrowed use only the road's instruction sets: OpenSSL
// through OPENSSL_ia32cap, which it reads when it starts, and libgcrypt
// through its hardware-feature switch, set before its first use. A peer that
// cannot be narrowed is marked in its row and left out of the closing line.
//
// Every benchmark is repeated and the repetitions of all are interleaved in
// random order (Google Benchmark's --benchmark_repetitions and
// --benchmark_enable_random_interleaving, on by default here), so that ours,
// the peer, the file road and the reading floor meet the same moments of
// the machine; the table shows their medians.
#include "Bench.h"

#include "hash/core/HkCpuFeatures.h"
#include "hash/core/HkHash.h"
#include "hash/core/HkIHash.h"
#include "platform/FileStream.h"

#include <benchmark/benchmark.h>
#include <gcrypt.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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

// A benchmark's throughput over its repetitions, in MB/s.
struct TSpeed {
    double median = 0;
    double slowest = 0;
    double fastest = 0;
};

// Remembers each benchmark's throughput for the closing table: the median,
// slowest and fastest of its repetitions, or its one run when it ran once.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const auto found = run.counters.find("bytes_per_second");
            if (found == run.counters.end())
                continue;
            std::string name = run.run_name.str();
            const std::string wallClock = "/real_time";
            if (name.ends_with(wallClock))
                name.resize(name.size() - wallClock.size());
            const double value = found->second.value / 1e6;
            TSpeed& speed = speeds[name];
            if (run.run_type != Run::RT_Aggregate) {
                if (!summarised_.contains(name))
                    speed = {value, value, value};
            } else if (run.aggregate_name == "median") {
                speed.median = value;
                summarised_.insert(name);
            } else if (run.aggregate_name == "min") { // of the bytes a second, as of the times
                speed.slowest = value;
            } else if (run.aggregate_name == "max") {
                speed.fastest = value;
            }
        }
    }
    std::map<std::string, TSpeed> speeds;

private:
    std::set<std::string> summarised_;
};

// One instruction-set road: the features our classes may use on it, and how
// the peers that have a switch are narrowed alike.
struct Road {
    const char* name;
    uint32_t features; // as HkCpuFeatures::RoadFeatures(name) gives them
    // OPENSSL_ia32cap: the bits of CPUID leaf 1 (ECX:EDX) and leaf 7
    // (ECX:EBX) that OpenSSL must not use; nullptr where it may use all.
    // Leaf 1: SSSE3 0x20000000000, AVX 0x1000000000000000; leaf 7: BMI1 0x8,
    // AVX2 0x20, BMI2 0x100, AVX-512F 0x10000, SHA 0x20000000.
    const char* opensslCap;
    // libgcrypt's names of the hardware features it must not use (1.10 has
    // no AVX-512 code and no name for it).
    const char* gcryptDisabled;
};

uint32_t FeaturesOfRoad(const char* name) { return HkCpuFeatures::RoadFeatures(name).value(); }

// clang-format off
const Road kRoads[] = {
    {"portable", FeaturesOfRoad("portable"), "~0x1000020000000000:~0x20010128",
     "intel-ssse3 intel-sse4.1 intel-pclmul intel-aesni intel-avx intel-avx2 intel-bmi2 intel-shaext intel-vaes-vpclmul"},
    {"sse", FeaturesOfRoad("sse"), "~0x1000000000000000:~0x10128", "intel-avx intel-avx2 intel-bmi2 intel-vaes-vpclmul"},
    {"avx2-no-sha", FeaturesOfRoad("avx2-no-sha"), "~0x0:~0x20010000", "intel-shaext"},
    {"avx2", FeaturesOfRoad("avx2"), "~0x0:~0x10000", ""},
    {"avx512", FeaturesOfRoad("avx512"), nullptr, ""},
};
// clang-format on

// The environment variable that tells this program it runs one road (its value).
constexpr const char* kRoadVariable = "QUARIX_BENCH_ROAD";

const Road* FindRoad(const std::string& name)
{
    for (const Road& road : kRoads)
        if (name == road.name)
            return &road;
    return nullptr;
}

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
        for (const Road& road : kRoads)
            if (wanted == "all" || wanted == road.name)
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
        RegisterTableBenchmark("memory/" + row.name + "/ours", [row](benchmark::State& state) {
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
        });
        if (row.peer)
            RegisterTableBenchmark("memory/" + row.name + "/peer", [row](benchmark::State& state) {
                ClearUpperVectorState();
                for (auto _ : state)
                    row.peer(BenchMessage().Data(), kBenchMessage);
                state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kBenchMessage));
            });
    }
    // Every row is timed by the wall clock: the file road reads on a second
    // thread, and the rows it is compared with are timed alike.
    RegisterTableBenchmark("file/read-floor", ReadFloor);
    for (const BenchRow& row : rows)
        RegisterTableBenchmark("file/" + row.name + "/ours", [row](benchmark::State& state) {
            ClearUpperVectorState();
            const Ref<IHash> hash = row.ours();
            const std::string& file = BenchFile();
            for (auto _ : state)
                benchmark::DoNotOptimize(hash->ComputeFile(file, 0, -1));
            state.SetBytesProcessed(state.iterations() * kBenchFileSize);
        });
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

// What a row's peer may use on the road with `features` that the road does
// not allow (nothing when no road was chosen or the peer is narrowed alike).
uint32_t PeerKeepsBeyond(const TableRow& row, const Road* road)
{
    if (road == nullptr)
        return 0;
    return row.peerKeeps & ~road->features & HkCpuFeatures::Detected();
}

// True when `ours` is below `mark` times `peer` beyond the spread of their
// repetitions: ours' fastest is slower than the mark at the peer's slowest.
// (With five repetitions each, that is the rank test at p < 0.01.) A row
// whose median ratio is under the mark but whose repetitions overlap it is
// level within what the machine lets one run tell.
bool ClearlyBelow(const TSpeed& ours, double mark, const TSpeed& peer) { return ours.fastest < mark * peer.slowest; }

// Prints the table of one run and its closing line, which counts only the
// rows whose peer runs on the same road as ours, and among them only those
// clearly below a mark; the rows below it within the spread are named on the
// line before.
void PrintTable(const std::string& title, const std::vector<TableRow>& rows, const Road* road,
                const std::map<std::string, TSpeed>& speeds)
{
    const auto speed = [&](const std::string& name) {
        const auto found = speeds.find(name);
        return found == speeds.end() ? TSpeed{} : found->second;
    };
    const TSpeed readFloor = speed("file/read-floor");
    std::printf("\n%s\n%-28s %10s %10s %-14s %6s %10s %10s %10s\n", title.c_str(), "algorithm", "ours MB/s",
                "peer MB/s", "peer", "ratio", "file MB/s", "peer file", "file/floor");
    std::vector<std::string> below1, below09, fileBelow09, notCounted, withinSpread;
    for (const TableRow& row : rows) {
        const TSpeed ours = speed("memory/" + row.name + "/ours");
        const TSpeed peer = speed("memory/" + row.name + "/peer");
        const TSpeed file = speed("file/" + row.name + "/ours");
        const TSpeed peerFile = speed("file/" + row.name + "/peer");
        if (ours.median == 0 && file.median == 0)
            continue;
        const double ratio = peer.median > 0 && ours.median > 0 ? ours.median / peer.median : 0;
        const uint32_t kept = PeerKeepsBeyond(row, road);
        if (kept != 0 && ratio > 0)
            notCounted.push_back(row.name);
        const bool counted = kept == 0 && ratio > 0;
        const bool clearlyBelow1 = counted && ClearlyBelow(ours, 1.0, peer);
        const bool clearlyBelow09 = counted && ClearlyBelow(ours, 0.9, peer);
        if (clearlyBelow1)
            below1.push_back(row.name);
        if (clearlyBelow09)
            below09.push_back(row.name);
        if (counted && ((ratio < 1.0 && !clearlyBelow1) || (ratio < 0.9 && !clearlyBelow09)))
            withinSpread.push_back(row.name);
        // The file road's floor: reading the file alone, or the hash in memory where that is slower.
        const TSpeed& floor = ours.median > 0 && ours.median < readFloor.median ? ours : readFloor;
        const double fileRatio = file.median > 0 && floor.median > 0 ? file.median / floor.median : 0;
        if (fileRatio > 0 && ClearlyBelow(file, 0.9, floor))
            fileBelow09.push_back(row.name);
        else if (fileRatio > 0 && fileRatio < 0.9)
            withinSpread.push_back(row.name + " file road");
        const std::string note = kept != 0 && peer.median > 0 ? "  peer keeps " + FeatureNames(kept) : "";
        const std::string name = row.name + " (" + row.provider() + ")"; // the path ours ran on
        std::printf("%-28s %10s %10s %-14s %6s %10s %10s %10s%s\n", name.c_str(), Cell(ours.median, 0).c_str(),
                    Cell(peer.median, 0).c_str(), row.peerName.empty() ? "(none)" : row.peerName.c_str(),
                    Cell(ratio, 2).c_str(), Cell(file.median, 0).c_str(), Cell(peerFile.median, 0).c_str(),
                    Cell(fileRatio, 2).c_str(), note.c_str());
    }
    if (readFloor.median > 0)
        std::printf("%-28s %10s %10s %-14s %6s %10.0f\n", "reading the file alone", "", "", "", "", readFloor.median);
    const auto list = [](const std::vector<std::string>& names) {
        std::string text;
        for (const std::string& name : names)
            text += (text.empty() ? "" : ", ") + name;
        return names.empty() ? std::string() : " (" + text + ")";
    };
    if (!withinSpread.empty())
        std::printf("below their mark within the spread of the repetitions: %zu%s\n", withinSpread.size(),
                    list(withinSpread).c_str());
    std::printf("below 1.0x: %zu%s; below 0.9x: %zu%s; file road below 0.9x of its floor: %zu%s", below1.size(),
                list(below1).c_str(), below09.size(), list(below09).c_str(), fileBelow09.size(),
                list(fileBelow09).c_str());
    if (!notCounted.empty())
        std::printf("; not counted, peer not narrowed: %zu%s", notCounted.size(), list(notCounted).c_str());
    std::printf("\n");
}

// libgcrypt's hardware features, as it reports them.
std::string GcryptFeatures()
{
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    gcry_control(GCRYCTL_PRINT_CONFIG, out);
    std::fclose(out);
    std::string features;
    std::istringstream lines(std::string(text, size));
    std::free(text);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("hwflist:"))
            features = line.substr(8);
    return features;
}

// In the process of one road, before anything uses libgcrypt.
void NarrowGcrypt(const Road& road)
{
    std::istringstream names(road.gcryptDisabled);
    for (std::string name; names >> name;)
        if (gcry_control(GCRYCTL_DISABLE_HWF, name.c_str(), nullptr) != 0)
            std::fprintf(stderr, "libgcrypt does not know the hardware feature %s\n", name.c_str());
    gcry_check_version(nullptr);
}

void RunRoad(const std::vector<TableRow>& rows, const Road* road)
{
    std::optional<HkCpuFeatures::ScopedAllow> narrowed;
    std::string title = "processor's best road";
    if (road != nullptr) {
        title = "road " + std::string(road->name) + ": our classes use " +
                (road->features == 0 ? std::string("portable code only") : FeatureNames(road->features));
        narrowed.emplace(road->features);
        const char* cap = std::getenv("OPENSSL_ia32cap");
        std::printf("\n=== %s ===\nOpenSSL: OPENSSL_ia32cap=%s; libgcrypt uses: %s\n", title.c_str(),
                    cap != nullptr ? cap : "(unset, its own choice)", GcryptFeatures().c_str());
    }
    TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintTable(title, rows, road, reporter.speeds);
}

// Runs this program again for `road`, with its narrowing in the
// environment, and returns the exit status.
int RunRoadInItsOwnProcess(const Road& road, char** argv)
{
    std::vector<std::string> variables = {std::string(kRoadVariable) + "=" + road.name};
    if (road.opensslCap != nullptr)
        variables.push_back(std::string("OPENSSL_ia32cap=") + road.opensslCap);
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string text = *variable;
        if (!text.starts_with(std::string(kRoadVariable) + "=") && !text.starts_with("OPENSSL_ia32cap="))
            variables.push_back(text);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        execve("/proc/self/exe", argv, environment.data());
        std::perror("cannot run /proc/self/exe");
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return 127;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Google Benchmark's flags that the table needs by default: repetitions
// interleaved at random, and only their summaries printed. The caller's own
// flags win; a filter of the caller's also takes in the reading floor, which
// every file road is compared with.
std::vector<char*> WithDefaultFlags(int argc, char** argv)
{
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char summaries[] = "--benchmark_display_aggregates_only=true";
    static std::string filter;
    const std::string filterFlag = "--benchmark_filter=";
    std::vector<char*> arguments(argv, argv + argc);
    for (char*& argument : arguments)
        if (std::string(argument).starts_with(filterFlag) && argument[filterFlag.size()] != '-') {
            filter = std::string(argument) + "|^file/read-floor/";
            argument = filter.data();
        }
    for (char* flag : {repetitions, interleaving, summaries}) {
        const std::string name = std::string(flag).substr(0, std::string(flag).find('=') + 1);
        bool given = false;
        for (int i = 1; i < argc; ++i)
            given = given || std::string(argv[i]).starts_with(name);
        if (!given)
            arguments.push_back(flag);
    }
    arguments.push_back(nullptr);
    return arguments;
}

} // namespace

void RegisterTableBenchmark(const std::string& name, std::function<void(benchmark::State&)> body)
{
    using Values = const std::vector<double>&;
    benchmark::RegisterBenchmark(name.c_str(), std::move(body))
        ->UseRealTime()
        ->ComputeStatistics("min", [](Values values) { return *std::min_element(values.begin(), values.end()); })
        ->ComputeStatistics("max", [](Values values) { return *std::max_element(values.begin(), values.end()); });
}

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

uint32_t BenchRoadFeatures() { return HkCpuFeatures::Usable(); }

int main(int argc, char** argv)
{
    const char* roadOfThisProcess = std::getenv(kRoadVariable);
    const Road* road = roadOfThisProcess != nullptr ? FindRoad(roadOfThisProcess) : nullptr;
    if (road != nullptr)
        NarrowGcrypt(*road);
    const std::optional<std::vector<Road>> roads = TakeRoadOption(argc, argv);
    if (roads && road == nullptr) {
        // Each road in a process of its own: OpenSSL takes its narrowing only when it starts.
        int status = 0;
        for (const Road& each : *roads) {
            const std::string missing = FeatureNames(each.features & ~HkCpuFeatures::Detected());
            if (!missing.empty()) {
                std::printf("\nroad %s: skipped, this processor lacks %s\n", each.name, missing.c_str());
                continue;
            }
            const int exitStatus = RunRoadInItsOwnProcess(each, argv);
            if (exitStatus != 0)
                std::printf("\nroad %s: the benchmark ended with status %d\n", each.name, exitStatus);
            status = status != 0 ? status : exitStatus;
        }
        return status;
    }
    std::vector<char*> arguments = WithDefaultFlags(argc, argv);
    int count = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&count, arguments.data());
    const std::vector<BenchRow> rows = BenchRows();
    RegisterBenchmarks(rows);
    std::vector<TableRow> table;
    for (const BenchRow& row : rows)
        table.push_back({row.name, row.peerName, row.peerKeeps, [row] { return HashProvider(row.ours()); }});
    for (const TableRow& row : TableRows())
        table.push_back(row);

    RunRoad(table, road);
    if (benchFileMade)
        std::filesystem::remove(BenchFile());
    benchmark::Shutdown();
    return 0;
}
