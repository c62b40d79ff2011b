// Adler-32 with AVX-512 BW: 64 bytes per step, as in the AVX2 path but in one
// 512-bit register:
//   b += 64 a + sum over k of (64 - k) d[k],   a += sum of d[k].
// The weights stop at 64 because vpmaddubsw saturates its 16-bit pairs:
// 2 * 255 * 64 still fits. The byte sums stay in the 64-bit lanes vpsadbw
// leaves them in, so only the weighted sums bound the length of a run.
#include "hash/checksum/HkAdler32Paths.h"

#include <immintrin.h>

namespace hkadler32 {

namespace {

// A step adds at most 4 * 255 * 64 to each 32-bit lane of the weighted sums:
// 16384 steps keep them below 2^32.
constexpr int32_t MaxSteps = 16384;

// The sum of the lanes of v, read as `Lane`s.
template <class Lane>
uint64_t LaneSum(__m512i v)
{
    alignas(64) Lane lanes[64 / sizeof(Lane)];
    _mm512_store_si512(lanes, v);
    uint64_t sum = 0;
    for (const Lane lane : lanes)
        sum += lane;
    return sum;
}

} // namespace

void UpdateAvx512(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length)
{
    const __m512i weights =
        _mm512_set_epi8(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                        27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50,
                        51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64);
    const __m512i ones = _mm512_set1_epi16(1);
    const __m512i zero = _mm512_setzero_si512();
    while (length >= 64) {
        const int32_t steps = length / 64 < MaxSteps ? length / 64 : MaxSteps;
        __m512i sums = zero, earlier = zero, weighted = zero;
        for (int32_t i = 0; i < steps; ++i, p += 64) {
            const __m512i d = _mm512_loadu_si512(p);
            earlier = _mm512_add_epi64(earlier, sums);
            sums = _mm512_add_epi64(sums, _mm512_sad_epu8(d, zero));
            weighted = _mm512_add_epi32(weighted, _mm512_madd_epi16(_mm512_maddubs_epi16(d, weights), ones));
        }
        const uint64_t earlierSum = LaneSum<uint64_t>(earlier);
        const uint64_t s2 =
            b + 64 * (uint64_t{a} * static_cast<uint64_t>(steps) + earlierSum) + LaneSum<uint32_t>(weighted);
        a = static_cast<uint32_t>((a + LaneSum<uint64_t>(sums)) % Modulus);
        b = static_cast<uint32_t>(s2 % Modulus);
        length -= steps * 64;
    }
    UpdatePortable(a, b, p, length);
}

} // namespace hkadler32
