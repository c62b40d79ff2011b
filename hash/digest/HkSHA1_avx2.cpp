// SHA-1 for processors with AVX2 and BMI2 but without the SHA extensions:
// the schedule of two blocks at once in 256-bit registers (the first block
// in the low 128-bit lanes, the second in the high ones), four words of each
// per step. K + W of both blocks goes through a small stack array from which
// the scalar steps add it. The first block's steps run interleaved with the
// schedule on BMI2's non-destructive rotations; the second block's steps
// then find all their words ready.
#include "hash/digest/HkSHA1_compress.h"

#if defined(__x86_64__)

#include "hash/core/HkIsaHelpers.h"

#include <bit>
#include <immintrin.h>

namespace {

constexpr uint32_t K[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// Pin for a vector register.
[[gnu::always_inline]] inline void Pin(__m256i& x) { __asm__("" : "+x"(x)); }

inline __m256i Rotl(__m256i x, int32_t n)
{
    return _mm256_or_si256(_mm256_slli_epi32(x, n), _mm256_srli_epi32(x, 32 - n));
}

// w_[g % 8] holds the words 4g to 4g + 3 of both blocks, the last eight
// groups cycling through the eight registers.
class Schedule {
public:
    // kw: room for 2 * 80 words, aligned to 32 bytes.
    Schedule(uint32_t* kw, const uint8_t* first, const uint8_t* second) : kw_(kw)
    {
        const __m256i swap =
            _mm256_broadcastsi128_si256(_mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3));
        for (int32_t g = 0; g < 4; ++g) {
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 16 * g));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + 16 * g));
            w_[g] = _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1), swap);
            Store(g, w_[g]);
        }
    }

    // The words of group G (from 4 on), t = 4G, in register G % 8.
    template <int32_t G>
    void Step()
    {
        constexpr int32_t I = G % 8;
        const __m256i& w4 = w_[(I + 7) % 8]; // W[t - 4 .. t - 1]
        const __m256i& w8 = w_[(I + 6) % 8];
        const __m256i& w16 = w_[(I + 4) % 8];
        if constexpr (G < 8) {
            // W[t] = rotl1(x), x = W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16].
            // The last word's x takes in W[t] = rotl1(x0) of this very group:
            // it is computed with 0 there, then mended with rotl2(x0), as the
            // rotation goes through the xor.
            const __m256i w12 = w_[(I + 5) % 8];
            __m256i older = _mm256_xor_si256(w8, _mm256_xor_si256(_mm256_alignr_epi8(w12, w16, 8), w16));
            // The older words first, ready early; the newest go in last, in
            // one xor, which keeps the chain from group to group short.
            Pin(older);
            const __m256i x = _mm256_xor_si256(_mm256_srli_si256(w4, 4), older);
            w_[I] = _mm256_xor_si256(Rotl(x, 1), Rotl(_mm256_slli_si256(x, 12), 2));
        } else {
            // From t = 32 on, W[t] = rotl2(W[t - 6] ^ W[t - 16] ^ W[t - 28] ^
            // W[t - 32]), the recurrence applied to itself, in which no word of
            // a group needs another of the same group.
            const __m256i& w28 = w_[(I + 1) % 8];
            __m256i older = _mm256_xor_si256(w16, _mm256_xor_si256(w28, w_[I]));
            Pin(older);
            const __m256i x = _mm256_xor_si256(_mm256_alignr_epi8(w4, w8, 8), older);
            w_[I] = Rotl(x, 2);
        }
        Store(G, w_[I]);
    }
    // K[t] + W[t] of the first (0) or second (1) block sits at
    // kw[4 * block + Slot(t)]: the words go in eights, four of each block.
    static constexpr int32_t Slot(int32_t t) { return 8 * (t / 4) + t % 4; }

private:
    void Store(int32_t group, __m256i w)
    {
        __m256i& eight = *reinterpret_cast<__m256i*>(kw_ + 8 * group);
        eight = _mm256_add_epi32(w, _mm256_set1_epi32(static_cast<int32_t>(K[group / 5])));
        // Hides the stored words from the optimiser, so the steps add them
        // straight from memory instead of extracting them from the register.
        __asm__("" : "+m"(eight));
    }

    __m256i w_[8];
    // The caller's array: with the stored words inside the object, the
    // object's address would escape and w_ would live in memory.
    uint32_t* kw_;
};

// One step of stage 0 to 3 (Ch, Parity, Maj, Parity) on kw = K[t] + W[t];
// Maj is a sum of two parts that never both have a bit set. rotl5(a) goes
// in last: the rest is ready a step earlier, so the chain from a to the new
// a is a rotation and an addition.
template <int32_t Stage>
[[gnu::always_inline]] inline void OneStep(uint32_t a, uint32_t& b, uint32_t c, uint32_t d, uint32_t& e, uint32_t kw)
{
    e += kw;
    if constexpr (Stage == 0)
        e += d ^ (b & (c ^ d));
    else if constexpr (Stage == 2)
        e += (c & d) + (b & (c ^ d));
    else
        e += b ^ c ^ d;
    Pin(e);
    e += std::rotl(a, 5);
    b = std::rotl(b, 30);
}

// Steps T to 79 on K[t] + W[t] from kw[Schedule::Slot(t)]; with `Expand`,
// every fourth of the first 64 also computes the group sixteen words ahead.
// Each call passes the variables on rotated, so after 80 steps they are
// back in their places. Unlike SHA-512's rounds the steps do not run as a
// loop: the variables come back to their places every 5 steps and the
// schedule registers every 32, both together only after 160.
template <bool Expand, int32_t T>
[[gnu::always_inline]] inline void Steps(uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d, uint32_t& e, Schedule& s,
                                         const uint32_t* kw)
{
    if constexpr (T < 80) {
        if constexpr (Expand && T % 4 == 0 && T < 64)
            s.Step<T / 4 + 4>();
        OneStep<T / 20>(a, b, c, d, e, kw[Schedule::Slot(T)]);
        Steps<Expand, T + 1>(e, a, b, c, d, s, kw);
    }
}

// The 80 steps of one block on K[t] + W[t] from kw[Schedule::Slot(t)].
template <bool Expand>
[[gnu::always_inline]] inline void Block(uint32_t* state, Schedule& s, const uint32_t* kw)
{
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    Steps<Expand, 0>(a, b, c, d, e, s, kw);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

} // namespace

void HkSHA1Avx2::Compress(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    alignas(32) uint32_t kw[2 * 80];
    for (; count > 0; count -= 2, blocks += 2 * 64) {
        // A last odd block fills both lanes and runs only the first.
        const bool pair = count >= 2;
        Schedule s(kw, blocks, pair ? blocks + 64 : blocks);
        Block<true>(state, s, kw);
        if (pair)
            Block<false>(state, s, kw + 4);
    }
    WipeWords(kw, 2 * 80);
}

#endif
