// MD5 (RFC 1321).
#pragma once

#include "hash/digest/HkMDBase.h"

class TMD5 final : public TMDBase, public virtual ITransformCore {
public:
    TMD5();
    Ref<IHash> Clone() override;

protected:
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
    // TransformBlocks hands the whole run to one Compress call, which loops over the blocks
    // itself.
    void TransformBlocks(const uint8_t* data, int32_t index, int32_t count) override;
};
