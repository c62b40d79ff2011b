// SHA-1 compressions for particular instruction sets, behind TSHA1.
// The instruction-set files include only this header of the library and
// HkIsaHelpers.h, whose helpers have internal linkage: an inline function
// of ours compiled there with wider instruction sets could become the copy
// the linker picks for every caller.
#pragma once

#include <cstdint>

namespace HkSHA1ShaNi {
// Compresses `count` 64-byte blocks into the five state words with the SHA
// extensions; callers check HkCpuFeatures::SHA | SSE41 first.
void Compress(uint32_t* state, const uint8_t* blocks, int32_t count);
} // namespace HkSHA1ShaNi

// 64-bit only: 32-bit code has eight vector registers, all of which the
// schedule's ring takes.
#if defined(__x86_64__)
namespace HkSHA1Avx2 {
// Compresses `count` 64-byte blocks into the five state words, the schedule
// of two blocks at a time in AVX2 registers and the steps on BMI2
// rotations; callers check HkCpuFeatures::AVX2 | BMI2 first.
void Compress(uint32_t* state, const uint8_t* blocks, int32_t count);
} // namespace HkSHA1Avx2
#endif
