// SHA-256 with the SHA extensions. sha256rnds2 keeps the working variables
// in two registers, ABEF and CDGH (A and C in the highest words), and runs
// two rounds per call.
#include "hash/digest/HkSHA2_256Base_compress.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace {

// W[t..t+3] from the four groups before it.
inline __m128i NextWords(__m128i w0, __m128i w1, __m128i w2, __m128i w3)
{
    const __m128i sum = _mm_add_epi32(_mm_sha256msg1_epu32(w0, w1), _mm_alignr_epi8(w3, w2, 4));
    return _mm_sha256msg2_epu32(sum, w3);
}

// Four rounds with the words w and the constants k[0..3]. After the first
// two, cdgh holds the new ABEF while abef still holds the old one, which is
// the new CDGH: the second call's order lets the registers fall into place.
inline void FourRounds(__m128i& abef, __m128i& cdgh, __m128i w, const uint32_t* k)
{
    const __m128i kw = _mm_add_epi32(w, _mm_loadu_si128(reinterpret_cast<const __m128i*>(k)));
    cdgh = _mm_sha256rnds2_epu32(cdgh, abef, kw);
    abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(kw, 0x0E));
}

// Four big-endian words, word 0 lowest.
inline __m128i LoadWords(const uint8_t* p)
{
    const __m128i swap = _mm_set_epi64x(0x0C0D0E0F08090A0BLL, 0x0405060700010203LL);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), swap);
}

} // namespace

void HkSHA2_256Compress::CompressShaNi(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    // A B C D and E F G H into ABEF and CDGH (badc: B lowest, then A, D, C).
    const __m128i badc = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    const __m128i hgfe = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(badc, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, badc, 0xF0);

    for (; count > 0; --count, blocks += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i w0 = LoadWords(blocks);
        __m128i w1 = LoadWords(blocks + 16);
        __m128i w2 = LoadWords(blocks + 32);
        __m128i w3 = LoadWords(blocks + 48);
        FourRounds(abef, cdgh, w0, K);
        FourRounds(abef, cdgh, w1, K + 4);
        FourRounds(abef, cdgh, w2, K + 8);
        FourRounds(abef, cdgh, w3, K + 12);
#pragma GCC unroll 3
        for (int32_t t = 16; t < 64; t += 16) {
            w0 = NextWords(w0, w1, w2, w3);
            FourRounds(abef, cdgh, w0, K + t);
            w1 = NextWords(w1, w2, w3, w0);
            FourRounds(abef, cdgh, w1, K + t + 4);
            w2 = NextWords(w2, w3, w0, w1);
            FourRounds(abef, cdgh, w2, K + t + 8);
            w3 = NextWords(w3, w0, w1, w2);
            FourRounds(abef, cdgh, w3, K + t + 12);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    // Back to A B C D and E F G H.
    const __m128i reversedAbef = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i swappedCdgh = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(reversedAbef, swappedCdgh, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(swappedCdgh, reversedAbef, 8));
}

#endif
