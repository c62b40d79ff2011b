/*
 * BLAKE2b configuration and parameter helpers, each forwarding to the shared hkblake2params
 * templates instantiated with Blake2BParamsFamily.
 */
#include "hash/extended/HkBlake2BParams.h"

TBlake2BConfig::TBlake2BConfig(uint8_t hashSize) : TBlake2ConfigOf(hashSize) {}
TBlake2BConfig::TBlake2BConfig(int32_t hashSize) : TBlake2ConfigOf(hashSize) {}

// A 64-byte digest, BLAKE2b's largest; uint8_t{64} picks the uint8_t constructor.
Ref<IBlake2BConfig> TBlake2BConfig::DefaultConfig() { return Ref<IBlake2BConfig>(new TBlake2BConfig(uint8_t{64})); }

// The family hook and the free function give the same sequential tree configuration.
Ref<IBlake2BTreeConfig> Blake2BParamsFamily::SequentialTreeConfig() { return Blake2BSequentialTreeConfig(); }

Ref<IBlake2BTreeConfig> Blake2BSequentialTreeConfig()
{
    return hkblake2params::SequentialTreeConfig<Blake2BParamsFamily>();
}

void Blake2BVerifyConfig(const Ref<IBlake2BConfig>& config, const Ref<IBlake2BTreeConfig>& treeConfig)
{
    hkblake2params::VerifyConfig<Blake2BParamsFamily>(config, treeConfig);
}

THashKitUInt64Array Blake2BParameterWords(const Ref<IBlake2BConfig>& config, Ref<IBlake2BTreeConfig>& treeConfig)
{
    return hkblake2params::ParameterWords<Blake2BParamsFamily>(config, treeConfig);
}
