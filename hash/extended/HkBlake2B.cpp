/*
 * BLAKE2b's constructor and the choice of its compression by processor features.
 */
#include "hash/extended/HkBlake2B.h"

#include "hash/core/HkCpuFeatures.h"
#include "hash/extended/HkBlake2Rounds.h"

TBlake2B::TBlake2B(const Ref<IBlake2BConfig>& config, const Ref<IBlake2BTreeConfig>& treeConfig,
                   bool doTransformKeyBlock)
    : TBlake2Of(config, treeConfig, doTransformKeyBlock)
{
}

const HkCpuFeatures::TPath<hkblake2::CompressFunction<uint64_t>>& Blake2BFamily::ChoosePath(uint32_t features)
{
    // avx2 needs both AVX2 and BMI2 in `features`, while portable needs none, so some path fits
    // any processor.
    static constexpr HkCpuFeatures::TPath<hkblake2::CompressFunction<uint64_t>> paths[] = {
        {"avx2", HkCpuFeatures::AVX2 | HkCpuFeatures::BMI2, hkblake2::Blake2BCompressAvx2},
        {"portable", 0, hkblake2::Blake2BCompressPortable},
    };
    return HkCpuFeatures::ChoosePath(paths, features);
}

// Shares the avx2 entry's signature so both fit the same table; `increment` is the byte count each
// block adds to the counter.
void hkblake2::Blake2BCompressPortable(uint64_t* state, uint64_t* counter, const uint64_t* flags, const uint8_t* data,
                                       int32_t blocks, uint64_t increment)
{
    CompressBlake2BPortable(state, counter, flags, data, blocks, increment);
}
