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
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx))
        return 0;
    uint32_t features = 0;
    if (edx & bit_SSE2)
        features |= SSE2;
    if (ecx & bit_SSSE3)
        features |= SSSE3;
    if (ecx & bit_SSE4_1)
        features |= SSE41;
    const bool osSavesYmm = (ecx & bit_OSXSAVE) && (ExtendedControlRegister() & 0x6) == 0x6;
    const bool osSavesZmm = osSavesYmm && (ExtendedControlRegister() & 0xE6) == 0xE6;
    const bool avx = osSavesYmm && (ecx & bit_AVX);
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
        if (avx && (ebx & bit_AVX2))
            features |= AVX2;
        if (osSavesZmm && (ebx & bit_AVX512F) && (ebx & bit_AVX512VL) && (ebx & bit_AVX512BW))
            features |= AVX512;
        if (ebx & bit_SHA)
            features |= SHA;
        if ((ebx & bit_BMI2) && (ebx & bit_BMI))
            features |= BMI2;
    }
    return features;
}
#else
uint32_t Probe() { return 0; }
#endif

std::atomic<uint32_t> allowed{~0u};

} // namespace

uint32_t Detected()
{
    static const uint32_t features = Probe();
    return features;
}

uint32_t Usable() { return Detected() & allowed.load(std::memory_order_relaxed); }

uint32_t Allow(uint32_t mask) { return allowed.exchange(mask); }

} // namespace HkCpuFeatures
