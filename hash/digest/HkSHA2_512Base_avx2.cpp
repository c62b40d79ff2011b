// SHA-512 with the small sigma functions of the message schedule on
// AVX2 shifts (no vector rotation before AVX-512); see HkSHA2_512Base_simd.h.
#if defined(__x86_64__)

// With the longer schedule of this file, the order of the scheduling before
// register allocation serves better as it stands than rescheduled after it.
#pragma GCC optimize("no-schedule-insns2")

#include "hash/digest/HkSHA2_512Base_simd.h"

namespace {

inline __m256i Rotr(__m256i x, int32_t n)
{
    return _mm256_or_si256(_mm256_srli_epi64(x, n), _mm256_slli_epi64(x, 64 - n));
}
// A rotation by whole bytes is one byte shuffle instead of two shifts and an or.
inline __m256i Rotr8(__m256i x)
{
    const __m256i bytes = _mm256_broadcastsi128_si256(_mm_set_epi64x(0x080F0E0D0C0B0A09LL, 0x0007060504030201LL));
    return _mm256_shuffle_epi8(x, bytes);
}
inline __m256i SmallSigma0(__m256i x)
{
    return _mm256_xor_si256(_mm256_xor_si256(Rotr(x, 1), Rotr8(x)), _mm256_srli_epi64(x, 7));
}
inline __m256i SmallSigma1(__m256i x)
{
    return _mm256_xor_si256(_mm256_xor_si256(Rotr(x, 19), Rotr(x, 61)), _mm256_srli_epi64(x, 6));
}

} // namespace

void HkSHA2_512Compress::CompressAvx2(uint64_t* state, const uint8_t* blocks, int32_t count)
{
    CompressWith<SmallSigma0, SmallSigma1>(state, blocks, count);
}

#endif
