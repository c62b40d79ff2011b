// SHA-256 for processors with AVX2 and BMI2 but without the SHA extensions:
// the schedule of two blocks at once in 256-bit registers (the first block
// in the low 128-bit lanes, the second in the high ones), four words of each
// per step. The first block's rounds run interleaved with the schedule on
// BMI2's non-destructive rotations; the second block's rounds then find all
// their words ready. W[t] + K[t] of both blocks goes through a small stack
// array.
#if defined(__x86_64__)

// GCC's scheduling after register allocation spreads the schedule's vector
// instructions across the rounds less well than the order before it (about
// a tenth slower).
#pragma GCC optimize("no-schedule-insns2")

#include "hash/digest/HkSHA2_256Base_compress.h"
#include "hash/digest/HkSHA2_simd_rounds.h"

#include <cstdint>
#include <immintrin.h>

namespace {

// sigma0 of every word: AVX2 cannot rotate 32-bit lanes, so each rotation
// is two shifts.
inline __m256i SmallSigma0(__m256i x)
{
    const __m256i right =
        _mm256_xor_si256(_mm256_xor_si256(_mm256_srli_epi32(x, 7), _mm256_srli_epi32(x, 18)), _mm256_srli_epi32(x, 3));
    return _mm256_xor_si256(right, _mm256_xor_si256(_mm256_slli_epi32(x, 25), _mm256_slli_epi32(x, 14)));
}
// sigma1 of words 0 and 2 of each lane, given each word twice (in both
// halves of its 64-bit lane): there a 64-bit shift is the rotation, its low
// half the result. Words 1 and 3 come out as junk.
inline __m256i SmallSigma1OfPairs(__m256i pairs)
{
    return _mm256_xor_si256(_mm256_xor_si256(_mm256_srli_epi64(pairs, 17), _mm256_srli_epi64(pairs, 19)),
                            _mm256_srli_epi32(pairs, 10));
}

// w_[i] holds W[t - 16 + 4i .. t - 13 + 4i] of both blocks for the next t,
// cycling through the four registers.
class Schedule {
public:
    // kw: room for 2 * 64 words, aligned to 32 bytes.
    Schedule(uint32_t* kw, const uint8_t* first, const uint8_t* second) : kw_(kw)
    {
        const __m256i swap = _mm256_broadcastsi128_si256(_mm_set_epi64x(0x0C0D0E0F08090A0BLL, 0x0405060700010203LL));
        for (int32_t i = 0; i < 4; ++i) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * i));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * i));
            w_[i] = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), swap);
            Store(4 * i, w_[i]);
        }
        last_ = _mm256_shuffle_epi32(w_[3], 0xFA);
    }

    // W[t .. t + 3] of both blocks for a t from 16 on, a multiple of four,
    // with I = (t / 4) % 4 known when compiling, so the words stay in
    // registers. W[t + 2] and W[t + 3] take sigma1 of W[t] and W[t + 1],
    // which take it of the two words before: that chain runs on pairs
    // (words 0 and 2 of a lane, each copied into the next word), so that
    // only one shuffle stands in it for each two words.
    template <int32_t I>
    void Step(int32_t t)
    {
        const __m256i w15 = _mm256_alignr_epi8(w_[(I + 1) % 4], w_[I], 4);
        const __m256i w7 = _mm256_alignr_epi8(w_[(I + 3) % 4], w_[(I + 2) % 4], 4);
        const __m256i rest = _mm256_add_epi32(_mm256_add_epi32(w_[I], SmallSigma0(w15)), w7);
        const __m256i low = _mm256_add_epi32(_mm256_shuffle_epi32(rest, 0x50), SmallSigma1OfPairs(last_));
        const __m256i high =
            _mm256_add_epi32(_mm256_shuffle_epi32(rest, 0xFA), SmallSigma1OfPairs(_mm256_shuffle_epi32(low, 0xA0)));
        last_ = _mm256_shuffle_epi32(high, 0xA0);
        // Words 0 and 2 of low and of high.
        w_[I] = _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(low), _mm256_castsi256_ps(high), _MM_SHUFFLE(2, 0, 2, 0)));
        Store(t, w_[I]);
    }
    // K[t] + W[t] of the first (0) or second (1) block sits at
    // kw[4 * block + Slot(t)]: the words go in eights, four of each block.
    static constexpr int32_t Slot(int32_t t) { return 2 * t - t % 4; }

