// The compression functions behind TSHA2_256Base, one per instruction set.
// The instruction-set files include only this header of the library and
// the rounds header (internal linkage): an inline function of ours compiled
// there with wider instruction sets could become the copy the linker picks
// for every caller.
#pragma once

#include <cstdint>

namespace HkSHA2_256Compress {
// The round constants K of FIPS 180-4 section 4.2.2.
extern const uint32_t K[64];
// Compresses `count` 64-byte blocks into the eight state words with the SHA
// extensions; callers check HkCpuFeatures::SHA | SSE41 first.
void CompressShaNi(uint32_t* state, const uint8_t* blocks, int32_t count);
#if defined(__x86_64__)
// The same with the schedule of two blocks at a time in AVX2 registers and
// the rounds on BMI2 rotations; callers check HkCpuFeatures::AVX2 | BMI2
// first.
void CompressAvx2(uint32_t* state, const uint8_t* blocks, int32_t count);
#endif
} // namespace HkSHA2_256Compress
