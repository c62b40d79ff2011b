// Panama's step on 256-bit vectors. A 17-word value v is held as three
// registers: Low = v[1..8], High = v[9..16] and lane 0 of Word0 = v[0], so
// that the message words, the stage n + 17 and the constant 1 go into the
// state with one xor each. "Words i + 1 .. i + 8" of gamma and theta are a
// swap of 128-bit halves and one byte alignment, pi is two permutations and
// a blend per register followed by a rotation per lane.
//
// Gamma costs two instructions per register instead of three because the
// state is held complemented on every second step: from a state a,
// a[i] ^ (~a[i + 1] & a[i + 2]) is the complement of gamma; pi and theta
// keep the complement (theta xors three words), so the xor of the inputs
// gives the complement of the next state. From a complemented state b,
// b[i] ^ (b[i + 1] & ~b[i + 2]) is gamma itself and the next state comes out
// plain.

#include "hash/extended/HkPanama_step.h"

#include <immintrin.h>

namespace hkpanama {

namespace {

struct TWords {
    __m256i Low; // words 1 to 8
    __m256i High; // words 9 to 16
    __m256i Word0; // word 0 in lane 0; the other lanes are never read
};

// The upper half of x and the lower half of y.
inline __m256i Across(__m256i x, __m256i y) { return _mm256_permute2x128_si256(x, y, 0x21); }

// Words 1 to 8 of (x, y) and words 2 to 9, with across = Across(x, y).
inline __m256i Next1(__m256i x, __m256i across) { return _mm256_alignr_epi8(across, x, 4); }
inline __m256i Next2(__m256i x, __m256i across) { return _mm256_alignr_epi8(across, x, 8); }

// Words 0 to 3 of a value in the lower half, from its Low and Word0.
inline __m256i FirstFour(const TWords& v) { return _mm256_blend_epi32(_mm256_slli_si256(v.Low, 4), v.Word0, 0x01); }

inline __m256i Rotate(__m256i x, __m256i left)
{
    return _mm256_or_si256(_mm256_sllv_epi32(x, left),
                           _mm256_srlv_epi32(x, _mm256_sub_epi32(_mm256_set1_epi32(32), left)));
}

// Gamma of `s`, complemented when `s` is plain (see above).
template <bool Complemented>
inline __m256i Gamma(__m256i x, __m256i next1, __m256i next2)
{
    return Complemented ? _mm256_xor_si256(x, _mm256_andnot_si256(next2, next1))
                        : _mm256_xor_si256(x, _mm256_andnot_si256(next1, next2));
}

template <bool Complemented>
inline TWords GammaPiTheta(const TWords& s)
{
    // Gamma: g[i] = s[i] ^ (s[i + 1] | ~s[i + 2]).
    const __m256i lowAcross = Across(s.Low, s.High); // words 5 to 12
    const __m256i s2 = Next1(s.Low, lowAcross);
    const __m256i s3 = Next2(s.Low, lowAcross);
    const __m256i highAcross = Across(s.High, FirstFour(s)); // words 13 to 16, 0 to 3
    const TWords g{Gamma<Complemented>(s.Low, s2, s3),
                   Gamma<Complemented>(s.High, Next1(s.High, highAcross), Next2(s.High, highAcross)),
                   Gamma<Complemented>(s.Word0, s.Low, s2)};

    // Pi: p[k] = g[7k mod 17] rotated left by k(k + 1)/2 mod 32; p[0] = g[0].
    const __m256i pLow =
        Rotate(_mm256_blend_epi32(_mm256_permutevar8x32_epi32(g.Low, _mm256_setr_epi32(6, 0, 3, 0, 0, 7, 0, 4)),
                                  _mm256_permutevar8x32_epi32(g.High, _mm256_setr_epi32(0, 5, 0, 2, 0, 0, 6, 0)), 0x4A),
               _mm256_setr_epi32(1, 3, 6, 10, 15, 21, 28, 4));
    const __m256i pHigh =
        Rotate(_mm256_blend_epi32(_mm256_permutevar8x32_epi32(g.Low, _mm256_setr_epi32(0, 1, 0, 0, 5, 0, 2, 0)),
                                  _mm256_permutevar8x32_epi32(g.High, _mm256_setr_epi32(3, 0, 0, 7, 0, 4, 0, 1)), 0xAD),
               _mm256_setr_epi32(13, 23, 2, 14, 27, 9, 24, 8));
    const TWords p{pLow, pHigh, g.Word0};

    // Theta: out[i] = p[i] ^ p[i + 1] ^ p[i + 4]; p[i + 4] for i = 1 .. 8 is
    // the swap of halves itself.
    const __m256i pLowAcross = Across(p.Low, p.High);
    const __m256i pHighAcross = Across(p.High, FirstFour(p));
    return TWords{
        _mm256_xor_si256(_mm256_xor_si256(p.Low, Next1(p.Low, pLowAcross)), pLowAcross),
        _mm256_xor_si256(_mm256_xor_si256(p.High, Next1(p.High, pHighAcross)), pHighAcross),
        _mm256_xor_si256(_mm256_xor_si256(p.Word0, p.Low), _mm256_shuffle_epi32(p.Low, 0x03)),
    };
}

inline __m256i Load(const void* words) { return _mm256_loadu_si256(static_cast<const __m256i*>(words)); }
inline void Store(void* words, __m256i value) { _mm256_storeu_si256(static_cast<__m256i*>(words), value); }
inline __m256i Not(__m256i x) { return _mm256_xor_si256(x, _mm256_set1_epi32(-1)); }
inline TWords Not(const TWords& v) { return TWords{Not(v.Low), Not(v.High), Not(v.Word0)}; }

// One step from `s` (complemented or not) to the next state, complemented
// when `s` is plain; `out` receives theta in the same form.
template <bool Complemented, bool Push>
[[gnu::always_inline]] inline void Step(TWords& s, TWords& out, const TRun& run, int32_t tap, const uint8_t* block)
{
    uint32_t* first = run.Stages[tap];
    uint32_t* feedback = run.Stages[(tap + 25) & 31];
    const uint32_t* ahead = run.Stages[(tap + 17) & 31];
    // A push takes the block into buffer and state; a pull takes words 1 to
    // 8 of the state before the step into the buffer and the stage n + 5
    // into the state.
    __m256i toBuffer;
    __m256i toState;
    if constexpr (Push) {
        toBuffer = toState = Load(block);
    } else {
        toBuffer = Complemented ? Not(s.Low) : s.Low;
        toState = Load(run.Stages[(tap + 5) & 31]);
    }
    out = GammaPiTheta<Complemented>(s);

    const __m256i firstWords = Load(first);
    Store(feedback, _mm256_xor_si256(Load(feedback), _mm256_permutevar8x32_epi32(
                                                         firstWords, _mm256_setr_epi32(2, 3, 4, 5, 6, 7, 0, 1))));
    Store(first, _mm256_xor_si256(firstWords, toBuffer));

    s = TWords{_mm256_xor_si256(out.Low, toState), _mm256_xor_si256(out.High, Load(ahead)),
               _mm256_xor_si256(out.Word0, _mm256_setr_epi32(1, 0, 0, 0, 0, 0, 0, 0))};
}

template <bool Push>
[[gnu::always_inline]] inline void RunSteps(TRun& run, const uint8_t* blocks, int32_t count)
{
    TWords s{Load(run.State + 1), Load(run.State + 9),
             _mm256_setr_epi32(static_cast<int32_t>(run.State[0]), 0, 0, 0, 0, 0, 0, 0)};
    TWords out{};
    int32_t tap = run.Tap;
    int32_t n = 0;
    // Two steps at a time: plain to complemented and back.
    for (; n + 2 <= count; n += 2) {
        tap = (tap - 1) & 31;
        Step<false, Push>(s, out, run, tap, Push ? blocks + 32 * n : nullptr);
        tap = (tap - 1) & 31;
        Step<true, Push>(s, out, run, tap, Push ? blocks + 32 * (n + 1) : nullptr);
    }
    if (n < count) {
        tap = (tap - 1) & 31;
        Step<false, Push>(s, out, run, tap, Push ? blocks + 32 * n : nullptr);
        s = Not(s);
        out = Not(out);
    }
    Store(run.State + 1, s.Low);
    Store(run.State + 9, s.High);
    run.State[0] = static_cast<uint32_t>(_mm256_cvtsi256_si32(s.Word0));
    if (Push && count > 0) {
        Store(run.Theta + 1, out.Low);
        Store(run.Theta + 9, out.High);
        run.Theta[0] = static_cast<uint32_t>(_mm256_cvtsi256_si32(out.Word0));
    }
    run.Tap = tap;
}

} // namespace

void RunAvx2(TRun& run, const uint8_t* blocks, int32_t count)
{
    if (blocks)
        RunSteps<true>(run, blocks, count);
    else
        RunSteps<false>(run, blocks, count);
}

} // namespace hkpanama
