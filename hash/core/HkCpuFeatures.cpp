/*
 * Asks the processor once, through CPUID and XGETBV, which instruction sets it and the operating
 * system support, and maps them onto the Feature bits. A process-wide mask that Allow replaces
 * narrows that set, and Usable returns the probe ANDed with the mask. Detected keeps the probe in
 * a function-local static, so only the first call pays for it. The roads table gives fixed feature
 * sets from none to the widest, and RoadFeatures looks them up by name for Allow. Off x86 the
 * probe finds nothing, so only paths that need no features can be chosen.
 */
#include "hash/core/HkCpuFeatures.h"

#include <atomic>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace HkCpuFeatures {

namespace {

#if defined(__x86_64__) || defined(__i386__)
uint64_t ExtendedControlRegister()
{
    uint32_t eax, edx;
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    return (uint64_t{edx} << 32) | eax;
}

uint32_t Probe()
{
    uint32_t eax, ebx, ecx, edx;
    // Without leaf 1 no feature is reported at all, not even PCLMUL.
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return 0;
    uint32_t features = 0;
    // Read now because the leaf-7 query below overwrites ecx.
    const bool pclmul = (ecx & bit_PCLMUL) != 0;
    if (edx & bit_SSE2)
        features |= SSE2;
    if (ecx & bit_SSSE3)
        features |= SSSE3;
    if (ecx & bit_SSE4_1)
        features |= SSE41;
    // 0x6 means XCR0 bits 1 and 2 (SSE and AVX state). 0xE6 adds bits 5 to 7 (opmask and the upper
    // ZMM state), which AVX-512 needs.
    const bool osSavesYmm = (ecx & bit_OSXSAVE) && (ExtendedControlRegister() & 0x6) == 0x6;
    const bool osSavesZmm = osSavesYmm && (ExtendedControlRegister() & 0xE6) == 0xE6;
    const bool avx = osSavesYmm && (ecx & bit_AVX);
    // If leaf 7 is unavailable, AVX2, AVX512, SHA, BMI2 and VPCLMUL all stay unset.
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
        if (avx && (ebx & bit_AVX2))
            features |= AVX2;
        if (osSavesZmm && (ebx & bit_AVX512F) && (ebx & bit_AVX512VL) && (ebx & bit_AVX512BW))
            features |= AVX512;
        if (ebx & bit_SHA)
            features |= SHA;
        if ((ebx & bit_BMI2) && (ebx & bit_BMI))
            features |= BMI2;
        // The 512-bit form needs the AVX-512 registers, which only AVX512 says are saved.
        if ((ecx & bit_VPCLMULQDQ) && (features & AVX512))
            features |= VPCLMUL;
    }
    if (pclmul)
        features |= PCLMUL;
    return features;
}
#else
uint32_t Probe() { return 0; }
#endif

// All ones at the start, so Usable equals Detected until Allow is called. Being atomic, it can be
// changed while other threads make objects.
std::atomic<uint32_t> allowed{~0u};

} // namespace

uint32_t Detected()
{
    // A function-local static is initialized once, even when several threads call this at the same
    // time.
    static const uint32_t features = Probe();
    return features;
}

uint32_t Usable() { return Detected() & allowed.load(std::memory_order_relaxed); }

// Replaces the mask rather than intersecting it (ScopedAllow does the intersecting) and returns
// the old mask for restoring.
uint32_t Allow(uint32_t mask) { return allowed.exchange(mask); }

uint32_t Allowed() { return allowed.load(std::memory_order_relaxed); }

TPathTableWitness WitnessPathTables(TPathTableWitness witness) { return detail::pathTableWitness.exchange(witness); }

namespace {
constexpr uint32_t kSseRoad = SSE2 | SSSE3 | SSE41 | SHA | PCLMUL;
constexpr uint32_t kAvx2Road = kSseRoad | AVX2 | BMI2;
// avx2-no-sha is the processor with AVX2 and without the SHA extensions
// (Intel's from Haswell to Comet Lake), where SHA-1 and SHA-256 run on
// their own code.
constexpr TRoad kRoads[] = {
    {"portable", 0},
    {"sse", kSseRoad},
    {"avx2-no-sha", kAvx2Road & ~SHA},
    {"avx2", kAvx2Road},
    {"avx512", kAvx2Road | AVX512 | VPCLMUL},
};
} // namespace

std::span<const TRoad> Roads() { return kRoads; }

std::optional<uint32_t> RoadFeatures(std::string_view name)
{
    // Every bit, including unused ones; ANDed with Detected it gives Detected unchanged.
    if (name == "all")
        return ~0u;
    // The match is exact and case-sensitive, and the first road with that name wins.
    for (const TRoad& road : kRoads)
        if (name == road.Name)
            return road.Features;
    return std::nullopt;
}

} // namespace HkCpuFeatures
