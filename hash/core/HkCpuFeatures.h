// The processor's instruction sets, asked once. The compression functions
// pick their fastest path from it; tests narrow it to run every path,
// the portable one included.
#pragma once

#include <cstdint>

namespace HkCpuFeatures {

enum Feature : uint32_t {
    SSE2 = 1u << 0,
    SSSE3 = 1u << 1,
    SSE41 = 1u << 2,
    AVX2 = 1u << 3, // with the operating system saving the AVX registers
    AVX512 = 1u << 4, // AVX-512 F, VL and BW, with the operating system's support
    SHA = 1u << 5, // the SHA extensions (SHA-1 and SHA-256)
    BMI2 = 1u << 6, // BMI2 together with BMI1 (andn), as every processor with BMI2 has them
};

// What the processor and the operating system support.
uint32_t Detected();
// Detected() as narrowed by Allow(): what code may use now.
uint32_t Usable();
inline bool Has(uint32_t features) { return (Usable() & features) == features; }

// Narrows the usable set to `mask` (0: portable code only) and returns the
// previous mask. For tests and benchmarks.
uint32_t Allow(uint32_t mask);

// Allows `mask` for one scope.
class ScopedAllow {
public:
    explicit ScopedAllow(uint32_t mask) : previous_(Allow(mask)) {}
    ~ScopedAllow() { Allow(previous_); }
    ScopedAllow(const ScopedAllow&) = delete;
    ScopedAllow& operator=(const ScopedAllow&) = delete;

private:
    uint32_t previous_;
};

} // namespace HkCpuFeatures
