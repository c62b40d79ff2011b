// The design that the BLAKE2b and BLAKE2s configuration objects share. Each
// family names its interfaces, sizes and messages in a family struct
// (Blake2BParamsFamily, Blake2SParamsFamily) and instantiates these templates.
#pragma once

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
#include "platform/Format.h"
#include "platform/Interface.h"

#include <cstdint>
#include <cstring>

namespace hkblake2params {

template <class Family>
void CheckHashSize(int32_t value)
{
    if (value < 1 || value > Family::MaxHashSize)
        throw EArgumentOutOfRangeHashKitException(Format(Family::SInvalidHashSize, {value}));
}

template <class Family>
void CheckKey(const TBytes& key)
{
    if (key.Length() > Family::MaxKeyLength)
        throw EArgumentOutOfRangeHashKitException(Format(Family::SInvalidKeyLength, {key.Length()}));
}

// Salt and personalisation are either absent or exactly `length` bytes.
inline void CheckOptionalLength(const TBytes& value, int32_t length, const char* message)
{
    if (!value.Empty() && value.Length() != length)
        throw EArgumentOutOfRangeHashKitException(Format(message, {value.Length()}));
}

} // namespace hkblake2params

// The configuration: digest size, key, salt and personalisation. The object
// owns its arrays: setters store copies, getters hand out the stored arrays.
template <class Family>
class TBlake2ConfigOf : public TInterfacedObject, public virtual Family::IConfig {
public:
    using IConfig = typename Family::IConfig;

    explicit TBlake2ConfigOf(int32_t hashSize)
    {
        hkblake2params::CheckHashSize<Family>(hashSize);
        HashSize = hashSize;
    }
    // The key bytes are zero before the memory is given back.
    ~TBlake2ConfigOf() override { Clear(); }

    TBytes GetPersonalisation() override { return Personalisation; }
    void SetPersonalisation(const TBytes& value) override
    {
        hkblake2params::CheckOptionalLength(value, Family::SaltLength, Family::SInvalidPersonalisationLength);
        Personalisation = value.Copy();
    }
    TBytes GetSalt() override { return Salt; }
    void SetSalt(const TBytes& value) override
    {
        hkblake2params::CheckOptionalLength(value, Family::SaltLength, Family::SInvalidSaltLength);
        Salt = value.Copy();
    }
    TBytes GetKey() override { return Key; }
    void SetKey(const TBytes& value) override
    {
        hkblake2params::CheckKey<Family>(value);
        Key = value.Copy();
    }
    int32_t GetHashSize() override { return HashSize; }
    void SetHashSize(int32_t value) override
    {
        hkblake2params::CheckHashSize<Family>(value);
        HashSize = value;
    }

    Ref<IConfig> Clone() override
    {
        Ref<IConfig> clone(new typename Family::Config(HashSize));
        clone->SetKey(Key.Copy());
        clone->SetPersonalisation(Personalisation.Copy());
        clone->SetSalt(Salt.Copy());
        return clone;
    }

    // Zeroes the key in place, for every holder of the array; its length stays.
    void Clear() override
    {
        if (!Key.Empty())
            WipeMemory(Key.Data(), Key.Length());
    }

private:
    TBytes Personalisation;
    TBytes Salt;
    TBytes Key;
    int32_t HashSize = 0;
};

// The tree-hashing fields of the parameter block and the last-node flag.
template <class Family>
class TBlake2TreeConfigOf : public TInterfacedObject, public virtual Family::ITreeConfig {
public:
    using ITreeConfig = typename Family::ITreeConfig;

    TBlake2TreeConfigOf() = default;

    uint8_t GetFanOut() override { return FanOut; }
    void SetFanOut(uint8_t value) override { FanOut = value; }
    uint8_t GetMaxDepth() override { return MaxDepth; }
    void SetMaxDepth(uint8_t value) override
    {
        if (value == 0)
            throw EArgumentInvalidHashKitException(Family::SInvalidMaxDepthParameter);
        MaxDepth = value;
    }
    uint8_t GetNodeDepth() override { return NodeDepth; }
    void SetNodeDepth(uint8_t value) override { NodeDepth = value; }
    uint8_t GetInnerHashSize() override { return InnerHashSize; }
    void SetInnerHashSize(uint8_t value) override
    {
        if (value > Family::MaxHashSize)
            throw EArgumentInvalidHashKitException(Family::SInvalidInnerHashSizeParameter);
        InnerHashSize = value;
    }
    uint32_t GetLeafSize() override { return LeafSize; }
    void SetLeafSize(uint32_t value) override { LeafSize = value; }
    uint64_t GetNodeOffset() override { return NodeOffset; }
    void SetNodeOffset(uint64_t value) override
    {
        // BLAKE2s has room for 48 bits only; BLAKE2b stores any value.
        if constexpr (Family::NodeOffsetBytes < 8) {
            if (value >> (8 * Family::NodeOffsetBytes) != 0)
                throw EArgumentInvalidHashKitException(Family::SInvalidNodeOffsetParameter);
        }
        NodeOffset = value;
    }
    bool GetIsLastNode() override { return IsLastNode; }
    void SetIsLastNode(bool value) override { IsLastNode = value; }

