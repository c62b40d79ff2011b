// Four inputs at once in 128-bit vectors.
#include "hash/extended/HkBlake3Lanes.h"

#include <immintrin.h>

namespace {

// Supplies the lane operations that Blake3HashLanes is instantiated with below, where each vector
// carries one 32-bit word of each of four inputs.
struct Sse41Lanes {
    using V = __m128i;
    static constexpr int32_t Count = 4;
    static constexpr bool LoadsAhead = true;

    // Sixteen state vectors and a rotation's temporary are one more than
    // the registers: one state vector waits in memory between its uses.
    static void Spill(V& x) { __asm__("" : "+m"(x)); }
    static V Set1(uint32_t x) { return _mm_set1_epi32(static_cast<int32_t>(x)); }
    static V Add(V a, V b) { return _mm_add_epi32(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    // Rotations by whole bytes are byte shuffles.
    static V Rotr16(V x)
    {
        // Byte k of each result word takes byte k + 2 mod 4, so the little-endian bytes b0 b1 b2
        // b3 become b2 b3 b0 b1.
        return _mm_shuffle_epi8(x, _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13));
    }
    static V Rotr8(V x)
    {
        // Byte k of each word takes byte k + 1 mod 4: the word 0x44332211 becomes 0x11443322.
        return _mm_shuffle_epi8(x, _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12));
    }
    // 12 and 7 are not whole bytes, so these use a shift pair instead.
    static V Rotr12(V x) { return _mm_or_si128(_mm_srli_epi32(x, 12), _mm_slli_epi32(x, 20)); }
    static V Rotr7(V x) { return _mm_or_si128(_mm_srli_epi32(x, 7), _mm_slli_epi32(x, 25)); }
    static V LoadLanes(const uint32_t* words) { return _mm_loadu_si128(reinterpret_cast<const V*>(words)); }
    static void StoreLanes(uint32_t* words, V x) { _mm_storeu_si128(reinterpret_cast<V*>(words), x); }

    // Four words of each of the four inputs, transposed in place.
    static void Transpose(V& a, V& b, V& c, V& d)
    {
        // ab0 holds a0 b0 a1 b1 and cd0 holds c0 d0 c1 d1, so the 64-bit unpack gives a = a0 b0 c0
        // d0: word 0 of all four inputs.
        const V ab0 = _mm_unpacklo_epi32(a, b), ab1 = _mm_unpackhi_epi32(a, b);
        const V cd0 = _mm_unpacklo_epi32(c, d), cd1 = _mm_unpackhi_epi32(c, d);
        a = _mm_unpacklo_epi64(ab0, cd0);
        b = _mm_unpackhi_epi64(ab0, cd0);
        c = _mm_unpacklo_epi64(ab1, cd1);
        d = _mm_unpackhi_epi64(ab1, cd1);
    }

    // h[i] holds word i of the value of each of the four lanes; transposing each half gives every
    // lane its own words 0 to 3 and 4 to 7. Only the first `count` lanes are written, 32 bytes
    // each, so count must not exceed 4.
    static void WriteValues(const V* h, int32_t count, uint8_t* out)
    {
        V low[4] = {h[0], h[1], h[2], h[3]}, high[4] = {h[4], h[5], h[6], h[7]};
        Transpose(low[0], low[1], low[2], low[3]);
        Transpose(high[0], high[1], high[2], high[3]);
        for (int32_t lane = 0; lane < count; ++lane) {
            _mm_storeu_si128(reinterpret_cast<V*>(out + 32 * lane), low[lane]);
            _mm_storeu_si128(reinterpret_cast<V*>(out + 32 * lane + 16), high[lane]);
        }
    }

    // Quarter q reads words 4q to 4q + 3 of each input at block + offsets[lane] + 16q; the
    // transpose then leaves word 4q + c of all four inputs in m[4q + c].
    static void LoadMessage(const uint8_t* block, const size_t* offsets, V* m)
    {
        for (int32_t q = 0; q < 4; ++q) {
            V* row = m + 4 * q;
            for (int32_t lane = 0; lane < 4; ++lane)
                row[lane] = _mm_loadu_si128(reinterpret_cast<const V*>(block + offsets[lane] + 16 * q));
            Transpose(row[0], row[1], row[2], row[3]);
        }
    }
};

} // namespace

void Blake3HashLanesSse41(const TBlake3Inputs& inputs, uint8_t* out) { Blake3HashLanes<Sse41Lanes>(inputs, out); }
