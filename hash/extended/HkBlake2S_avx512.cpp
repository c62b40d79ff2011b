// BLAKE2s's F on 128-bit vectors with the AVX-512 additions: every rotation
// is one instruction, and each round's message words are picked out of the
// whole block by one permutation per vector.
#include "hash/extended/HkBlake2Rounds.h"

#include <immintrin.h>

namespace hkblake2 {

namespace {

struct Rows {
    __m128i a, b, c, d;
};

inline void HalfG(Rows& r, __m128i x, __m128i y)
{
    r.a = _mm_add_epi32(_mm_add_epi32(r.a, r.b), x);
    r.d = _mm_ror_epi32(_mm_xor_si128(r.d, r.a), 16);
    r.c = _mm_add_epi32(r.c, r.d);
    r.b = _mm_ror_epi32(_mm_xor_si128(r.b, r.c), 12);
    r.a = _mm_add_epi32(_mm_add_epi32(r.a, r.b), y);
    r.d = _mm_ror_epi32(_mm_xor_si128(r.d, r.a), 8);
    r.c = _mm_add_epi32(r.c, r.d);
    r.b = _mm_ror_epi32(_mm_xor_si128(r.b, r.c), 7);
}

// The message words m[I], m[J], m[K], m[L] of the block in `m`.
struct Block {
    __m256i lo, hi;
};

template <int I, int J, int K, int L>
inline __m128i Pick(const Block& m)
{
    const __m256i index = _mm256_setr_epi32(I, J, K, L, 0, 0, 0, 0);
    return _mm256_castsi256_si128(_mm256_permutex2var_epi32(m.lo, index, m.hi));
}

template <int Row>
inline void SimdRound(Rows& r, const Block& m)
{
    constexpr const uint8_t* s = Sigma[Row];
    HalfG(r, Pick<s[0], s[2], s[4], s[6]>(m), Pick<s[1], s[3], s[5], s[7]>(m));
    // Rows b, c and d turn left by one, two and three words: the diagonals
    // stand in columns.
    r.b = _mm_shuffle_epi32(r.b, _MM_SHUFFLE(0, 3, 2, 1));
    r.c = _mm_shuffle_epi32(r.c, _MM_SHUFFLE(1, 0, 3, 2));
    r.d = _mm_shuffle_epi32(r.d, _MM_SHUFFLE(2, 1, 0, 3));
    HalfG(r, Pick<s[8], s[10], s[12], s[14]>(m), Pick<s[9], s[11], s[13], s[15]>(m));
    r.b = _mm_shuffle_epi32(r.b, _MM_SHUFFLE(2, 1, 0, 3));
    r.c = _mm_shuffle_epi32(r.c, _MM_SHUFFLE(1, 0, 3, 2));
    r.d = _mm_shuffle_epi32(r.d, _MM_SHUFFLE(0, 3, 2, 1));
}

inline __m128i Load(const void* p) { return _mm_loadu_si128(static_cast<const __m128i*>(p)); }

} // namespace

void Blake2SCompressAvx512(uint32_t* state, uint32_t* counter, const uint32_t* flags, const uint8_t* data,
                           int32_t blocks, uint32_t increment)
{
    __m128i h0 = Load(state);
    __m128i h1 = Load(state + 4);
    const __m128i tail = _mm_set_epi32(static_cast<int>(flags[1]), static_cast<int>(flags[0]), 0, 0);
    for (; blocks > 0; --blocks, data += 64) {
        AddToCounter(counter, increment);
        const Block m{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(data)),
                      _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + 32))};
        const __m128i counterWords = _mm_set_epi32(0, 0, static_cast<int>(counter[1]), static_cast<int>(counter[0]));
        Rows r{h0, h1, Load(Blake2SIV), _mm_xor_si128(Load(Blake2SIV + 4), _mm_or_si128(counterWords, tail))};
        [&]<int... R>(std::integer_sequence<int, R...>) { (SimdRound<R>(r, m), ...); }
        (std::make_integer_sequence<int, 10>{});
        h0 = _mm_xor_si128(h0, _mm_xor_si128(r.a, r.c));
        h1 = _mm_xor_si128(h1, _mm_xor_si128(r.b, r.d));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), h0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), h1);
}

} // namespace hkblake2
