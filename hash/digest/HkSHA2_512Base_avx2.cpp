// SHA-512 with the small sigma functions of the message schedule on
// SSE2 shifts (no vector rotation before AVX-512); see HkSHA2_512Base_simd.h.
#if defined(__x86_64__)

#include "hash/digest/HkSHA2_512Base_simd.h"

namespace {

inline __m128i Rotr(__m128i x, int32_t n) { return _mm_or_si128(_mm_srli_epi64(x, n), _mm_slli_epi64(x, 64 - n)); }
inline __m128i SmallSigma0(__m128i x)
{
    return _mm_xor_si128(_mm_xor_si128(Rotr(x, 1), Rotr(x, 8)), _mm_srli_epi64(x, 7));
}
inline __m128i SmallSigma1(__m128i x)
{
    return _mm_xor_si128(_mm_xor_si128(Rotr(x, 19), Rotr(x, 61)), _mm_srli_epi64(x, 6));
}

} // namespace

void HkSHA2_512Compress::CompressAvx2(uint64_t* state, const uint8_t* block)
{
    CompressWith<SmallSigma0, SmallSigma1>(state, block);
}

#endif
