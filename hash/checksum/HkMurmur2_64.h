// MurmurHash64A (the 64-bit MurmurHash2) as a keyed hash: the key is the
// seed; the digest is the value most significant byte first, and zero for
// the empty message whatever the key.
#pragma once

#include "hash/core/HkMultipleTransformNonBlock.h"

#include <cstdint>

namespace hkmurmur2_64 {
inline constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
} // namespace hkmurmur2_64

class TMurmur2_64 final : public TMultipleTransformNonBlock,
                          public virtual IHash64,
                          public virtual IHashWithKey,
                          public virtual ITransformCore {
public:
    TMurmur2_64();

    void Initialize() override;
    Ref<IHash> Clone() override;

    TBytes GetKey() override;
    // Empty: key 0; otherwise exactly 8 bytes, read little-endian. Takes
    // effect at the next Initialize.
    void SetKey(const TBytes& value) override;
    Nullable<int32_t> GetKeyLength() override;

protected:
    Ref<IHashResult> ComputeAggregatedBytes(const TBytes& data) override;

private:
    uint64_t Key = 0;
    uint64_t WorkingKey = 0; // the seed of the message in progress
};
