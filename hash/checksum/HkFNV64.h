// FNV-64 as this library has always computed it: FNV-1 with an offset basis
// of 0 (the FNV-0 hash), the value most significant byte first.
#pragma once

#include "hash/core/HkHash.h"

#include <cstdint>

class TFNV64 final : public THash, public virtual IHash64, public virtual ITransformCore {
public:
    TFNV64();

    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;
    Ref<IHash> Clone() override;

private:
    uint64_t HashValue = 0;
};
