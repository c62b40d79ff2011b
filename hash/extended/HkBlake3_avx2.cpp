// Eight inputs at once in 256-bit vectors.
#include "hash/extended/HkBlake3Lanes.h"

#include <immintrin.h>

namespace {

struct Avx2Lanes {
    using V = __m256i;
    static constexpr int32_t Count = 8;
    static constexpr bool LoadsAhead = true;

    // Sixteen state vectors and a rotation's temporary are one more than
    // the registers: one state vector waits in memory between its uses.
    static void Spill(V& x) { __asm__("" : "+m"(x)); }
    static V Set1(uint32_t x) { return _mm256_set1_epi32(static_cast<int32_t>(x)); }
    static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    // Rotations by whole bytes are byte shuffles.
    static V Rotr16(V x)
    {
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13, 2, 3, 0, 1,
                                                       6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
    }
    static V Rotr8(V x)
    {
        return _mm256_shuffle_epi8(x, _mm256_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12, 1, 2, 3, 0,
                                                       5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
    }
    static V Rotr12(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 12), _mm256_slli_epi32(x, 20)); }
    static V Rotr7(V x) { return _mm256_or_si256(_mm256_srli_epi32(x, 7), _mm256_slli_epi32(x, 25)); }
    static V LoadLanes(const uint32_t* words) { return _mm256_loadu_si256(reinterpret_cast<const V*>(words)); }
    static void StoreLanes(uint32_t* words, V x) { _mm256_storeu_si256(reinterpret_cast<V*>(words), x); }

    // The 32- and 64-bit interleaves of four rows inside their 128-bit
    // halves: half k of u[c] holds word 4k + c of rows 0 to 3.
    static void InterleaveFour(const V* r, V* u)
    {
        const V t0 = _mm256_unpacklo_epi32(r[0], r[1]);
        const V t1 = _mm256_unpackhi_epi32(r[0], r[1]);
        const V t2 = _mm256_unpacklo_epi32(r[2], r[3]);
        const V t3 = _mm256_unpackhi_epi32(r[2], r[3]);
        u[0] = _mm256_unpacklo_epi64(t0, t2);
        u[1] = _mm256_unpackhi_epi64(t0, t2);
        u[2] = _mm256_unpacklo_epi64(t1, t3);
        u[3] = _mm256_unpackhi_epi64(t1, t3);
    }

    // Eight words of each of the eight inputs, transposed in place: first
    // within the 128-bit halves, then across them.
    static void Transpose(V* r)
    {
        V u[8];
        InterleaveFour(r, u);
        InterleaveFour(r + 4, u + 4);
        for (int32_t c = 0; c < 4; ++c) {
            r[c] = _mm256_permute2x128_si256(u[c], u[4 + c], 0x20);
            r[4 + c] = _mm256_permute2x128_si256(u[c], u[4 + c], 0x31);
        }
    }

    static void WriteValues(const V* h, int32_t count, uint8_t* out)
    {
        V r[8];
        for (int32_t i = 0; i < 8; ++i)
            r[i] = h[i];
        Transpose(r);
        for (int32_t lane = 0; lane < count; ++lane)
            _mm256_storeu_si256(reinterpret_cast<V*>(out + 32 * lane), r[lane]);
    }

    // Each quarter of the block (words 4q to 4q + 3) of input i in the low
    // half and of input i + 4 in the high half: the load pairs them, so that
    // the interleaves within the halves finish the transposition.
    static void LoadMessage(const uint8_t* block, const size_t* offsets, V* m)
    {
        for (int32_t quarter = 0; quarter < 4; ++quarter) {
            V r[4];
            for (int32_t i = 0; i < 4; ++i) {
                const uint8_t* low = block + offsets[i] + 16 * quarter;
                const uint8_t* high = block + offsets[i + 4] + 16 * quarter;
                r[i] = _mm256_inserti128_si256(
                    _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
            }
            InterleaveFour(r, m + 4 * quarter);
        }
    }
};

} // namespace

void Blake3HashLanesAvx2(const TBlake3Inputs& inputs, uint8_t* out) { Blake3HashLanes<Avx2Lanes>(inputs, out); }
