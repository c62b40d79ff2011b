/*
 * Out-of-line members of the BLAKE2s parameter types, each forwarding to the shared templates
 * instantiated with Blake2SParamsFamily.
 */
#include "hash/extended/HkBlake2SParams.h"

// Both constructors validate through the base, so a size of 0 or 33 throws.
TBlake2SConfig::TBlake2SConfig(uint8_t hashSize) : TBlake2ConfigOf(hashSize) {}
TBlake2SConfig::TBlake2SConfig(int32_t hashSize) : TBlake2ConfigOf(hashSize) {}

// The braces make 32 a uint8_t, which selects the catalogue constructor.
Ref<IBlake2SConfig> TBlake2SConfig::DefaultConfig() { return Ref<IBlake2SConfig>(new TBlake2SConfig(uint8_t{32})); }

Ref<IBlake2STreeConfig> Blake2SParamsFamily::SequentialTreeConfig() { return Blake2SSequentialTreeConfig(); }

Ref<IBlake2STreeConfig> Blake2SSequentialTreeConfig()
{
    return hkblake2params::SequentialTreeConfig<Blake2SParamsFamily>();
}

void Blake2SVerifyConfig(const Ref<IBlake2SConfig>& config, const Ref<IBlake2STreeConfig>& treeConfig)
{
    hkblake2params::VerifyConfig<Blake2SParamsFamily>(config, treeConfig);
}

THashKitUInt32Array Blake2SParameterWords(const Ref<IBlake2SConfig>& config, Ref<IBlake2STreeConfig>& treeConfig)
{
    // This may replace the caller's empty treeConfig with the sequential one.
    return hkblake2params::ParameterWords<Blake2SParamsFamily>(config, treeConfig);
}
