// Sixteen inputs at once in 512-bit vectors.
#include "hash/extended/HkBlake3Lanes.h"

// GCC 12's 512-bit unpack and shuffle intrinsics pass an undefined vector as
// their (unused) merge source, which its own flow analysis reports.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>

namespace {

struct Avx512Lanes {
    using V = __m512i;
    static constexpr int32_t Count = 16;
    static constexpr bool LoadsAhead = false;

    static void Spill(V&) {} // 32 registers hold the state and temporaries
    static V Set1(uint32_t x) { return _mm512_set1_epi32(static_cast<int32_t>(x)); }
    static V Add(V a, V b) { return _mm512_add_epi32(a, b); }
    static V Xor(V a, V b) { return _mm512_xor_si512(a, b); }
    static V Rotr16(V x) { return _mm512_ror_epi32(x, 16); }
    static V Rotr12(V x) { return _mm512_ror_epi32(x, 12); }
    static V Rotr8(V x) { return _mm512_ror_epi32(x, 8); }
    static V Rotr7(V x) { return _mm512_ror_epi32(x, 7); }
    static V LoadLanes(const uint32_t* words) { return _mm512_loadu_si512(words); }
    static void StoreLanes(uint32_t* words, V x) { _mm512_storeu_si512(words, x); }

    // The 32- and 64-bit interleaves inside the 128-bit lanes of eight
    // vectors: u[g + c] holds, in 128-bit lane k, word 4k + c of rows g to
    // g + 3 (g = 0, 4).
    static void InterleaveFours(const V* r, V* u)
    {
        V t[8];
        for (int32_t i = 0; i < 8; i += 2) {
            t[i] = _mm512_unpacklo_epi32(r[i], r[i + 1]);
            t[i + 1] = _mm512_unpackhi_epi32(r[i], r[i + 1]);
        }
        for (int32_t g = 0; g < 8; g += 4) {
            u[g] = _mm512_unpacklo_epi64(t[g], t[g + 2]);
            u[g + 1] = _mm512_unpackhi_epi64(t[g], t[g + 2]);
            u[g + 2] = _mm512_unpacklo_epi64(t[g + 1], t[g + 3]);
            u[g + 3] = _mm512_unpackhi_epi64(t[g + 1], t[g + 3]);
        }
    }

    // Eight words of each of the sixteen inputs: after the interleaves u[c]
    // holds in 128-bit lane k words 0 to 3 of input 4k + c, u[4 + c] its
    // words 4 to 7; one two-source permutation then joins the halves of two
    // inputs.
    static void WriteValues(const V* h, int32_t count, uint8_t* out)
    {
        V u[8];
        InterleaveFours(h, u);
        const V lanes01 = _mm512_setr_epi64(0, 1, 8, 9, 2, 3, 10, 11);
        const V lanes23 = _mm512_setr_epi64(4, 5, 12, 13, 6, 7, 14, 15);
        const auto store = [&](int32_t input, __m256i value) {
            if (input < count)
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32 * input), value);
        };
        for (int32_t c = 0; c < 4; ++c) {
            const V x = _mm512_permutex2var_epi64(u[c], lanes01, u[4 + c]);
            const V y = _mm512_permutex2var_epi64(u[c], lanes23, u[4 + c]);
            store(c, _mm512_castsi512_si256(x));
            store(4 + c, _mm512_extracti64x4_epi64(x, 1));
            store(8 + c, _mm512_castsi512_si256(y));
            store(12 + c, _mm512_extracti64x4_epi64(y, 1));
        }
    }

    // Half a block (32 bytes) of input i in the low half and of input
    // i + 8 in the high half: the load pairs them, so that one shuffle stage
    // less is left to the transposition.
    static V LoadPair(const uint8_t* low, const uint8_t* high)
    {
        const __m256i lowHalf = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(low));
        const __m256i highHalf = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(high));
        return _mm512_inserti64x4(_mm512_castsi256_si512(lowHalf), highHalf, 1);
    }

    // Sixteen chunks read side by side are sixteen streams, more than the
    // processor's own prefetching follows well: bytes that another core has
    // just read in (the file road) arrived late. Each block asks for the
    // same block of the next sixteen chunks too (file road 4.8 -> 6.0 GB/s
    // here).
    //
    // Per half block: r[i] holds in its 128-bit lanes words 0-3 and 4-7 of
    // input i, then of input i + 8; after the interleaves u[c] holds in lane
    // k word c (k even) or c + 4 (k odd) of inputs 0-3 (k < 2) or 8-11, and
    // u[4 + c] the same of inputs 4-7 and 12-15; one two-source
    // permutation puts the four lanes of a word in input order.
    static void LoadMessage(const uint8_t* block, const size_t* offsets, V* m)
    {
        constexpr size_t kNextSixteenChunks = 16 * 1024;
        for (int32_t lane = 0; lane < 16; ++lane)
            _mm_prefetch(reinterpret_cast<const char*>(block + offsets[lane]) + kNextSixteenChunks, _MM_HINT_T0);
        const V wordsC = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
        const V wordsC4 = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
        for (int32_t half = 0; half < 2; ++half) {
            V r[8], u[8];
            for (int32_t i = 0; i < 8; ++i)
                r[i] = LoadPair(block + offsets[i] + 32 * half, block + offsets[i + 8] + 32 * half);
            InterleaveFours(r, u);
            for (int32_t c = 0; c < 4; ++c) {
                m[8 * half + c] = _mm512_permutex2var_epi64(u[c], wordsC, u[4 + c]);
                m[8 * half + 4 + c] = _mm512_permutex2var_epi64(u[c], wordsC4, u[4 + c]);
            }
        }
    }
};

} // namespace

void Blake3HashLanesAvx512(const TBlake3Inputs& inputs, uint8_t* out) { Blake3HashLanes<Avx512Lanes>(inputs, out); }
