// BLAKE2s's F on 128-bit vectors: each row of the working vector is one
// register of four words, G runs on the four columns (then the four
// diagonals) at once. Rotations by 16 and 8 are byte shuffles.
#include "hash/extended/HkBlake2Rounds.h"

#include <immintrin.h>

namespace hkblake2 {

namespace {

struct Rows {
    __m128i a, b, c, d;
};

template <int N>
inline __m128i Rotr(__m128i x)
{
    return _mm_or_si128(_mm_srli_epi32(x, N), _mm_slli_epi32(x, 32 - N));
}

inline void HalfG(Rows& r, __m128i x, __m128i y, __m128i rot16, __m128i rot8)
{
    r.a = _mm_add_epi32(_mm_add_epi32(r.a, r.b), x);
    r.d = _mm_shuffle_epi8(_mm_xor_si128(r.d, r.a), rot16);
    r.c = _mm_add_epi32(r.c, r.d);
    r.b = Rotr<12>(_mm_xor_si128(r.b, r.c));
    r.a = _mm_add_epi32(_mm_add_epi32(r.a, r.b), y);
    r.d = _mm_shuffle_epi8(_mm_xor_si128(r.d, r.a), rot8);
    r.c = _mm_add_epi32(r.c, r.d);
    r.b = Rotr<7>(_mm_xor_si128(r.b, r.c));
}

// The message words m[I], m[J], m[K], m[L] in one register.
template <int I, int J, int K, int L>
inline __m128i Gather(const uint32_t* m)
{
    __m128i x = _mm_cvtsi32_si128(static_cast<int>(m[I]));
    x = _mm_insert_epi32(x, static_cast<int>(m[J]), 1);
    x = _mm_insert_epi32(x, static_cast<int>(m[K]), 2);
    return _mm_insert_epi32(x, static_cast<int>(m[L]), 3);
}

template <int Row>
inline void SimdRound(Rows& r, const uint32_t* m, __m128i rot16, __m128i rot8)
{
    constexpr const uint8_t* s = Sigma[Row];
    HalfG(r, Gather<s[0], s[2], s[4], s[6]>(m), Gather<s[1], s[3], s[5], s[7]>(m), rot16, rot8);
    // Rows b, c and d turn left by one, two and three words: the diagonals
    // stand in columns.
    r.b = _mm_shuffle_epi32(r.b, _MM_SHUFFLE(0, 3, 2, 1));
    r.c = _mm_shuffle_epi32(r.c, _MM_SHUFFLE(1, 0, 3, 2));
    r.d = _mm_shuffle_epi32(r.d, _MM_SHUFFLE(2, 1, 0, 3));
    HalfG(r, Gather<s[8], s[10], s[12], s[14]>(m), Gather<s[9], s[11], s[13], s[15]>(m), rot16, rot8);
    r.b = _mm_shuffle_epi32(r.b, _MM_SHUFFLE(2, 1, 0, 3));
    r.c = _mm_shuffle_epi32(r.c, _MM_SHUFFLE(1, 0, 3, 2));
    r.d = _mm_shuffle_epi32(r.d, _MM_SHUFFLE(0, 3, 2, 1));
}

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

} // namespace

void Blake2SCompressSse41(uint32_t* state, uint32_t* counter, const uint32_t* flags, const uint8_t* data,
                          int32_t blocks, uint32_t increment)
{
    const __m128i rot16 = _mm_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
    const __m128i rot8 = _mm_setr_epi8(1, 2, 3, 0, 5, 6, 7, 4, 9, 10, 11, 8, 13, 14, 15, 12);
    __m128i h0 = Load(state);
    __m128i h1 = Load(state + 4);
    const __m128i tail = _mm_set_epi32(static_cast<int>(flags[1]), static_cast<int>(flags[0]), 0, 0);
    for (; blocks > 0; --blocks, data += 64) {
        AddToCounter(counter, increment);
        uint32_t m[16];
        __builtin_memcpy(m, data, sizeof m);
        const __m128i counterWords = _mm_set_epi32(0, 0, static_cast<int>(counter[1]), static_cast<int>(counter[0]));
        Rows r{h0, h1, Load(Blake2SIV), _mm_xor_si128(Load(Blake2SIV + 4), _mm_or_si128(counterWords, tail))};
        [&]<int... R>(std::integer_sequence<int, R...>) {
            (SimdRound<R>(r, m, rot16, rot8), ...);
        }(std::make_integer_sequence<int, 10>{});
        h0 = _mm_xor_si128(h0, _mm_xor_si128(r.a, r.c));
        h1 = _mm_xor_si128(h1, _mm_xor_si128(r.b, r.d));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), h0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), h1);
}

} // namespace hkblake2
