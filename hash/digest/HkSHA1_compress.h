// SHA-1 compression with the SHA extensions, behind TSHA1.
// The instruction-set file includes only this header of the library: an
// inline function of ours compiled there with wider instruction sets could
// become the copy the linker picks for every caller.
#pragma once

#include <cstdint>

namespace HkSHA1ShaNi {
// Compresses `count` 64-byte blocks into the five state words with the SHA
// extensions; callers check HkCpuFeatures::SHA | SSE41 first.
void Compress(uint32_t* state, const uint8_t* blocks, int32_t count);
} // namespace HkSHA1ShaNi
