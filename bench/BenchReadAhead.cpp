// What reading ahead costs beside the plain loop (read a chunk, hash it, on
// one thread), in wall time and in processor time, on two sources: a
// stream delivered at 100 MB/s (a stick, a disk: the source is the slower
// side) and the benchmark's file in the page cache; each with every
// processor the process may use and with one (the affinity narrowed, as
// `taskset -c 0` does).
//
// readahead/<hash>/<source>/<road>/<processors>, where road "plain" is the
// loop written out here and "library" is the library's: on the slow source
// the loop of its file road (ReadChunks, which reads ahead on streams of its
// own) over streams of the pace, on the file ComputeFile. The counter cpu_s
// is the processor time of one run (every thread of the process),
// cpu_per_wall that over the run's wall time.
#include "Bench.h"

#include "hash/core/HkReadAhead.h"
#include "hash/digest/HkMD5.h"
#include "hash/digest/HkSHA1.h"
#include "hash/checksum/HkXXHash64.h"
#include "platform/FileStream.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sched.h>
#include <string>
#include <time.h>
#include <thread>

namespace {

constexpr double kSlowBytesPerSecond = 100e6;

// One device's pace, shared by every stream over it: it streams its bytes
// from the start at kSlowBytesPerSecond, as a disk does with the system
// reading ahead, and a read returns once the bytes it asked for are in.
struct TPace {
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point In(int64_t end) const
    {
        return start +
               std::chrono::nanoseconds(static_cast<int64_t>(static_cast<double>(end) / kSlowBytesPerSecond * 1e9));
    }
};

// kBenchFileSize bytes (the benchmark's message repeated) at the pace.
class TSlowStream final : public TStream {
public:
    explicit TSlowStream(TPace& pace) : pace_(pace) {}
    int32_t Read(void* buffer, int32_t count) override
    {
        const auto n = static_cast<int32_t>(std::clamp<int64_t>(kBenchFileSize - position_, 0, count));
        // At or past the end a read returns at once, as a file's does.
        if (n > 0)
            std::this_thread::sleep_until(pace_.In(position_ + n));
        const TBytes& message = BenchMessage();
        for (int32_t done = 0; done < n;) {
            const auto at = static_cast<int32_t>((position_ + done) % message.Length());
            const int32_t piece = std::min(n - done, message.Length() - at);
            std::memcpy(static_cast<uint8_t*>(buffer) + done, message.Data() + at, static_cast<size_t>(piece));
            done += piece;
        }
        position_ += n;
        return n;
    }
    int32_t Write(const void*, int32_t) override { return 0; }
    int64_t Seek(int64_t offset, TSeekOrigin origin) override
    {
        position_ = origin == TSeekOrigin::soBeginning ? offset
                    : origin == TSeekOrigin::soCurrent ? position_ + offset
                                                       : kBenchFileSize + offset;
        return position_;
    }
    int64_t GetSize() override { return kBenchFileSize; }
    void SetSize(int64_t) override {}

private:
    TPace& pace_;
    int64_t position_ = 0;
};

// Every thread's time, those that ended included, to the nanosecond (the
// times of getrusage are sampled at the scheduler's ticks).
double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Lets the benchmark's thread, and so the threads it starts, run on its
// first processor only, for one scope.
class OneProcessor {
public:
    OneProcessor()
    {
        sched_getaffinity(0, sizeof saved_, &saved_);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int32_t cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &saved_)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof saved_, &saved_); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    cpu_set_t saved_;
};

void PlainLoop(IHash& hash, TStream& stream)
{
    TBytes chunk(static_cast<int32_t>(kBenchChunk));
    hash.Initialize();
    int32_t n;
    do {
        n = stream.Read(chunk.Data(), chunk.Length());
        hash.TransformBytes(chunk, 0, n);
    } while (n == chunk.Length());
    benchmark::DoNotOptimize(hash.TransformFinal());
}

// The file road's loop over streams of the pace, as THash::TransformFile
// runs it over a file of 256 MiB: reads of 256 KiB, 512 KiB of them ahead.
void LibraryLoop(IHash& hash, TPace& pace)
{
    TSlowStream stream(pace);
    hash.Initialize();
    ReadChunks(
        stream, 256 * 1024, -1, kBenchFileSize, 3, [&pace] { return std::unique_ptr<TStream>(new TSlowStream(pace)); },
        [&hash](const TBytes& bytes, int32_t n) { hash.TransformBytes(bytes, 0, n); });
    benchmark::DoNotOptimize(hash.TransformFinal());
}

using Run = std::function<void(IHash& hash)>;

void Register(const std::string& name, const std::function<Ref<IHash>()>& make, const Run& run, bool slow)
{
    for (const bool one : {false, true}) {
        const std::string full = "readahead/" + name + (one ? "/one" : "/all");
        auto* benchmark = benchmark::RegisterBenchmark(full.c_str(), [=](benchmark::State& state) {
            ClearUpperVectorState();
            if (!slow)
                BenchFile(); // made before the clock starts
            std::optional<OneProcessor> narrowed;
            if (one)
                narrowed.emplace();
            const Ref<IHash> hash = make();
            double cpu = 0;
            double wall = 0;
            for (auto _ : state) {
                const double cpuStart = ProcessSeconds();
                const auto wallStart = std::chrono::steady_clock::now();
                run(*hash);
                wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
                cpu += ProcessSeconds() - cpuStart;
            }
            state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
            state.counters["cpu_per_wall"] = wall > 0 ? cpu / wall : 0;
            state.SetBytesProcessed(state.iterations() * kBenchFileSize);
        });
        benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
        if (slow)
            benchmark->Iterations(1);
    }
}

struct THashRow {
    const char* name;
    std::function<Ref<IHash>()> make;
};

bool RegisterAll()
{
    const THashRow hashes[] = {
        {"MD5", [] { return Ref<IHash>(new TMD5()); }},
        {"SHA-1", [] { return Ref<IHash>(new TSHA1()); }},
        {"xxHash64", [] { return Ref<IHash>(new TXXHash64()); }},
    };
    for (const THashRow& row : hashes) {
        const std::string name = row.name;
        Register(
            name + "/slow/plain", row.make,
            [](IHash& hash) {
                TPace pace;
                TSlowStream stream(pace);
                PlainLoop(hash, stream);
            },
            true);
        Register(
            name + "/slow/library", row.make,
            [](IHash& hash) {
                TPace pace;
                LibraryLoop(hash, pace);
            },
            true);
        Register(
            name + "/file/plain", row.make,
            [](IHash& hash) {
                TFileStream in(BenchFile(), fmOpenRead | fmShareDenyWrite);
                PlainLoop(hash, in);
            },
            false);
        Register(
            name + "/file/library", row.make,
            [](IHash& hash) { benchmark::DoNotOptimize(hash.ComputeFile(BenchFile(), 0, -1)); }, false);
    }
    return true;
}

const bool registered = RegisterAll();

} // namespace
