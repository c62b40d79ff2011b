// Adler-32 with AVX2: 64 bytes per step. Within a run of steps the byte sums
// and the position-weighted sums are kept in vector lanes, and b is rebuilt
// from them once per run: for a step starting with sum a,
//   b += 64 a + sum over k of (64 - k) d[k],   a += sum of d[k].
#include "hash/checksum/HkAdler32Paths.h"

#include <immintrin.h>

namespace hkadler32 {

namespace {

// At most 1024 steps per run keep every 32-bit lane from wrapping: the
// running sums of earlier steps (the lanes of `earlier`) stay below
// 4080 * 1024 * 1023 / 2 < 2^32.
constexpr int32_t MaxSteps = 1024;

uint64_t LaneSum(__m256i v)
{
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), v);
    uint64_t sum = 0;
    for (const uint32_t lane : lanes)
        sum += lane;
    return sum;
}

} // namespace

void UpdateAvx2(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length)
{
    const __m256i weightsHigh = _mm256_setr_epi8(64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47,
                                                 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33);
    const __m256i weightsLow = _mm256_setr_epi8(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                                14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
    const __m256i ones = _mm256_set1_epi16(1);
    const __m256i zero = _mm256_setzero_si256();
    while (length >= 64) {
        const int32_t steps = length / 64 < MaxSteps ? length / 64 : MaxSteps;
        __m256i sums = zero, earlier = zero, weighted = zero;
        for (int32_t i = 0; i < steps; ++i, p += 64) {
            const __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
            const __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
            earlier = _mm256_add_epi32(earlier, sums);
            sums = _mm256_add_epi32(sums, _mm256_add_epi32(_mm256_sad_epu8(d0, zero), _mm256_sad_epu8(d1, zero)));
            const __m256i w0 = _mm256_madd_epi16(_mm256_maddubs_epi16(d0, weightsHigh), ones);
            const __m256i w1 = _mm256_madd_epi16(_mm256_maddubs_epi16(d1, weightsLow), ones);
            weighted = _mm256_add_epi32(weighted, _mm256_add_epi32(w0, w1));
        }
        const uint64_t s2 =
            b + 64 * (uint64_t{a} * static_cast<uint64_t>(steps) + LaneSum(earlier)) + LaneSum(weighted);
        a = static_cast<uint32_t>((a + LaneSum(sums)) % Modulus);
        b = static_cast<uint32_t>(s2 % Modulus);
        length -= steps * 64;
    }
    UpdatePortable(a, b, p, length);
}

} // namespace hkadler32
