// Adler-32 (RFC 1950), the value most significant byte first.
#pragma once

#include "hash/core/HkHash.h"

#include <cstdint>

class TAdler32 final : public THash, public virtual IChecksum, public virtual IHash32, public virtual ITransformCore {
public:
    TAdler32();

    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;
    Ref<IHash> Clone() override;
    // "avx512", "avx2", "ssse3" or "portable".
    std::string GetProvider() const override;

private:
    uint32_t A = 0;
    uint32_t B = 0;
};
