// FNV-1a, 64 bits, the value most significant byte first.
#pragma once

#include "hash/core/HkHash.h"

#include <cstdint>

// Keeps the running hash in HashValue between TransformBytes calls; Clone copies it, so the copy
// continues the same message on its own.
class TFNV1a64 final : public THash, public virtual IHash64, public virtual ITransformCore {
public:
    TFNV1a64();

    using THash::TransformBytes;
    void Initialize() override;
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override;
    Ref<IHashResult> TransformFinal() override;
    Ref<IHash> Clone() override;

private:
    uint64_t HashValue = 0;
};
