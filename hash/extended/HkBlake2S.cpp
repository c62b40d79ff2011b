#include "hash/extended/HkBlake2S.h"

#include "hash/core/HkCpuFeatures.h"
#include "hash/extended/HkBlake2Rounds.h"

TBlake2S::TBlake2S(const Ref<IBlake2SConfig>& config, const Ref<IBlake2STreeConfig>& treeConfig,
                   bool doTransformKeyBlock)
    : TBlake2Of(config, treeConfig, doTransformKeyBlock)
{
}

hkblake2::CompressFunction<uint32_t> Blake2SFamily::SelectCompress()
{
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX512))
        return hkblake2::Blake2SCompressAvx512;
    return hkblake2::Blake2SCompressPortable;
}

void hkblake2::Blake2SCompressPortable(uint32_t* state, uint32_t* counter, const uint32_t* flags, const uint8_t* data,
                                       int32_t blocks, uint32_t increment)
{
    CompressPortable<uint32_t, 10, 16, 12, 8, 7>(Blake2SIV, state, counter, flags, data, blocks, increment);
}