    // Copies every field directly, a MaxDepth of 0 included.
    Ref<ITreeConfig> Clone() override
    {
        auto* copy = new typename Family::TreeConfig();
        Ref<ITreeConfig> clone(copy);
        TBlake2TreeConfigOf& fields = *copy;
        fields.NodeOffset = NodeOffset;
        fields.LeafSize = LeafSize;
        fields.FanOut = FanOut;
        fields.MaxDepth = MaxDepth;
        fields.NodeDepth = NodeDepth;
        fields.InnerHashSize = InnerHashSize;
        fields.IsLastNode = IsLastNode;
        return clone;
    }

private:
    uint64_t NodeOffset = 0;
    uint32_t LeafSize = Family::MaxHashSize;
    uint8_t FanOut = 0;
    uint8_t MaxDepth = 0;
    uint8_t NodeDepth = 0;
    uint8_t InnerHashSize = Family::MaxHashSize;
    bool IsLastNode = false;
};

namespace hkblake2params {

// Tests values read through the interfaces, whatever class implements them.
template <class Family>
void VerifyConfig(const Ref<typename Family::IConfig>& config, const Ref<typename Family::ITreeConfig>& treeConfig)
{
    CheckHashSize<Family>(config->GetHashSize());
    CheckKey<Family>(config->GetKey());
    CheckOptionalLength(config->GetPersonalisation(), Family::SaltLength, Family::SInvalidPersonalisationLength);
    CheckOptionalLength(config->GetSalt(), Family::SaltLength, Family::SInvalidSaltLength);
    if (treeConfig && treeConfig->GetInnerHashSize() > Family::MaxHashSize) {
        throw EArgumentOutOfRangeHashKitException(
            Format(Family::STreeIncorrectInnerHashSize, {int32_t{treeConfig->GetInnerHashSize()}}));
    }
}

// The parameter block of RFC 7693 as eight words; an empty tree
// configuration is replaced by the sequential one, in the caller's variable.
template <class Family>
TDynArray<typename Family::Word> ParameterWords(const Ref<typename Family::IConfig>& config,
                                                Ref<typename Family::ITreeConfig>& treeConfig)
{
    using Word = typename Family::Word;
    constexpr int32_t wordBytes = sizeof(Word);
    constexpr int32_t saltAt = 4 * wordBytes;
    constexpr int32_t personalisationAt = saltAt + Family::SaltLength;
    constexpr int32_t nodeDepthAt = 8 + Family::NodeOffsetBytes;

    if (!treeConfig)
        treeConfig = Family::SequentialTreeConfig();
    VerifyConfig<Family>(config, treeConfig);

    uint8_t block[8 * wordBytes] = {};
    block[0] = static_cast<uint8_t>(config->GetHashSize());
    block[1] = static_cast<uint8_t>(config->GetKey().Length());
    block[2] = treeConfig->GetFanOut();
    block[3] = treeConfig->GetMaxDepth();
    WriteUInt32LE(block, 4, treeConfig->GetLeafSize());
    const uint64_t nodeOffset = treeConfig->GetNodeOffset();
    for (int32_t k = 0; k < Family::NodeOffsetBytes; ++k)
        block[8 + k] = static_cast<uint8_t>(nodeOffset >> (8 * k));
    block[nodeDepthAt] = treeConfig->GetNodeDepth();
    block[nodeDepthAt + 1] = treeConfig->GetInnerHashSize();
    const TBytes salt = config->GetSalt();
    if (!salt.Empty())
        std::memcpy(block + saltAt, salt.Data(), Family::SaltLength);
    const TBytes personalisation = config->GetPersonalisation();
    if (!personalisation.Empty())
        std::memcpy(block + personalisationAt, personalisation.Data(), Family::SaltLength);

    TDynArray<Word> words(8);
    if constexpr (wordBytes == 8)
        CopyLittleEndian64(block, 0, words.Data(), 0, sizeof block);
    else
        CopyLittleEndian32(block, 0, words.Data(), 0, sizeof block);
    return words;
}

// FanOut 1, MaxDepth 1 and zeros: plain sequential hashing, set through the
// interface's setters.
template <class Family>
Ref<typename Family::ITreeConfig> SequentialTreeConfig()
{
    Ref<typename Family::ITreeConfig> tree(new typename Family::TreeConfig());
    tree->SetFanOut(1);
    tree->SetMaxDepth(1);
    tree->SetLeafSize(0);
    tree->SetNodeOffset(0);
    tree->SetNodeDepth(0);
    tree->SetInnerHashSize(0);
    tree->SetIsLastNode(false);
    return tree;
}

} // namespace hkblake2params
