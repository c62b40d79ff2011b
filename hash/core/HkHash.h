// The base of every hash algorithm: all feeding and computing operations,
// built on the three that each algorithm supplies (Initialize, the
// three-argument TransformBytes and TransformFinal).
#pragma once

#include "hash/core/HkCpuFeatures.h"
#include "hash/core/HkIHash.h"
#include "hash/core/HkIHashInfo.h"

#include <cstdint>
#include <string>

namespace hkhash {
inline constexpr const char* SInvalidBufferSize = "BufferSize must be greater than zero";
inline constexpr const char* SCloneNotImplemented = "Clone function not implemented for \"%s\" hash";
inline constexpr const char* SAStreamNilError = "AStream cannot be nil";
inline constexpr const char* SReadBeyondStreamEndError = "Cannot read beyond stream end";
inline constexpr const char* SFileNotFound = "File \"%s\" not found";
inline constexpr const char* SInvalidLength = "Length must be -1 (to the end) or at least 0, not %d";
inline constexpr const char* SNegativeStartOffset = "The start offset must not be negative, not %d";
inline constexpr const char* SRangeOutsideArray =
    "The range of %d bytes at index %d lies outside the array of %d bytes";
} // namespace hkhash

class TFileStream;

class THash : public TInterfacedObject, public virtual IHash {
public:
    THash(int32_t hashSize, int32_t blockSize);

    int32_t GetBlockSize() override;
    virtual void SetBlockSize(int32_t value);
    int32_t GetHashSize() override;
    virtual void SetHashSize(int32_t value);
    std::string GetName() override;
    void Initialize() override = 0;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override = 0;
    Ref<IHashResult> TransformFinal() override = 0;
    Ref<IHashResult> ComputeString(const std::string& text, const TEncoding* encoding) override;
    Ref<IHashResult> ComputeBytes(const TBytes& data) override;
    Ref<IHash> Clone() override;

    // The instruction-set path the object runs: "portable" unless its
    // family has others ("ssse3", "sse41", "avx2", "avx512", "shani").
    virtual std::string GetProvider() const { return "portable"; }

    // The plain operations; they reach the algorithm only through the ones above.
    int32_t GetBufferSize() final;
    void SetBufferSize(int32_t value) final;
    void TransformString(const std::string& text, const TEncoding* encoding) final;
    void TransformBytes(const TBytes& data) final;
    void TransformBytes(const TBytes& data, int32_t index) final;
    void TransformUntyped(const void* data, int64_t length) final;
    void TransformStream(TStream* stream, int64_t length) final;
    void TransformFile(const std::string& fileName, int64_t from, int64_t length) final;
    Ref<IHashResult> ComputeUntyped(const void* data, int64_t length) final;
    Ref<IHashResult> ComputeStream(TStream* stream, int64_t length) final;
    Ref<IHashResult> ComputeFile(const std::string& fileName, int64_t from, int64_t length) final;

protected:
    // TransformUntyped, TransformStream and TransformFile announce how many
    // bytes they are about to feed, before they feed any: a hash that
    // collects its input makes room for all of it at once. `endsMessage` is
    // true when a Compute operation feeds them, after its Initialize, so that
    // these bytes are the whole message. A hash may then answer true: it
    // takes `count` as its message's length and is fed exactly `count` bytes
    // (a stream read to its end stops there, and one that ends sooner
    // raises). Nothing by default.
    virtual bool PrepareToFeed(int64_t count, bool endsMessage);

    // Every three-argument TransformBytes starts with this: a range outside
    // `data` raises EArgumentOutOfRangeHashKitException.
    static void CheckRange(const TBytes& data, int32_t index, int32_t length)
    {
        if (index < 0 || length < 0 || index > data.Length() - length) [[unlikely]]
            RaiseRangeOutsideArray(data, index, length);
    }

    // The processor features the object may use: those HkCpuFeatures
    // allowed when it was made. Each family chooses its path from them.
    uint32_t CpuFeatures() const { return CpuFeatureSet; }

    // Hands a freshly made clone back as IHash with this object's BufferSize
    // and processor features, so that it runs on the same path.
    template <class T>
    Ref<IHash> FinishClone(const Ref<T>& clone)
    {
        static_cast<THash&>(*clone).CpuFeatureSet = CpuFeatureSet;
        Ref<IHash> result(clone);
        result->SetBufferSize(GetBufferSize());
        return result;
    }

private:
    // The loops of the Transform and Compute operations; `endsMessage` as
    // PrepareToFeed takes it. `file`, the stream itself when it is a file of
    // our own, may be read ahead on other threads, and must not end before
    // the size it has at the start.
    void FeedUntyped(const void* data, int64_t length, bool endsMessage);
    void FeedStream(TStream* stream, int64_t length, TFileStream* file, bool endsMessage);
    void FeedFile(const std::string& fileName, int64_t from, int64_t length, bool endsMessage);
    [[noreturn]] static void RaiseRangeOutsideArray(const TBytes& data, int32_t index, int64_t length);

    int32_t BufferSize;
    int32_t BlockSize;
    int32_t HashSize;
    uint32_t CpuFeatureSet = HkCpuFeatures::Usable();
};

// The path `hash` runs on (THash::GetProvider), "portable" for an object of
// no THash class.
inline std::string HashProvider(const Ref<IHash>& hash)
{
    const auto* object = dynamic_cast<const THash*>(hash.Get());
    return object != nullptr ? object->GetProvider() : "portable";
}
