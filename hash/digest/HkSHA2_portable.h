// The portable SHA-2 compression, written once for both word widths. A
// family base supplies the word functions of its width as a traits struct
// `F`: the type `Word`, the round count `kRounds`, Sigma0, Sigma1,
// SmallSigma0, SmallSigma1 and `Read` of one big-endian word.
#pragma once

#include "hash/core/HkArrayUtils.h"

#include <cstdint>

namespace {

namespace HkSHA2Portable {

// One round; the caller's argument order rotates the working variables.
// Maj(a, b, c) is b ^ ((a ^ b) & (b ^ c)), and this round's a ^ b is the
// next round's b ^ c, so `bc` carries it from round to round.
template <class F, class Word = typename F::Word>
inline void Round(Word a, Word b, Word& bc, Word& d, Word e, Word f, Word g, Word& h, Word kw)
{
    const Word t1 = h + F::Sigma1(e) + (g ^ (e & (f ^ g))) + kw;
    d += t1;
    const Word ab = a ^ b;
    h = t1 + F::Sigma0(a) + (b ^ (ab & bc));
    bc = ab;
}

// The schedule word of round t in a ring of the last sixteen: computed in
// the round that needs it, it stays in registers or close by, where the
// whole schedule made first costs loads and stores.
template <class F, class Word = typename F::Word>
inline Word ScheduleWord(Word (&w)[16], int32_t t)
{
    if (t < 16)
        return w[t];
    const Word word = F::SmallSigma1(w[(t - 2) & 15]) + w[(t - 7) & 15] + F::SmallSigma0(w[(t - 15) & 15]) + w[t & 15];
    w[t & 15] = word;
    return word;
}

// One block into the state, with the schedule in the caller's ring `w`.
template <class F, class Word = typename F::Word>
[[gnu::always_inline]] inline void CompressBlock(Word* state, const uint8_t* block, Word (&w)[16], const Word* K)
{
    // The constants are read from the table, not folded in as immediates
    // that take a register and an instruction more in every round.
    __asm__("" : "+r"(K));
    for (int32_t t = 0; t < 16; ++t)
        w[t] = F::Read(block, static_cast<int32_t>(sizeof(Word)) * t);

    Word a = state[0], b = state[1], c = state[2], d = state[3];
    Word e = state[4], f = state[5], g = state[6], h = state[7];
    Word bc = b ^ c;
#pragma GCC unroll 10
    for (int32_t t = 0; t < F::kRounds; t += 8) {
        Round<F>(a, b, bc, d, e, f, g, h, K[t] + ScheduleWord<F>(w, t));
        Round<F>(h, a, bc, c, d, e, f, g, K[t + 1] + ScheduleWord<F>(w, t + 1));
        Round<F>(g, h, bc, b, c, d, e, f, K[t + 2] + ScheduleWord<F>(w, t + 2));
        Round<F>(f, g, bc, a, b, c, d, e, K[t + 3] + ScheduleWord<F>(w, t + 3));
        Round<F>(e, f, bc, h, a, b, c, d, K[t + 4] + ScheduleWord<F>(w, t + 4));
        Round<F>(d, e, bc, g, h, a, b, c, K[t + 5] + ScheduleWord<F>(w, t + 5));
        Round<F>(c, d, bc, f, g, h, a, b, K[t + 6] + ScheduleWord<F>(w, t + 6));
        Round<F>(b, c, bc, e, f, g, h, a, K[t + 7] + ScheduleWord<F>(w, t + 7));
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

// Compresses `count` consecutive blocks of sixteen words into the eight
// state words with the round constants K. The schedule is cleared once per
// call, not after every block: that cost a fifth of the time.
template <class F, class Word = typename F::Word>
void Compress(Word* state, const uint8_t* blocks, int32_t count, const Word* K)
{
    Word w[16];
    for (int32_t i = 0; i < count; ++i)
        CompressBlock<F>(state, blocks + 16 * sizeof(Word) * static_cast<uint32_t>(i), w, K);
    WipeMemory(w, sizeof w);
}

} // namespace HkSHA2Portable

} // namespace
