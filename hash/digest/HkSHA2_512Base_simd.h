// The SHA-512 compression for the instruction-set files: the schedule in
// 128-bit registers, two words per step, generic over the small sigma
// functions each file builds from its own instructions, interleaved with
// the rounds on BMI2's non-destructive rotations. W[t] + K[t] goes through
// a small stack array. Everything here has internal linkage: each file that
// includes it keeps its own copy, compiled with its own instruction-set flags.
#pragma once

#include "hash/digest/HkSHA2_512Base_compress.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

namespace {

// Clears the schedule's words as WipeMemory does; an instruction-set file
// must not include that inline function, or its copy could serve every caller.
inline void WipeWords(uint64_t* words, int32_t count)
{
    std::memset(words, 0, sizeof(uint64_t) * static_cast<size_t>(count));
    __asm__ __volatile__("" : : "r"(words) : "memory");
}

inline uint64_t Sigma0(uint64_t x) { return std::rotr(x, 28) ^ std::rotr(x, 34) ^ std::rotr(x, 39); }
inline uint64_t Sigma1(uint64_t x) { return std::rotr(x, 14) ^ std::rotr(x, 18) ^ std::rotr(x, 41); }
inline uint64_t Ch(uint64_t x, uint64_t y, uint64_t z) { return z ^ (x & (y ^ z)); }

// One round. Maj(a, b, c) = b ^ ((a ^ b) & (b ^ c)), and this round's a ^ b
// is the next round's b ^ c, carried in `bc`; c itself is not needed.
inline void Round(
    uint64_t a, uint64_t b, uint64_t& d, uint64_t e, uint64_t f, uint64_t g, uint64_t& h, uint64_t kw, uint64_t& bc)
{
    h += kw + Sigma1(e) + Ch(e, f, g);
    d += h;
    const uint64_t ab = a ^ b;
    h += Sigma0(a) + (b ^ (ab & bc));
    bc = ab;
}

// w_[i] holds the pair W[t - 16 + 2i], W[t - 15 + 2i] for the next t,
// cycling through the eight registers.
template <__m128i (*SmallSigma0)(__m128i), __m128i (*SmallSigma1)(__m128i)> class Schedule {
public:
    explicit Schedule(const uint8_t* block)
    {
        const __m128i swap = _mm_set_epi64x(0x08090A0B0C0D0E0FLL, 0x0001020304050607LL);
        for (int32_t i = 0; i < 8; ++i) {
            w_[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)), swap);
            Store(2 * i, w_[i]);
        }
    }
    ~Schedule() { WipeWords(kw_, 80); }

    // W[t] and W[t + 1] for an even t from 16 on.
    void Step(int32_t t)
    {
        const int32_t i = (t / 2) % 8;
        const __m128i w15 = _mm_alignr_epi8(w_[(i + 1) % 8], w_[i], 8);
        const __m128i w7 = _mm_alignr_epi8(w_[(i + 5) % 8], w_[(i + 4) % 8], 8);
        w_[i] = _mm_add_epi64(_mm_add_epi64(w_[i], SmallSigma0(w15)), _mm_add_epi64(w7, SmallSigma1(w_[(i + 7) % 8])));
        Store(t, w_[i]);
    }
    // K[t] + W[t].
    uint64_t KW(int32_t t) const { return kw_[t]; }

private:
    void Store(int32_t t, __m128i w)
    {
        const __m128i k = _mm_loadu_si128(reinterpret_cast<const __m128i*>(HkSHA2_512Compress::K + t));
        __m128i& pair = *reinterpret_cast<__m128i*>(kw_ + t);
        pair = _mm_add_epi64(w, k);
        // Hides the stored words from the optimiser, so the rounds add them
        // straight from memory instead of extracting them from the register.
        __asm__("" : "+m"(pair));
    }

    __m128i w_[8];
    alignas(16) uint64_t kw_[80];
};

// Compresses one 128-byte block into the eight state words.
template <__m128i (*SmallSigma0)(__m128i), __m128i (*SmallSigma1)(__m128i)>
inline void CompressWith(uint64_t* state, const uint8_t* block)
{
    Schedule<SmallSigma0, SmallSigma1> s(block);
    uint64_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint64_t e = state[4], f = state[5], g = state[6], h = state[7];
    uint64_t bc = b ^ c;
    // Each group of eight rounds computes the words of the group two ahead.
#pragma GCC unroll 10
    for (int32_t t = 0; t < 80; t += 8) {
        if (t + 16 < 80)
            s.Step(t + 16);
        Round(a, b, d, e, f, g, h, s.KW(t), bc);
        Round(h, a, c, d, e, f, g, s.KW(t + 1), bc);
        if (t + 16 < 80)
            s.Step(t + 18);
        Round(g, h, b, c, d, e, f, s.KW(t + 2), bc);
        Round(f, g, a, b, c, d, e, s.KW(t + 3), bc);
        if (t + 16 < 80)
            s.Step(t + 20);
        Round(e, f, h, a, b, c, d, s.KW(t + 4), bc);
        Round(d, e, g, h, a, b, c, s.KW(t + 5), bc);
        if (t + 16 < 80)
            s.Step(t + 22);
        Round(c, d, f, g, h, a, b, s.KW(t + 6), bc);
        Round(b, c, e, f, g, h, a, s.KW(t + 7), bc);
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

} // namespace
