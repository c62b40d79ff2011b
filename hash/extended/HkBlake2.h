// The design that TBlake2B and TBlake2S share: the block is held back until
// more data arrives, because the last block of a message is compressed with
// the last-block flag. Each family names its word, configuration types and
// compression in a family struct (Blake2BFamily, Blake2SFamily).
#pragma once

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHash.h"
#include "hash/core/HkHashResult.h"
#include "hash/extended/HkBlake2Compress.h"
#include "platform/Format.h"

#include <cstdint>
#include <cstring>

template <class Family, class Self>
class TBlake2Of : public THash {
    using Word = typename Family::Word;
    using IConfig = typename Family::IConfig;
    using ITreeConfig = typename Family::ITreeConfig;
    static constexpr int32_t BlockBytes = 16 * sizeof(Word);

public:
    // An empty `config` means the family's default configuration.
    TBlake2Of(const Ref<IConfig>& config, const Ref<ITreeConfig>& treeConfig, bool doTransformKeyBlock)
        : THash(config ? config->GetHashSize() : Family::DefaultHashSize, BlockBytes), TreeConfig(treeConfig),
          Config(config ? config : Family::DefaultConfig()), State(8), Buffer(BlockBytes),
          DoTransformKeyBlock(doTransformKeyBlock)
    {
    }

    using THash::TransformBytes;

    std::string GetProvider() const override { return Family::ChoosePath(CpuFeatures()).Name; }

    // "TBlake2B_512": the class name and the digest size in bits.
    std::string GetName() override { return Format("%s_%u", {ClassName(), static_cast<uint32_t>(GetHashSize()) * 8}); }

    void Initialize() override
    {
        // Validates both configurations before anything changes.
        const TDynArray<Word> parameterWords = Family::ParameterWords(Config, TreeConfig);
        TBytes keyBlock;
        const TBytes key = Config->GetKey();
        if (DoTransformKeyBlock && !key.Empty()) {
            keyBlock = TBytes(BlockBytes);
            std::memcpy(keyBlock.Data(), key.Data(), static_cast<size_t>(key.Length()));
        }
        for (int32_t i = 0; i < 8; ++i)
            State[i] = Family::IV[i] ^ parameterWords[i];
        Counter[0] = Counter[1] = 0;
        Flags[0] = Flags[1] = 0;
        FilledBufferCount = 0;
        ZeroFillBytes(Buffer);
        if (!keyBlock.Empty()) {
            TransformBytes(keyBlock, 0, BlockBytes);
            WipeMemory(keyBlock.Data(), BlockBytes);
        }
    }

    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override
    {
        CheckRange(data, index, length);
        const hkblake2::CompressFunction<Word> compress = Family::ChoosePath(CpuFeatures()).Run;
        const uint8_t* p = data.Data() + index;
        int32_t left = length;
        const int32_t room = BlockBytes - FilledBufferCount;
        // The held block is compressed only once a byte follows it.
        if (FilledBufferCount > 0 && left > room) {
            std::memcpy(Buffer.Data() + FilledBufferCount, p, static_cast<size_t>(room));
            compress(State.Data(), Counter, Flags, Buffer.Data(), 1, BlockBytes);
            p += room;
            left -= room;
            FilledBufferCount = 0;
        }
        if (left > BlockBytes) {
            // Whole blocks straight from the caller's array, the last one kept.
            const int32_t blocks = (left - 1) / BlockBytes;
            compress(State.Data(), Counter, Flags, p, blocks, BlockBytes);
            p += blocks * BlockBytes;
            left -= blocks * BlockBytes;
        }
        if (left > 0) {
            std::memcpy(Buffer.Data() + FilledBufferCount, p, static_cast<size_t>(left));
            FilledBufferCount += left;
        }
    }

    Ref<IHashResult> TransformFinal() override
    {
        Finish();
        TBytes digest(GetHashSize());
        if constexpr (sizeof(Word) == 8)
            CopyLittleEndian64(State.Data(), 0, digest.Data(), 0, digest.Length());
        else
            CopyLittleEndian32(State.Data(), 0, digest.Data(), 0, digest.Length());
        Ref<IHashResult> result(new THashResult(digest));
        Initialize();
        return result;
    }

    Ref<IHash> Clone() override
    {
        const Ref<ITreeConfig> treeCopy = TreeConfig ? TreeConfig->Clone() : nullptr;
        auto clone = MakeRef<Self>(Config->Clone(), treeCopy, DoTransformKeyBlock);
        TBlake2Of& copy = *clone;
        copy.State = State.Copy();
        copy.Buffer = Buffer.Copy();
        copy.FilledBufferCount = FilledBufferCount;
        copy.Counter[0] = Counter[0];
        copy.Counter[1] = Counter[1];
        copy.Flags[0] = Flags[0];
        copy.Flags[1] = Flags[1];
        return FinishClone(clone);
    }

private:
    void Finish()
    {
        Flags[0] = ~Word{0};
        if (TreeConfig && TreeConfig->GetIsLastNode())
            Flags[1] = ~Word{0};
        std::memset(Buffer.Data() + FilledBufferCount, 0, static_cast<size_t>(BlockBytes - FilledBufferCount));
        Family::ChoosePath(CpuFeatures())
            .Run(State.Data(), Counter, Flags, Buffer.Data(), 1, static_cast<Word>(FilledBufferCount));
    }

    Ref<ITreeConfig> TreeConfig;
    Ref<IConfig> Config;
    TDynArray<Word> State;
    TBytes Buffer;
    Word Counter[2] = {}; // message bytes compressed so far, low word first
    Word Flags[2] = {}; // last block, last node: 0 or all ones
    int32_t FilledBufferCount = 0;
    bool DoTransformKeyBlock;
};
