// Adler-32 with SSSE3: 32 bytes per step, in the way of the AVX2 path:
//   b += 32 a + sum over k of (32 - k) d[k],   a += sum of d[k].
#include "hash/checksum/HkAdler32Paths.h"

#include <tmmintrin.h>

namespace hkadler32 {

namespace {

// As in the AVX2 path: the running sums of earlier steps stay below
// 4080 * 1024 * 1023 / 2 < 2^32 in every 32-bit lane.
constexpr int32_t MaxSteps = 1024;

uint64_t LaneSum(__m128i v)
{
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), v);
    return uint64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3];
}

} // namespace

void UpdateSsse3(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length)
{
    const __m128i weightsHigh = _mm_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17);
    const __m128i weightsLow = _mm_setr_epi8(16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m128i ones = _mm_set1_epi16(1);
    const __m128i zero = _mm_setzero_si128();
    while (length >= 32) {
        const int32_t steps = length / 32 < MaxSteps ? length / 32 : MaxSteps;
        __m128i sums = zero, earlier = zero, weighted = zero;
        for (int32_t i = 0; i < steps; ++i, p += 32) {
            const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
            earlier = _mm_add_epi32(earlier, sums);
            sums = _mm_add_epi32(sums, _mm_add_epi32(_mm_sad_epu8(d0, zero), _mm_sad_epu8(d1, zero)));
            const __m128i w0 = _mm_madd_epi16(_mm_maddubs_epi16(d0, weightsHigh), ones);
            const __m128i w1 = _mm_madd_epi16(_mm_maddubs_epi16(d1, weightsLow), ones);
            weighted = _mm_add_epi32(weighted, _mm_add_epi32(w0, w1));
        }
        const uint64_t s2 =
            b + 32 * (uint64_t{a} * static_cast<uint64_t>(steps) + LaneSum(earlier)) + LaneSum(weighted);
        a = static_cast<uint32_t>((a + LaneSum(sums)) % Modulus);
        b = static_cast<uint32_t>(s2 % Modulus);
        length -= steps * 32;
    }
    UpdatePortable(a, b, p, length);
}

} // namespace hkadler32
