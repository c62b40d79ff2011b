// MurmurHash64A (the 64-bit MurmurHash2) as a keyed hash: the key is the
// seed; the digest is the value most significant byte first, and zero for
// the empty message whatever the key.
//
// The algorithm's start value mixes in the message length. A message whose
// length is announced before its first byte (a Compute operation on memory,
// a stream or a file) is hashed as its bytes arrive, holding the running
// value and at most one partial word; any other message is collected whole
// and hashed at the end.
#pragma once

#include "hash/core/HkMultipleTransformNonBlock.h"

#include <cstdint>

namespace hkmurmur2_64 {
inline constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
inline constexpr const char* SLengthNotAsAnnounced = "The message was announced with %d bytes, not %d";
} // namespace hkmurmur2_64

class TMurmur2_64 final : public TMultipleTransformNonBlock,
                          public virtual IHash64,
                          public virtual IHashWithKey,
                          public virtual ITransformCore {
public:
    TMurmur2_64();

    using TMultipleTransformNonBlock::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;
    Ref<IHash> Clone() override;

    TBytes GetKey() override;
    // Empty: key 0; otherwise exactly 8 bytes, read little-endian. Takes
    // effect at the next Initialize.
    void SetKey(const TBytes& value) override;
    Nullable<int32_t> GetKeyLength() override;

protected:
    bool PrepareToFeed(int64_t count, bool endsMessage) override;
    Ref<IHashResult> ComputeAggregatedBytes(const TBytes& data) override;

private:
    uint64_t Key = 0;
    uint64_t WorkingKey = 0; // the seed of the message in progress

    // A message of announced length, hashed as it arrives: its length, the
    // bytes fed so far, the running value after the last whole word and the
    // bytes fed after it.
    bool Streaming = false;
    int64_t AnnouncedLength = 0;
    int64_t FedLength = 0;
    uint64_t Running = 0;
    uint8_t PartialWord[8] = {};
    int32_t PartialCount = 0;
};