private:
    void Store(int32_t t, __m256i w)
    {
        const __m256i k =
            _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(HkSHA2_256Compress::K + t)));
        __m256i& eight = *reinterpret_cast<__m256i*>(kw_ + Slot(t));
        eight = _mm256_add_epi32(w, k);
        // Hides the stored words from the optimiser, so the rounds add them
        // straight from memory instead of extracting them from the register.
        __asm__("" : "+m"(eight));
    }

    __m256i w_[4];
    // The newest two words of each lane, each twice: W[t - 2], W[t - 2],
    // W[t - 1], W[t - 1].
    __m256i last_;
    // The caller's array: with the stored words inside the object, the
    // object's address would escape and w_ would live in memory.
    uint32_t* kw_;
};

// Rounds t to t + 3 (t a multiple of four) on K[t] + W[t] from
// kw[Schedule::Slot(t)]; with `Expand` they also compute the four words
// sixteen ahead, I = (t / 4) % 4 naming their register.
template <bool Expand, int32_t I>
[[gnu::always_inline]] inline void FourRounds(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e,
                                              uint32_t& f, uint32_t& g, uint32_t& h, uint32_t& bxc, uint32_t& bnc,
                                              Schedule& s, const uint32_t* kw, int32_t t)
{
    if (Expand)
        s.Step<I>(t + 16);
    kw += Schedule::Slot(t);
    Round(a, b, d, e, f, g, h, kw[0], bxc, bnc);
    Round(h, a, c, d, e, f, g, kw[1], bxc, bnc);
    Round(g, h, b, c, d, e, f, kw[2], bxc, bnc);
    Round(f, g, a, b, c, d, e, kw[3], bxc, bnc);
}

// Sixteen rounds from t on (a multiple of 16), after which every variable
// and schedule register is back in its place.
template <bool Expand>
[[gnu::always_inline]] inline void SixteenRounds(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e,
                                                 uint32_t& f, uint32_t& g, uint32_t& h, uint32_t& bxc, uint32_t& bnc,
                                                 Schedule& s, const uint32_t* kw, int32_t t)
{
    FourRounds<Expand, 0>(a, b, c, d, e, f, g, h, bxc, bnc, s, kw, t);
    FourRounds<Expand, 1>(e, f, g, h, a, b, c, d, bxc, bnc, s, kw, t + 4);
    FourRounds<Expand, 2>(a, b, c, d, e, f, g, h, bxc, bnc, s, kw, t + 8);
    FourRounds<Expand, 3>(e, f, g, h, a, b, c, d, bxc, bnc, s, kw, t + 12);
}

// The 64 rounds of one block on K[t] + W[t] from kw[Schedule::Slot(t)];
// with `Expand`, the first 48 also compute the words sixteen ahead. The
// rounds run as loops of sixteen: a fully unrolled compression does not fit
// the processor's cache of decoded instructions.
template <bool Expand>
[[gnu::always_inline]] inline void Rounds(uint32_t* state, Schedule& s, const uint32_t* kw)
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
    uint32_t bxc = b ^ c, bnc = b & c;
    int32_t t = 0;
    if (Expand) {
#pragma GCC unroll 1
        for (; t < 48; t += 16)
            SixteenRounds<true>(a, b, c, d, e, f, g, h, bxc, bnc, s, kw, t);
    }
#pragma GCC unroll 1
    for (; t < 64; t += 16)
        SixteenRounds<false>(a, b, c, d, e, f, g, h, bxc, bnc, s, kw, t);
    AddWorkingVariables(state, a, b, c, d, e, f, g, h);
}

} // namespace

// Two blocks at a time; a last odd block fills both lanes and runs only the
// first.
void HkSHA2_256Compress::CompressAvx2(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    alignas(32) uint32_t kw[2 * 64];
    for (; count > 0; count -= 2, blocks += 2 * 64) {
        const bool pair = count >= 2;
        Schedule s(kw, blocks, pair ? blocks + 64 : blocks);
        Rounds<true>(state, s, kw);
        if (pair)
            Rounds<false>(state, s, kw + 4);
    }
    WipeWords(kw, 2 * 64);
}

#endif
