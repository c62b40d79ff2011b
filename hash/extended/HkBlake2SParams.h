// The BLAKE2s configuration and tree configuration, and the parameter block
// built from them.
#pragma once

#include "hash/core/HkHashKitTypes.h"
#include "hash/extended/HkBlake2Params.h"
#include "hash/extended/HkIBlake2SParams.h"

namespace hkblake2sparams {
// Messages with %d are formatted with the rejected value. The MaxDepth, InnerHashSize and
// NodeOffset messages below are thrown as they stand.
inline constexpr const char* SInvalidHashSize =
    "BLAKE2S HashSize must be restricted to one of the following [1 .. 32], \"%d\"";
inline constexpr const char* SInvalidKeyLength = "\"Key\" Length Must Not Be Greater Than 32, \"%d\"";
inline constexpr const char* SInvalidPersonalisationLength = "\"Personalisation\" Length Must Be Equal To 8, \"%d\"";
inline constexpr const char* SInvalidSaltLength = "\"Salt\" Length Must Be Equal To 8, \"%d\"";
inline constexpr const char* STreeIncorrectInnerHashSize = "Tree Inner Hash Size Must Not Be Greater Than 32, \"%d\"";
inline constexpr const char* SInvalidMaxDepthParameter = "MaxDepth Value Should be Between [1 .. 255] for Blake2S";
inline constexpr const char* SInvalidInnerHashSizeParameter =
    "InnerHashSize Value Should be Between [0 .. 32] for Blake2S";
// Referenced only in the if constexpr branch of SetNodeOffset, which is taken by families with
// fewer than eight offset bytes.
inline constexpr const char* SInvalidNodeOffsetParameter =
    "NodeOffset Value Should be Between [0 .. (2^48-1)] for Blake2S";
} // namespace hkblake2sparams

class TBlake2SConfig;
class TBlake2STreeConfig;

struct Blake2SParamsFamily {
    using Word = uint32_t;
    using IConfig = IBlake2SConfig;
    using ITreeConfig = IBlake2STreeConfig;
    using Config = TBlake2SConfig;
    using TreeConfig = TBlake2STreeConfig;
    // This is also the default LeafSize and InnerHashSize of TBlake2STreeConfig and the upper
    // bound that SetInnerHashSize accepts.
    static constexpr int32_t MaxHashSize = 32;
    static constexpr int32_t MaxKeyLength = 32;
    // The 32-byte parameter block puts the salt at byte 16 and the personalisation at byte 24,
    // which fills it to the end.
    static constexpr int32_t SaltLength = 8; // and the personalisation's
    // The node offset takes bytes 8 to 13, little-endian, so the node depth lands at byte 14 and
    // the inner hash size at byte 15. SetNodeOffset rejects 2^48 and above, since 2^48 shifted
    // right by 48 leaves 1.
    static constexpr int32_t NodeOffsetBytes = 6;
    static constexpr const char* SInvalidHashSize = hkblake2sparams::SInvalidHashSize;
    static constexpr const char* SInvalidKeyLength = hkblake2sparams::SInvalidKeyLength;
    static constexpr const char* SInvalidPersonalisationLength = hkblake2sparams::SInvalidPersonalisationLength;
    static constexpr const char* SInvalidSaltLength = hkblake2sparams::SInvalidSaltLength;
    static constexpr const char* STreeIncorrectInnerHashSize = hkblake2sparams::STreeIncorrectInnerHashSize;
    static constexpr const char* SInvalidMaxDepthParameter = hkblake2sparams::SInvalidMaxDepthParameter;
    static constexpr const char* SInvalidInnerHashSizeParameter = hkblake2sparams::SInvalidInnerHashSizeParameter;
    static constexpr const char* SInvalidNodeOffsetParameter = hkblake2sparams::SInvalidNodeOffsetParameter;
    // ParameterWords calls this when the caller's tree configuration is empty.
    static Ref<IBlake2STreeConfig> SequentialTreeConfig();
};

class TBlake2SConfig final : public TBlake2ConfigOf<Blake2SParamsFamily> {
public:
    // Digest size 1 to 32 bytes; the catalogue's constructor.
    explicit TBlake2SConfig(uint8_t hashSize);
    // The same over the whole signed range.
    explicit TBlake2SConfig(int32_t hashSize);

    // A new configuration of digest size 32.
    static Ref<IBlake2SConfig> DefaultConfig();
};

// FanOut 0, MaxDepth 0, LeafSize 32, NodeOffset 0, NodeDepth 0,
// InnerHashSize 32, not the last node.
class TBlake2STreeConfig final : public TBlake2TreeConfigOf<Blake2SParamsFamily> {};

// FanOut 1, MaxDepth 1 and zeros, as a new object on each call.
Ref<IBlake2STreeConfig> Blake2SSequentialTreeConfig();
// Throws at the first failing check. An empty treeConfig is skipped, not replaced.
void Blake2SVerifyConfig(const Ref<IBlake2SConfig>& config, const Ref<IBlake2STreeConfig>& treeConfig);
// Validates both objects; an empty `treeConfig` becomes the sequential one.
THashKitUInt32Array Blake2SParameterWords(const Ref<IBlake2SConfig>& config, Ref<IBlake2STreeConfig>& treeConfig);
