// Adler-32 (RFC 1950), the value most significant byte first.
#pragma once

#include "hash/core/HkHash.h"

#include <cstdint>

class TAdler32 final : public THash, public virtual IChecksum, public virtual IHash32, public virtual ITransformCore {
public:
    // Picks the fastest update path that HkCpuFeatures allows now.
    TAdler32();

    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;
    Ref<IHash> Clone() override;

    // Adds `length` bytes at `p` to the sums a and b, both reduced before and after.
    using UpdateFunction = void (*)(uint32_t& a, uint32_t& b, const uint8_t* p, int32_t length);

private:
    uint32_t A = 0;
    uint32_t B = 0;
    UpdateFunction Update;
};
