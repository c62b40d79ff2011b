// BLAKE2s (RFC 7693): digests of 1 to 32 bytes, with optional key, salt,
// personalisation and tree parameters taken from the configuration objects.
#pragma once

#include "hash/extended/HkBlake2.h"
#include "hash/extended/HkBlake2SParams.h"

class TBlake2S;

struct Blake2SFamily {
    using Word = uint32_t;
    using IConfig = IBlake2SConfig;
    using ITreeConfig = IBlake2STreeConfig;
    static constexpr int32_t DefaultHashSize = 32;
    static constexpr const uint32_t* IV = hkblake2::Blake2SIV;
    static Ref<IBlake2SConfig> DefaultConfig() { return TBlake2SConfig::DefaultConfig(); }
    static THashKitUInt32Array ParameterWords(const Ref<IBlake2SConfig>& config, Ref<IBlake2STreeConfig>& treeConfig)
    {
        return Blake2SParameterWords(config, treeConfig);
    }
    // The fastest compression the processor allows now.
    static const HkCpuFeatures::TPath<hkblake2::CompressFunction<uint32_t>>& ChoosePath(uint32_t features);
};

class TBlake2S final : public TBlake2Of<Blake2SFamily, TBlake2S>,
                       public virtual ICryptoHash,
                       public virtual ITransformCore {
public:
    // An empty configuration means TBlake2SConfig::DefaultConfig(); with
    // `doTransformKeyBlock` a key is hashed as the first block.
    TBlake2S(const Ref<IBlake2SConfig>& config, const Ref<IBlake2STreeConfig>& treeConfig, bool doTransformKeyBlock);
};
