#include "hash/extended/HkBlake2S.h"

#include "hash/extended/HkBlake2Rounds.h"

TBlake2S::TBlake2S(const Ref<IBlake2SConfig>& config, const Ref<IBlake2STreeConfig>& treeConfig,
                   bool doTransformKeyBlock)
    : TBlake2Of(config, treeConfig, doTransformKeyBlock)
{
}

// The portable rounds on every processor. BLAKE2s's F is one chain of
// dependent steps; a vector form holds a row of the state per register, so
// every step of that chain is a vector instruction, and where those take two
// cycles against one for a scalar one (AMD Zen 5) the vector form ran at half
// the speed of the four scalar G side by side. A build with BMI2 rotations
// (rorx) measured no faster than the plain one.
const HkCpuFeatures::TPath<hkblake2::CompressFunction<uint32_t>>& Blake2SFamily::ChoosePath(uint32_t)
{
    static constexpr HkCpuFeatures::TPath<hkblake2::CompressFunction<uint32_t>> portable[] = {
        {"portable", 0, hkblake2::Blake2SCompressPortable},
    };
    return portable[0];
}

void hkblake2::Blake2SCompressPortable(uint32_t* state, uint32_t* counter, const uint32_t* flags, const uint8_t* data,
                                       int32_t blocks, uint32_t increment)
{
    CompressPortable<uint32_t, 10, 16, 12, 8, 7>(Blake2SIV, state, counter, flags, data, blocks, increment);
}
