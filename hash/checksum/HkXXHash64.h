// xxHash64 (XXH64) as a keyed hash: the key is the seed, the digest the
// canonical form (most significant byte first).
#pragma once

#include "hash/core/HkHash.h"

#include <cstdint>

namespace hkxxhash64 {
inline constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
} // namespace hkxxhash64

class TXXHash64 final : public THash,
                        public virtual IHash64,
                        public virtual IHashWithKey,
                        public virtual ITransformCore {
public:
    TXXHash64();

    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;
    Ref<IHash> Clone() override;

    TBytes GetKey() override;
    // Empty: key 0; otherwise exactly 8 bytes, read little-endian.
    void SetKey(const TBytes& value) override;
    Nullable<int32_t> GetKeyLength() override;

private:
    static constexpr int32_t StripeLength = 32;

    struct TXXH_State {
        uint64_t TotalLength = 0;
        uint64_t V1 = 0, V2 = 0, V3 = 0, V4 = 0;
        int32_t MemorySize = 0; // 0 to StripeLength - 1 between calls
        TBytes Memory;
    };

    uint64_t Key = 0;
    uint64_t HashValue = 0;
    TXXH_State State;
};
