// SHA-1 with the SHA extensions. The register ABCD holds A in its highest
// word; E travels beside it in the highest word of the message register,
// where sha1nexte derives it from the A of four steps before.
#include "hash/digest/HkSHA1_compress.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace {

// W[t..t+3] from the four groups before it.
inline __m128i NextWords(__m128i w0, __m128i w1, __m128i w2, __m128i w3)
{
    return _mm_sha1msg2_epu32(_mm_xor_si128(_mm_sha1msg1_epu32(w0, w1), w2), w3);
}

// Four steps with function F; `previous` is ABCD before the last four steps.
template <int F>
inline void FourSteps(__m128i& abcd, __m128i& previous, __m128i w)
{
    const __m128i ew = _mm_sha1nexte_epu32(previous, w);
    previous = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, ew, F);
}

// The block's bytes reversed: big-endian word 0 lands in the highest word.
inline __m128i LoadWords(const uint8_t* p)
{
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

} // namespace

void HkSHA1ShaNi::Compress(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    __m128i e = _mm_set_epi32(static_cast<int32_t>(state[4]), 0, 0, 0);

    for (; count > 0; --count, blocks += 64) {
        const __m128i abcdBefore = abcd;
        const __m128i eBefore = e;
        __m128i w0 = LoadWords(blocks);
        __m128i w1 = LoadWords(blocks + 16);
        __m128i w2 = LoadWords(blocks + 32);
        __m128i w3 = LoadWords(blocks + 48);

        __m128i previous = abcd;
        abcd = _mm_sha1rnds4_epu32(abcd, _mm_add_epi32(e, w0), 0);
        FourSteps<0>(abcd, previous, w1);
        FourSteps<0>(abcd, previous, w2);
        FourSteps<0>(abcd, previous, w3);
        w0 = NextWords(w0, w1, w2, w3);
        FourSteps<0>(abcd, previous, w0);

        w1 = NextWords(w1, w2, w3, w0);
        FourSteps<1>(abcd, previous, w1);
        w2 = NextWords(w2, w3, w0, w1);
        FourSteps<1>(abcd, previous, w2);
        w3 = NextWords(w3, w0, w1, w2);
        FourSteps<1>(abcd, previous, w3);
        w0 = NextWords(w0, w1, w2, w3);
        FourSteps<1>(abcd, previous, w0);
        w1 = NextWords(w1, w2, w3, w0);
        FourSteps<1>(abcd, previous, w1);

        w2 = NextWords(w2, w3, w0, w1);
        FourSteps<2>(abcd, previous, w2);
        w3 = NextWords(w3, w0, w1, w2);
        FourSteps<2>(abcd, previous, w3);
        w0 = NextWords(w0, w1, w2, w3);
        FourSteps<2>(abcd, previous, w0);
        w1 = NextWords(w1, w2, w3, w0);
        FourSteps<2>(abcd, previous, w1);
        w2 = NextWords(w2, w3, w0, w1);
        FourSteps<2>(abcd, previous, w2);

        w3 = NextWords(w3, w0, w1, w2);
        FourSteps<3>(abcd, previous, w3);
        w0 = NextWords(w0, w1, w2, w3);
        FourSteps<3>(abcd, previous, w0);
        w1 = NextWords(w1, w2, w3, w0);
        FourSteps<3>(abcd, previous, w1);
        w2 = NextWords(w2, w3, w0, w1);
        FourSteps<3>(abcd, previous, w2);
        w3 = NextWords(w3, w0, w1, w2);
        FourSteps<3>(abcd, previous, w3);

        // E after 80 steps comes from the A of four steps before the end.
        e = _mm_sha1nexte_epu32(previous, eBefore);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }

    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_shuffle_epi32(abcd, 0x1B));
    state[4] = static_cast<uint32_t>(_mm_extract_epi32(e, 3));
}

#endif
