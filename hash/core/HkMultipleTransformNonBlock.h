// The base of algorithms that need the whole message at once: collects every
// byte fed and hands the complete message over at the end.
#pragma once

#include "hash/core/HkHash.h"
#include "platform/Stream.h"

#include <memory>

namespace hkmultipletransformnonblock {
inline constexpr const char* SMessageTooLarge =
    "A message of %d bytes is too large for this hash, which holds the whole message in one array";
inline constexpr const char* SOutOfMemory =
    "Not enough memory for a message of %d bytes: this hash holds the whole message in memory";
} // namespace hkmultipletransformnonblock

class TMultipleTransformNonBlock : public THash, public virtual IMultipleTransformNonBlock {
public:
    TMultipleTransformNonBlock(int32_t hashSize, int32_t blockSize);
    ~TMultipleTransformNonBlock() override;

    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;
    Ref<IHashResult> ComputeBytes(const TBytes& data) override;

protected:
    bool PrepareToFeed(int64_t count, bool endsMessage) override;

    // The digest of the complete message `data`, independent of anything fed
    // before; `data` is valid only during the call.
    virtual Ref<IHashResult> ComputeAggregatedBytes(const TBytes& data) = 0;
    // The whole content of Buffer as one array: a view of Buffer's memory,
    // not a copy, valid until Buffer changes.
    TBytes Aggregate();
    // Appends what this object collected to `clone`'s collection.
    void CopyCollectedInto(TMultipleTransformNonBlock& clone);

    std::unique_ptr<TMemoryStream> Buffer;

private:
    void Append(const uint8_t* data, int32_t length);
};
