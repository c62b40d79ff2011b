// RIPEMD-256, the double-width form of RIPEMD-128 (Dobbertin, Bosselaers and Preneel).
#pragma once

#include "hash/digest/HkMDBase.h"

class TRIPEMD256 final : public TMDBase, public virtual ITransformCore {
public:
    TRIPEMD256();
    void Initialize() override;
    Ref<IHash> Clone() override;

protected:
    void TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index) override;
};
