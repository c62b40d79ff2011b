// xxHash32 (XXH32) as a keyed hash: the key is the seed, the digest the
// canonical form (most significant byte first).
#pragma once

#include "hash/core/HkHash.h"

#include <cstdint>

namespace hkxxhash32 {
inline constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
} // namespace hkxxhash32

class TXXHash32 final : public THash,
                        public virtual IHash32,
                        public virtual IHashWithKey,
                        public virtual ITransformCore {
public:
    TXXHash32();

    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;
    Ref<IHash> Clone() override;

    TBytes GetKey() override;
    // Empty: key 0; otherwise exactly 4 bytes, read little-endian.
    void SetKey(const TBytes& value) override;
    Nullable<int32_t> GetKeyLength() override;

private:
    static constexpr int32_t StripeLength = 16;

    struct TXXH_State {
        uint64_t TotalLength = 0;
        int32_t MemorySize = 0; // 0 to StripeLength - 1 between calls
        uint32_t V1 = 0, V2 = 0, V3 = 0, V4 = 0;
        TBytes Memory;
    };

    TXXH_State State;
    uint32_t Key = 0;
    uint32_t HashValue = 0;
};
