// BLAKE2b's F on 128-bit vectors: each row of the working vector is two
// registers of two words, and G runs on two columns (then two diagonals) at
// once. Rotations by 24 and 16 are byte shuffles.
#include "hash/extended/HkBlake2Rounds.h"

#include <immintrin.h>

namespace hkblake2 {

namespace {

// Each row of the 4x4 working vector spans two registers: a0 holds words 0 and 1, a1 holds words 2
// and 3, and b, c and d hold words 4 to 7, 8 to 11 and 12 to 15 the same way.
struct Rows {
    __m128i a0, a1, b0, b1, c0, c1, d0, d1;
};

// Rotating right by 63 is rotating left by one. x+x is x shifted left by one bit, and the two
// parts share no bit, so xor joins them.
inline __m128i Rotr63(__m128i x) { return _mm_xor_si128(_mm_srli_epi64(x, 63), _mm_add_epi64(x, x)); }

inline void HalfG(__m128i& a, __m128i& b, __m128i& c, __m128i& d, __m128i x, __m128i y, __m128i rot24,
                  __m128i rot16)
{
    a = _mm_add_epi64(_mm_add_epi64(a, b), x);
    // Swapping the two 32-bit halves of each word is the rotation by 32.
    d = _mm_shuffle_epi32(_mm_xor_si128(d, a), _MM_SHUFFLE(2, 3, 0, 1));
    c = _mm_add_epi64(c, d);
    b = _mm_shuffle_epi8(_mm_xor_si128(b, c), rot24);
    a = _mm_add_epi64(_mm_add_epi64(a, b), y);
    d = _mm_shuffle_epi8(_mm_xor_si128(d, a), rot16);
    c = _mm_add_epi64(c, d);
    b = Rotr63(_mm_xor_si128(b, c));
}

// Turning row c by two words only exchanges its two registers.
inline void SwapHalves(Rows& r)
{
    const __m128i c0 = r.c0;
    r.c0 = r.c1;
    r.c1 = c0;
}

// Rows b, c and d turn left by one, two and three words, so that the
// diagonals stand in columns.
inline void Diagonalize(Rows& r)
{
    // The new b0 (words 5 and 6) goes to a temporary because the next line still reads the old b0.
    // Afterwards row b reads 5, 6, 7, 4 and row d reads 15, 12, 13, 14.
    const __m128i b0 = _mm_alignr_epi8(r.b1, r.b0, 8);
    r.b1 = _mm_alignr_epi8(r.b0, r.b1, 8);
    r.b0 = b0;
    SwapHalves(r);
    const __m128i d0 = _mm_alignr_epi8(r.d0, r.d1, 8);
    r.d1 = _mm_alignr_epi8(r.d1, r.d0, 8);
    r.d0 = d0;
}

// Undoes Diagonalize by exchanging the alignr operands, so the columns are back in place for the
// next round and for the feed-forward.
inline void Undiagonalize(Rows& r)
{
    const __m128i b0 = _mm_alignr_epi8(r.b0, r.b1, 8);
    r.b1 = _mm_alignr_epi8(r.b1, r.b0, 8);
    r.b0 = b0;
    SwapHalves(r);
    const __m128i d0 = _mm_alignr_epi8(r.d1, r.d0, 8);
    r.d1 = _mm_alignr_epi8(r.d0, r.d1, 8);
    r.d0 = d0;
}

template <int Row>
inline void SimdRound(Rows& r, const __m128i* m, __m128i rot24, __m128i rot16)
{
    constexpr const uint8_t* s = Sigma[Row];
    // The two lanes are columns 0 and 1, so x takes message indices s[0] and s[2], and y takes
    // s[1] and s[3], as in the portable Round.
    HalfG(r.a0, r.b0, r.c0, r.d0, Pair<s[0], s[2]>(m), Pair<s[1], s[3]>(m), rot24, rot16);
    HalfG(r.a1, r.b1, r.c1, r.d1, Pair<s[4], s[6]>(m), Pair<s[5], s[7]>(m), rot24, rot16);
    Diagonalize(r);
    HalfG(r.a0, r.b0, r.c0, r.d0, Pair<s[8], s[10]>(m), Pair<s[9], s[11]>(m), rot24, rot16);
    HalfG(r.a1, r.b1, r.c1, r.d1, Pair<s[12], s[14]>(m), Pair<s[13], s[15]>(m), rot24, rot16);
    Undiagonalize(r);
}

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

} // namespace

void Blake2BCompressSse41(uint64_t* state, uint64_t* counter, const uint64_t* flags, const uint8_t* data,
                          int32_t blocks, uint64_t increment)
{
    const __m128i rot24 = _mm_setr_epi8(3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10);
    const __m128i rot16 = _mm_setr_epi8(2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9);
    // The chaining value stays in registers across all blocks and is stored once, after the loop.
    __m128i h[4] = {Load(state), Load(state + 2), Load(state + 4), Load(state + 6)};
    const __m128i flagWords = Load(flags);
    for (; blocks > 0; --blocks, data += 128) {
        AddToCounter(counter, increment);
        __m128i m[8];
        for (int32_t i = 0; i < 8; ++i)
            m[i] = Load(data + 16 * i);
        // The counter is loaded after AddToCounter, so each block sees its own count. From zero
        // with an increment of 128, two blocks see 128 and then 256.
        Rows r{h[0], h[1], h[2], h[3], Load(Blake2BIV), Load(Blake2BIV + 2),
               _mm_xor_si128(Load(Blake2BIV + 4), Load(counter)), _mm_xor_si128(Load(Blake2BIV + 6), flagWords)};
        // There are twelve rounds; rounds 10 and 11 reuse schedule rows 0 and 1.
        [&]<int... R>(std::integer_sequence<int, R...>) {
            (SimdRound<R % 10>(r, m, rot24, rot16), ...);
        }(std::make_integer_sequence<int, 12>{});
        h[0] = _mm_xor_si128(h[0], _mm_xor_si128(r.a0, r.c0));
        h[1] = _mm_xor_si128(h[1], _mm_xor_si128(r.a1, r.c1));
        h[2] = _mm_xor_si128(h[2], _mm_xor_si128(r.b0, r.d0));
        h[3] = _mm_xor_si128(h[3], _mm_xor_si128(r.b1, r.d1));
    }
    for (int32_t i = 0; i < 4; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 2 * i), h[i]);
}

} // namespace hkblake2
