// The scalar rounds of SHA-256 and SHA-512 for the instruction-set files,
// whose schedules run in vector registers while the rounds run on BMI2's
// non-destructive rotations. Word is uint32_t or uint64_t.
// Everything here has internal linkage: each file that includes it keeps
// its own copy, compiled with its own instruction-set flags.
#pragma once

#include "hash/core/HkIsaHelpers.h"

#include <bit>
#include <cstdint>

namespace {

inline uint32_t Sigma0(uint32_t x) { return std::rotr(x, 2) ^ std::rotr(x, 13) ^ std::rotr(x, 22); }
inline uint32_t Sigma1(uint32_t x) { return std::rotr(x, 6) ^ std::rotr(x, 11) ^ std::rotr(x, 25); }
inline uint64_t Sigma0(uint64_t x) { return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39); }
inline uint64_t Sigma1(uint64_t x) { return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41); }
template <class Word>
inline Word Ch(Word x, Word y, Word z)
{
    return z ^ (x & (y ^ z));
}

// One round. Maj(a, b, c) = (a & (b ^ c)) + (b & c), the two parts having no
// bit in common; this round's a ^ b and a & b are the next round's b ^ c and
// b & c, carried in `bxc` and `bnc`, so c itself is not needed.
// The additions go in the order that keeps both chains of the rounds at four
// steps: the new e adds Sigma1(e) last, to h + K + W + d + Ch(e, f, g); the
// new a adds Sigma0(a) last, to the rest (T1 taken as the new e minus d).
template <class Word>
[[gnu::always_inline]] inline void Round(Word a, Word b, Word& d, Word e, Word f, Word g, Word& h, Word kw, Word& bxc,
                                         Word& bnc)
{
    Word p = bnc - d;
    Word t = h + kw + d;
    Pin(t);
    t += Ch(e, f, g);
    Pin(t);
    d = t + Sigma1(e);
    p += d;
    p += a & bxc;
    Pin(p);
    h = p + Sigma0(a);
    bxc = a ^ b;
    bnc = a & b;
}

// Adds the working variables into the state words.
template <class Word>
inline void AddWorkingVariables(Word* state, Word a, Word b, Word c, Word d, Word e, Word f, Word g, Word h)
{
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

} // namespace
