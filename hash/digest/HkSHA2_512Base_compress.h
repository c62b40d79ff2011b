// The compression functions behind TSHA2_512Base, one per instruction set.
// The instruction-set files include only this header and the rounds header
// (internal linkage) of the library: an inline function of ours compiled
// there with wider instruction sets could become the copy the linker picks
// for every caller.
#pragma once

#include <cstdint>

namespace HkSHA2_512Compress {
// The round constants of FIPS 180-4 section 4.2.3.
extern const uint64_t K[80];
#if defined(__x86_64__)
// Compresses `count` consecutive 128-byte blocks into the eight state words,
// the schedule of two blocks at a time in AVX2 registers and the rounds on
// BMI2 rotations; callers check HkCpuFeatures::AVX2 | BMI2 first.
void CompressAvx2(uint64_t* state, const uint8_t* blocks, int32_t count);
// The same with the schedule on AVX-512 rotations and three-way logic;
// callers check HkCpuFeatures::AVX512 | BMI2 first.
void CompressAvx512(uint64_t* state, const uint8_t* blocks, int32_t count);
#endif
} // namespace HkSHA2_512Compress
