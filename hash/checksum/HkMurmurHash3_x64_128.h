// MurmurHash3_x64_128 as a keyed hash: the key is the 32-bit seed; the
// digest holds H1 and H2, each most significant byte first.
#pragma once

#include "hash/core/HkHash.h"

#include <cstdint>

namespace hkmurmurhash3_x64_128 {
inline constexpr const char* SInvalidKeyLength = "KeyLength Must Be Equal to %d";
} // namespace hkmurmurhash3_x64_128

class TMurmurHash3_x64_128 final : public THash,
                                   public virtual IHash128,
                                   public virtual IHashWithKey,
                                   public virtual ITransformCore {
public:
    TMurmurHash3_x64_128();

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
    static constexpr int32_t BlockLength = 16;

    void ProcessBlocks(const uint8_t* p, int32_t count);
    void Finish();

    uint64_t H1 = 0, H2 = 0;
    uint64_t TotalLength = 0;
    TBytes Buffer;
    uint32_t Key = 0;
    int32_t BufferedCount = 0;
};
