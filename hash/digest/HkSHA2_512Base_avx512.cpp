// SHA-512 with the small sigma functions of the message schedule on
// AVX-512's rotations and three-way logic; see HkSHA2_512Base_simd.h.
#if defined(__x86_64__)

// Every processor with AVX-512 has BMI2; the caller checks both.
#pragma GCC target("bmi2")

#include "hash/digest/HkSHA2_512Base_simd.h"

namespace {

constexpr int32_t kXor3 = 0x96; // the truth table of x ^ y ^ z

inline __m256i SmallSigma0(__m256i x)
{
    return _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 1), _mm256_ror_epi64(x, 8), _mm256_srli_epi64(x, 7), kXor3);
}
inline __m256i SmallSigma1(__m256i x)
{
    return _mm256_ternarylogic_epi64(_mm256_ror_epi64(x, 19), _mm256_ror_epi64(x, 61), _mm256_srli_epi64(x, 6), kXor3);
}

} // namespace

void HkSHA2_512Compress::CompressAvx512(uint64_t* state, const uint8_t* blocks, int32_t count)
{
    CompressWith<SmallSigma0, SmallSigma1>(state, blocks, count);
}

#endif
