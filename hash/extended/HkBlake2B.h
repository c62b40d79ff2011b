// BLAKE2b (RFC 7693): digests of 1 to 64 bytes, with optional key, salt,
// personalisation and tree parameters taken from the configuration objects.
#pragma once

#include "hash/extended/HkBlake2.h"
#include "hash/extended/HkBlake2BParams.h"

class TBlake2B;

struct Blake2BFamily {
    using Word = uint64_t;
    using IConfig = IBlake2BConfig;
    using ITreeConfig = IBlake2BTreeConfig;
    static constexpr int32_t DefaultHashSize = 64;
    static constexpr const uint64_t* IV = hkblake2::Blake2BIV;
    static Ref<IBlake2BConfig> DefaultConfig() { return TBlake2BConfig::DefaultConfig(); }
    static THashKitUInt64Array ParameterWords(const Ref<IBlake2BConfig>& config, Ref<IBlake2BTreeConfig>& treeConfig)
    {
        return Blake2BParameterWords(config, treeConfig);
    }
    // The fastest compression that `features` allow: "avx2" or "portable".
    static const HkCpuFeatures::TPath<hkblake2::CompressFunction<uint64_t>>& ChoosePath(uint32_t features);
};

class TBlake2B final : public TBlake2Of<Blake2BFamily, TBlake2B>,
                       public virtual ICryptoHash,
                       public virtual ITransformCore {
public:
    // An empty configuration means TBlake2BConfig::DefaultConfig(); with
    // `doTransformKeyBlock` a key is hashed as the first block.
    TBlake2B(const Ref<IBlake2BConfig>& config, const Ref<IBlake2BTreeConfig>& treeConfig, bool doTransformKeyBlock);
};
