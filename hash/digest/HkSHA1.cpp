#include "hash/digest/HkSHA1.h"

#include "hash/core/HkCpuFeatures.h"

#include <bit>

Ref<IHash> TSHA1::Clone()
{
    auto clone = MakeRef<TSHA1>();
    CopySHA0StateTo(*clone);
    return FinishClone(clone);
}

void TSHA1::TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index)
{
#if defined(__x86_64__) || defined(__i386__)
    if (HkCpuFeatures::Has(HkCpuFeatures::SHA | HkCpuFeatures::SSE41)) {
        HkSHA1ShaNi::Compress(State.Data(), data + index, 1);
        return;
    }
#endif
    TSHA0::TransformBlock(data, dataLength, index);
}

void TSHA1::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
#if defined(__x86_64__) || defined(__i386__)
    if (HkCpuFeatures::Has(HkCpuFeatures::SHA | HkCpuFeatures::SSE41)) {
        HkSHA1ShaNi::Compress(State.Data(), data + index, count);
        return;
    }
#endif
    TSHA0::TransformBlocks(data, index, count);
}

void TSHA1::Expand(uint32_t* words)
{
#pragma GCC unroll 64
    for (int32_t t = 16; t < 80; ++t)
        words[t] = std::rotl(words[t - 3] ^ words[t - 8] ^ words[t - 14] ^ words[t - 16], 1);
}
