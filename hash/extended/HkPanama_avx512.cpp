// Panama's step on 512-bit vectors: words 0 to 15 of the state fill one
// register and word 16 rides in lane 0 of a second. Every "word i + k" of
// gamma and theta is one lane shift across the two registers, pi is one
// two-register permutation followed by one rotation per lane, and gamma and
// the three-way xors of theta are one ternary-logic instruction each.

// GCC 12's intrinsics header fills the unused lanes of some instructions
// from a deliberately uninitialised variable, which -Wuninitialized reports.
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include "hash/extended/HkPanama_step.h"

#include <immintrin.h>

namespace hkpanama {

namespace {

// Truth tables of vpternlogd for inputs (x, y, z): x ^ (y | ~z), x ^ y ^ z.
constexpr int32_t kGamma = 0xF0 ^ (0xCC | (0xAA ^ 0xFF));
constexpr int32_t kXor3 = 0xF0 ^ 0xCC ^ 0xAA;

// The lanes of (x, y) as x[0..15] then y[0..]: index 16 is word 16 in `y`.
inline __m512i Pick(__m512i x, __m512i index, __m512i y) { return _mm512_permutex2var_epi32(x, index, y); }

// The words k + 1 .. k + 16 of a 17-word value held as (x = words 0..15, y[0] = word 16).
inline __m512i Next1(__m512i x, __m512i y) { return _mm512_alignr_epi32(y, x, 1); }

// One step on the state held as (a = words 0..15, a16 = word 16 in lane 0):
// pushes of `block`, or a pull when `block` is null.
[[gnu::always_inline]] inline void Step(__m512i& a, __m512i& a16, __m512i& out, __m512i& out16, uint32_t* first,
                                        uint32_t* feedback, const uint32_t* ahead, const uint32_t* pullSource,
                                        const uint8_t* block)
{
    // Gamma: g[i] = a[i] ^ (a[i + 1] | ~a[i + 2]).
    const __m512i a1 = Next1(a, a16);
    const __m512i a2 = Pick(a, _mm512_setr_epi32(2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0), a16);
    const __m512i g = _mm512_ternarylogic_epi32(a, a1, a2, kGamma);
    const __m512i g16 = _mm512_ternarylogic_epi32(a16, a, a1, kGamma);

    // Pi: p[k] = g[7k mod 17] rotated left by k(k + 1)/2 mod 32.
    const __m512i p =
        _mm512_rolv_epi32(Pick(g, _mm512_setr_epi32(0, 7, 14, 4, 11, 1, 8, 15, 5, 12, 2, 9, 16, 6, 13, 3), g16),
                          _mm512_setr_epi32(0, 1, 3, 6, 10, 15, 21, 28, 4, 13, 23, 2, 14, 27, 9, 24));
    const __m512i p16 = _mm512_rol_epi32(_mm512_permutexvar_epi32(_mm512_set1_epi32(10), g), 8);

    // Theta: out[i] = p[i] ^ p[i + 1] ^ p[i + 4].
    const __m512i p4 = Pick(p, _mm512_setr_epi32(4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0, 1, 2), p16);
    out = _mm512_ternarylogic_epi32(p, Next1(p, p16), p4, kXor3);
    out16 = _mm512_ternarylogic_epi32(p16, p, _mm512_alignr_epi32(p, p, 3), kXor3);

    // A push takes the block into buffer and state; a pull takes words 1 to
    // 8 of the state before the step into the buffer and the stage
    // `pullSource` into the state.
    const __m256i toBuffer =
        block ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(block)) : _mm512_castsi512_si256(a1);
    const __m256i toState = block ? toBuffer : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pullSource));

    const __m256i firstWords = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(first));
    const __m256i feedbackWords = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(feedback));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(feedback),
                        _mm256_xor_si256(feedbackWords, _mm256_alignr_epi32(firstWords, firstWords, 2)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(first), _mm256_xor_si256(firstWords, toBuffer));

    // New state: out ^ (1, toState[0..7], ahead[0..7]); lane 8 of the
    // widened toState is zero and lands in lane 0, where the 1 goes in.
    const __m256i aheadWords = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ahead));
    const __m512i input =
        Pick(_mm512_zextsi256_si512(toState), _mm512_setr_epi32(8, 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22),
             _mm512_zextsi256_si512(aheadWords));
    a = _mm512_ternarylogic_epi32(out, input, _mm512_setr_epi32(1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0), kXor3);
    // Word 16: lane 0 of out16 with ahead[7]; the other lanes are never read.
    a16 = _mm512_xor_si512(out16, _mm512_castsi128_si512(_mm_cvtsi32_si128(static_cast<int32_t>(ahead[7]))));
}

template <bool Push>
[[gnu::always_inline]] inline void RunSteps(TRun& run, const uint8_t* blocks, int32_t count)
{
    uint32_t* state = run.State;
    __m512i a = _mm512_loadu_si512(state);
    __m512i a16 = _mm512_castsi128_si512(_mm_cvtsi32_si128(static_cast<int32_t>(state[16])));
    __m512i out = _mm512_setzero_si512();
    __m512i out16 = _mm512_setzero_si512();
    int32_t tap = run.Tap;
    for (int32_t n = 0; n < count; ++n) {
        tap = (tap - 1) & 31;
        Step(a, a16, out, out16, run.Stages[tap], run.Stages[(tap + 25) & 31], run.Stages[(tap + 17) & 31],
             Push ? nullptr : run.Stages[(tap + 5) & 31], Push ? blocks + 32 * n : nullptr);
    }
    _mm512_storeu_si512(state, a);
    state[16] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(a16)));
    if (Push && count > 0) {
        _mm512_storeu_si512(run.Theta, out);
        run.Theta[16] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm512_castsi512_si128(out16)));
    }
    run.Tap = tap;
}

} // namespace

void RunAvx512(TRun& run, const uint8_t* blocks, int32_t count)
{
    if (blocks)
        RunSteps<true>(run, blocks, count);
    else
        RunSteps<false>(run, blocks, count);
}

} // namespace hkpanama
