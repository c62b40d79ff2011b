// The SHA-512 compression for the instruction-set files: the schedule of
// two blocks at once in 256-bit registers (the first block in the low
// 128-bit lanes, the second in the high ones), two words of each per step,
// generic over the small sigma functions each file builds from its own
// instructions. The first block's rounds run interleaved with the schedule
// on BMI2's non-destructive rotations; the second block's rounds then find
// all their words ready. W[t] + K[t] of both blocks goes through a small
// stack array.
// Everything here has internal linkage: each file that includes it keeps
// its own copy, compiled with its own instruction-set flags.
#pragma once

// GCC's scheduling before register allocation, bounded by register pressure,
// orders the rounds' instructions so that the two chains of the rounds and
// the schedule overlap better (a few per cent on the AVX2 path).
#pragma GCC optimize("schedule-insns", "sched-pressure")

#include "hash/digest/HkSHA2_512Base_compress.h"
#include "hash/digest/HkSHA2_simd_rounds.h"

#include <cstdint>
#include <immintrin.h>

namespace {

// w_[i] holds the pairs W[t - 16 + 2i], W[t - 15 + 2i] of both blocks for
// the next t, cycling through the eight registers.
template <__m256i (*SmallSigma0)(__m256i), __m256i (*SmallSigma1)(__m256i)>
class Schedule {
public:
    // kw: room for 2 * 80 words, aligned to 32 bytes.
    Schedule(uint64_t* kw, const uint8_t* first, const uint8_t* second) : kw_(kw)
    {
        const __m256i swap = _mm256_broadcastsi128_si256(_mm_set_epi64x(0x08090A0B0C0D0E0FLL, 0x0001020304050607LL));
        for (int32_t i = 0; i < 8; ++i) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * i));
            w_[i] = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), swap);
            Store(2 * i, w_[i]);
        }
    }

    // W[t] and W[t + 1] of both blocks for an even t from 16 on, with
    // I = (t / 2) % 8 known when compiling, so the words stay in registers.
    template <int32_t I>
    void Step(int32_t t)
    {
        const __m256i w15 = _mm256_alignr_epi8(w_[(I + 1) % 8], w_[I], 8);
        const __m256i w7 = _mm256_alignr_epi8(w_[(I + 5) % 8], w_[(I + 4) % 8], 8);
        w_[I] = _mm256_add_epi64(_mm256_add_epi64(w_[I], SmallSigma0(w15)),
                                 _mm256_add_epi64(w7, SmallSigma1(w_[(I + 7) % 8])));
        Store(t, w_[I]);
    }
    // K[t] + W[t] of the first (0) or second (1) block sits at
    // kw[2 * block + Slot(t)]: the words go in fours, a pair of each block.
    static constexpr int32_t Slot(int32_t t) { return 2 * t - t % 2; }

private:
    void Store(int32_t t, __m256i w)
    {
        const __m256i k =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(HkSHA2_512Compress::K + t)));
        __m256i& four = *reinterpret_cast<__m256i*>(kw_ + Slot(t));
        four = _mm256_add_epi64(w, k);
        // Hides the stored words from the optimiser, so the rounds add them
        // straight from memory instead of extracting them from the register.
        __asm__("" : "+m"(four));
    }

    __m256i w_[8];
    // The caller's array: with the stored words inside the object, the
    // object's address would escape and w_ would live in memory.
    uint64_t* kw_;
};

// Rounds t + k and t + k + 1 (k even) on K[t] + W[t] from kw[S::Slot(k)],
// kw pointing at round t's words; with `Expand` they also compute the two
// words sixteen ahead, I = ((t + k) / 2) % 8 naming their register.
template <bool Expand, int32_t I, class S>
[[gnu::always_inline]] inline void TwoRounds(uint64_t a, uint64_t b, uint64_t& c, uint64_t& d, uint64_t e, uint64_t f,
                                             uint64_t& g, uint64_t& h, uint64_t& bxc, uint64_t& bnc, S& s,
                                             const uint64_t* kw, int32_t t, int32_t k)
{
    if (Expand)
        s.template Step<I>(t + k + 16);
    Round(a, b, d, e, f, g, h, kw[S::Slot(k)], bxc, bnc);
    Round(h, a, c, d, e, f, g, kw[S::Slot(k + 1)], bxc, bnc);
}

// Eight rounds from t on (a multiple of 8) on K[t] + W[t] from
// kw[S::Slot(t)]; J = (t / 2) % 8.
template <bool Expand, int32_t J, class S>
[[gnu::always_inline]] inline void EightRounds(uint64_t& a, uint64_t& b, uint64_t& c, uint64_t& d, uint64_t& e,
                                               uint64_t& f, uint64_t& g, uint64_t& h, uint64_t& bxc, uint64_t& bnc,
                                               S& s, const uint64_t* kw, int32_t t)
{
    kw += S::Slot(t);
    TwoRounds<Expand, J>(a, b, c, d, e, f, g, h, bxc, bnc, s, kw, t, 0);
    TwoRounds<Expand, J + 1>(g, h, a, b, c, d, e, f, bxc, bnc, s, kw, t, 2);
    TwoRounds<Expand, J + 2>(e, f, g, h, a, b, c, d, bxc, bnc, s, kw, t, 4);
    TwoRounds<Expand, J + 3>(c, d, e, f, g, h, a, b, bxc, bnc, s, kw, t, 6);
}

// The 80 rounds of one block on K[t] + W[t] from kw[S::Slot(t)]; with
// `Expand`, the first 64 also compute the words sixteen ahead. The rounds
// run as a loop of sixteen, after which every variable and schedule
// register is back in its place: a fully unrolled compression does not fit
// the processor's cache of decoded instructions, and the decoders alone
// cannot keep up with the rounds.
template <bool Expand, class S>
[[gnu::always_inline]] inline void Rounds(uint64_t* state, S& s, const uint64_t* kw)
{
    uint64_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint64_t e = state[4], f = state[5], g = state[6], h = state[7];
    uint64_t bxc = b ^ c, bnc = b & c;
    int32_t t = 0;
    if (Expand) {
#pragma GCC unroll 1
        for (; t < 64; t += 16) {
            EightRounds<true, 0>(a, b, c, d, e, f, g, h, bxc, bnc, s, kw, t);
            EightRounds<true, 4>(a, b, c, d, e, f, g, h, bxc, bnc, s, kw, t + 8);
        }
    }
#pragma GCC unroll 1
    for (; t < 80; t += 16) {
        EightRounds<false, 0>(a, b, c, d, e, f, g, h, bxc, bnc, s, kw, t);
        EightRounds<false, 4>(a, b, c, d, e, f, g, h, bxc, bnc, s, kw, t + 8);
    }
    AddWorkingVariables(state, a, b, c, d, e, f, g, h);
}

// Compresses `count` consecutive 128-byte blocks into the eight state words,
// two at a time; a last odd block fills both lanes and runs only the first.
template <__m256i (*SmallSigma0)(__m256i), __m256i (*SmallSigma1)(__m256i)>
inline void CompressWith(uint64_t* state, const uint8_t* blocks, int32_t count)
{
    alignas(32) uint64_t kw[2 * 80];
    for (; count > 0; count -= 2, blocks += 2 * 128) {
        const bool pair = count >= 2;
        Schedule<SmallSigma0, SmallSigma1> s(kw, blocks, pair ? blocks + 128 : blocks);
        Rounds<true>(state, s, kw);
        if (pair)
            Rounds<false>(state, s, kw + 2);
    }
    WipeWords(kw, 2 * 80);
}

} // namespace
