// SHA-256 compression with the SHA extensions, behind TSHA2_256Base.
// The instruction-set file includes only this header of the library: an
// inline function of ours compiled there with wider instruction sets could
// become the copy the linker picks for every caller.
#pragma once

#include <cstdint>

namespace HkSHA2_256Compress {
// The round constants K of FIPS 180-4 section 4.2.2.
extern const uint32_t K[64];
// Compresses `count` 64-byte blocks into the eight state words with the SHA
// extensions; callers check HkCpuFeatures::SHA | SSE41 first.
void CompressShaNi(uint32_t* state, const uint8_t* blocks, int32_t count);
} // namespace HkSHA2_256Compress
