// The processor's instruction sets, asked once, here and nowhere else. Each
// hash object takes the usable set when it is made and runs the fastest of
// its family's paths that the set allows; tests and benchmarks narrow the set
// to run every path, the portable one included.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace HkCpuFeatures {

enum Feature : uint32_t {
    SSE2 = 1u << 0,
    SSSE3 = 1u << 1,
    SSE41 = 1u << 2,
    AVX2 = 1u << 3, // with the operating system saving the AVX registers
    AVX512 = 1u << 4, // AVX-512 F, VL and BW, with the operating system's support
    SHA = 1u << 5, // the SHA extensions (SHA-1 and SHA-256)
    BMI2 = 1u << 6, // BMI2 together with BMI1 (andn), as every processor with BMI2 has them
    PCLMUL = 1u << 7, // carry-less multiplication of 128-bit registers (PCLMULQDQ)
    VPCLMUL = 1u << 8, // carry-less multiplication of 512-bit registers (VPCLMULQDQ), with AVX512
};

// What the processor and the operating system support.
uint32_t Detected();
// Detected() as narrowed by Allow(): what objects made now may use.
uint32_t Usable();
inline bool Has(uint32_t features) { return (Usable() & features) == features; }

// Narrows the usable set to `mask` (0: portable code only, everywhere) and
// returns the previous mask. For tests and benchmarks.
uint32_t Allow(uint32_t mask);
// The mask that Allow() set last (all bits at the start).
uint32_t Allowed();

// Narrows the usable set further by `mask` for one scope: what an outer
// narrowing (QUARIX_CPU in the tests) took away stays away.
class ScopedAllow {
public:
    explicit ScopedAllow(uint32_t mask) : previous_(Allow(mask & Allowed())) {}
    ~ScopedAllow() { Allow(previous_); }
    ScopedAllow(const ScopedAllow&) = delete;
    ScopedAllow& operator=(const ScopedAllow&) = delete;

private:
    uint32_t previous_;
};

// The roads: the feature sets of the processor generations that the
// benchmark's --cpu and the tests' QUARIX_CPU name, from none to the widest.
struct TRoad {
    const char* Name;
    uint32_t Features;
};
std::span<const TRoad> Roads();
// The features of the road `name`; "all" is every feature. Empty for an
// unknown name.
std::optional<uint32_t> RoadFeatures(std::string_view name);

// One instruction-set path of a family: the name GetProvider() gives
// ("portable", "avx2", ...), the features it needs and its routine.
template <class Routine>
struct TPath {
    const char* Name;
    uint32_t Features;
    Routine Run;
};

// A path of a table without its routine: what the tests see of the table.
struct TPathEntry {
    const char* Name;
    uint32_t Features;
};

// For the tests, which run each path of a family under a narrowing that
// chooses it: while a witness is set, ChoosePath shows it every table it
// chooses from, so that a path that no narrowing chooses fails by its name
// instead of going untested. Returns the witness set before (none at the
// start); the tests set one around a single choice on their own thread.
using TPathTableWitness = void (*)(std::span<const TPathEntry> table);
TPathTableWitness WitnessPathTables(TPathTableWitness witness);

namespace detail {
inline std::atomic<TPathTableWitness> pathTableWitness{nullptr};

template <class Routine, size_t N>
void ShowPathTable(TPathTableWitness witness, const TPath<Routine> (&paths)[N])
{
    TPathEntry entries[N];
    for (size_t i = 0; i < N; ++i)
        entries[i] = {paths[i].Name, paths[i].Features};
    witness(std::span<const TPathEntry>(entries, N));
}
} // namespace detail

// The first of `paths` whose features `usable` holds. The last path of every
// table is the portable one, which needs none.
template <class Routine, size_t N>
constexpr const TPath<Routine>& ChoosePath(const TPath<Routine> (&paths)[N], uint32_t usable)
{
    static_assert(N > 0);
    if (!std::is_constant_evaluated()) {
        if (const TPathTableWitness witness = detail::pathTableWitness.load(std::memory_order_relaxed)) [[unlikely]]
            detail::ShowPathTable(witness, paths);
    }
    for (size_t i = 0; i + 1 < N; ++i)
        if ((usable & paths[i].Features) == paths[i].Features)
            return paths[i];
    return paths[N - 1];
}

} // namespace HkCpuFeatures
