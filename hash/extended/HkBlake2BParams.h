// The BLAKE2b configuration and tree configuration, and the parameter block
// built from them.
#pragma once

#include "hash/core/HkHashKitTypes.h"
#include "hash/extended/HkBlake2Params.h"
#include "hash/extended/HkIBlake2BParams.h"

namespace hkblake2bparams {
inline constexpr const char* SInvalidHashSize =
    "BLAKE2B HashSize must be restricted to one of the following [1 .. 64], \"%d\"";
inline constexpr const char* SInvalidKeyLength = "\"Key\" Length Must Not Be Greater Than 64, \"%d\"";
inline constexpr const char* SInvalidPersonalisationLength = "\"Personalisation\" Length Must Be Equal To 16, \"%d\"";
inline constexpr const char* SInvalidSaltLength = "\"Salt\" Length Must Be Equal To 16, \"%d\"";
inline constexpr const char* STreeIncorrectInnerHashSize = "Tree Inner Hash Size Must Not Be Greater Than 64, \"%d\"";
inline constexpr const char* SInvalidMaxDepthParameter = "MaxDepth Value Should be Between [1 .. 255] for Blake2B";
inline constexpr const char* SInvalidInnerHashSizeParameter =
    "InnerHashSize Value Should be Between [0 .. 64] for Blake2B";
} // namespace hkblake2bparams

class TBlake2BConfig;
class TBlake2BTreeConfig;

struct Blake2BParamsFamily {
    using Word = uint64_t;
    using IConfig = IBlake2BConfig;
    using ITreeConfig = IBlake2BTreeConfig;
    using Config = TBlake2BConfig;
    using TreeConfig = TBlake2BTreeConfig;
    static constexpr int32_t MaxHashSize = 64;
    static constexpr int32_t MaxKeyLength = 64;
    static constexpr int32_t SaltLength = 16; // and the personalisation's
    static constexpr int32_t NodeOffsetBytes = 8;
    static constexpr const char* SInvalidHashSize = hkblake2bparams::SInvalidHashSize;
    static constexpr const char* SInvalidKeyLength = hkblake2bparams::SInvalidKeyLength;
    static constexpr const char* SInvalidPersonalisationLength = hkblake2bparams::SInvalidPersonalisationLength;
    static constexpr const char* SInvalidSaltLength = hkblake2bparams::SInvalidSaltLength;
    static constexpr const char* STreeIncorrectInnerHashSize = hkblake2bparams::STreeIncorrectInnerHashSize;
    static constexpr const char* SInvalidMaxDepthParameter = hkblake2bparams::SInvalidMaxDepthParameter;
    static constexpr const char* SInvalidInnerHashSizeParameter = hkblake2bparams::SInvalidInnerHashSizeParameter;
    static Ref<IBlake2BTreeConfig> SequentialTreeConfig();
};

class TBlake2BConfig final : public TBlake2ConfigOf<Blake2BParamsFamily> {
public:
    // Digest size 1 to 64 bytes; the catalogue's constructor.
    explicit TBlake2BConfig(uint8_t hashSize);
    // The same over the whole signed range.
    explicit TBlake2BConfig(int32_t hashSize);

    // A new configuration of digest size 64.
    static Ref<IBlake2BConfig> DefaultConfig();
};

// FanOut 0, MaxDepth 0, LeafSize 64, NodeOffset 0, NodeDepth 0,
// InnerHashSize 64, not the last node.
class TBlake2BTreeConfig final : public TBlake2TreeConfigOf<Blake2BParamsFamily> {};

Ref<IBlake2BTreeConfig> Blake2BSequentialTreeConfig();
void Blake2BVerifyConfig(const Ref<IBlake2BConfig>& config, const Ref<IBlake2BTreeConfig>& treeConfig);
// Validates both objects; an empty `treeConfig` becomes the sequential one.
THashKitUInt64Array Blake2BParameterWords(const Ref<IBlake2BConfig>& config, Ref<IBlake2BTreeConfig>& treeConfig);
