// BLAKE2b's F on 256-bit vectors: each row of the working vector is one
// register, G runs on the four columns (then the four diagonals) at once.
#include "hash/extended/HkBlake2Rounds.h"

#include <immintrin.h>

namespace hkblake2 {

namespace {

struct Rows {
    __m256i a, b, c, d;
};

inline __m256i Rotr63(__m256i x) { return _mm256_xor_si256(_mm256_srli_epi64(x, 63), _mm256_add_epi64(x, x)); }

inline void HalfG(Rows& r, __m256i x, __m256i y, __m256i rot24, __m256i rot16)
{
    r.a = _mm256_add_epi64(_mm256_add_epi64(r.a, r.b), x);
    r.d = _mm256_shuffle_epi32(_mm256_xor_si256(r.d, r.a), _MM_SHUFFLE(2, 3, 0, 1));
    r.c = _mm256_add_epi64(r.c, r.d);
    r.b = _mm256_shuffle_epi8(_mm256_xor_si256(r.b, r.c), rot24);
    r.a = _mm256_add_epi64(_mm256_add_epi64(r.a, r.b), y);
    r.d = _mm256_shuffle_epi8(_mm256_xor_si256(r.d, r.a), rot16);
    r.c = _mm256_add_epi64(r.c, r.d);
    r.b = Rotr63(_mm256_xor_si256(r.b, r.c));
}

template <int I, int J, int K, int L>
inline __m256i Quad(const __m128i* m)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(Pair<I, J>(m)), Pair<K, L>(m), 1);
}

template <int Row>
inline void SimdRound(Rows& r, const __m128i* m, __m256i rot24, __m256i rot16)
{
    constexpr const uint8_t* s = Sigma[Row];
    HalfG(r, Quad<s[0], s[2], s[4], s[6]>(m), Quad<s[1], s[3], s[5], s[7]>(m), rot24, rot16);
    // Rows b, c and d turn left by one, two and three words: the diagonals
    // stand in columns.
    r.b = _mm256_permute4x64_epi64(r.b, _MM_SHUFFLE(0, 3, 2, 1));
    r.c = _mm256_permute4x64_epi64(r.c, _MM_SHUFFLE(1, 0, 3, 2));
    r.d = _mm256_permute4x64_epi64(r.d, _MM_SHUFFLE(2, 1, 0, 3));
    HalfG(r, Quad<s[8], s[10], s[12], s[14]>(m), Quad<s[9], s[11], s[13], s[15]>(m), rot24, rot16);
    r.b = _mm256_permute4x64_epi64(r.b, _MM_SHUFFLE(2, 1, 0, 3));
    r.c = _mm256_permute4x64_epi64(r.c, _MM_SHUFFLE(1, 0, 3, 2));
    r.d = _mm256_permute4x64_epi64(r.d, _MM_SHUFFLE(0, 3, 2, 1));
}

inline __m256i Load(const void* p) { return _mm256_loadu_si256(static_cast<const __m256i*>(p)); }

} // namespace

void Blake2BCompressAvx2(uint64_t* state, uint64_t* counter, const uint64_t* flags, const uint8_t* data,
                         int32_t blocks, uint64_t increment)
{
    const __m256i rot24 = _mm256_setr_epi8(3, 4, 5, 6, 7, 0, 1, 2, 11, 12, 13, 14, 15, 8, 9, 10, 3, 4, 5, 6, 7, 0, 1,
                                           2, 11, 12, 13, 14, 15, 8, 9, 10);
    const __m256i rot16 = _mm256_setr_epi8(2, 3, 4, 5, 6, 7, 0, 1, 10, 11, 12, 13, 14, 15, 8, 9, 2, 3, 4, 5, 6, 7, 0,
                                           1, 10, 11, 12, 13, 14, 15, 8, 9);
    __m256i h0 = Load(state);
    __m256i h1 = Load(state + 4);
    const __m128i flagWords = _mm_loadu_si128(reinterpret_cast<const __m128i*>(flags));
    for (; blocks > 0; --blocks, data += 128) {
        AddToCounter(counter, increment);
        __m128i m[8];
        for (int32_t i = 0; i < 8; ++i)
            m[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i));
        const __m128i counterWords = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counter));
        Rows r{h0, h1, Load(Blake2BIV),
               _mm256_xor_si256(Load(Blake2BIV + 4),
                                _mm256_inserti128_si256(_mm256_castsi128_si256(counterWords), flagWords, 1))};
        [&]<int... R>(std::integer_sequence<int, R...>) {
            (SimdRound<R % 10>(r, m, rot24, rot16), ...);
        }(std::make_integer_sequence<int, 12>{});
        h0 = _mm256_xor_si256(h0, _mm256_xor_si256(r.a, r.c));
        h1 = _mm256_xor_si256(h1, _mm256_xor_si256(r.b, r.d));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(state), h0);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(state + 4), h1);
}

} // namespace hkblake2
