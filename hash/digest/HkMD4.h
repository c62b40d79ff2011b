// MD4 (RFC 1320).
#pragma once

#include "hash/digest/HkMDBase.h"

// Unlike the RIPEMD classes here, MD4 also overrides the transform for a run of consecutive
// blocks.
class TMD4 final : public TMDBase, public virtual ITransformCore {
public:
    TMD4();
    Ref<IHash> Clone() override;

protected:
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    void TransformBlocks(const uint8_t* data, int32_t index, int32_t count) override;
};
