// The update paths of TAdler32: the portable one, and one per instruction
// set in HkAdler32_<isa>.cpp. Each adds bytes to the sums a and b, which are
// reduced modulo 65521 before and after.
#pragma once

#include <cstdint>

namespace hkadler32 {

inline constexpr uint32_t Modulus = 65521;

// Up to 3800 bytes can be summed before b must be reduced: b stays below
// 65520 + 3800 * 65520 + 255 * 3800 * 3801 / 2 < 2^31.
inline constexpr int32_t PortableChunk = 3800;

// Out of line on purpose: the instruction-set files call it for their tails,
// and an inline copy compiled there with their flags could be the one the
// linker keeps for every caller.
void UpdatePortable(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length);
void UpdateSsse3(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length);
void UpdateAvx2(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length);
void UpdateAvx512(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length);

} // namespace hkadler32
